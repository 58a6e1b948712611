#pragma once
// The customer search that the quote editor opens as its picker, answered as
// a person does: search every card and pick the one found. For a modal action
// of the fake world: fake.onModal(pickTheOnlyCustomer).

#include "customers/TfrmTrovaFornitori.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

inline void pickTheOnlyCustomer(QDialog *dialog)
{
    auto *search = qobject_cast<TfrmTrovaFornitori *>(dialog);
    ASSERT_NE(search, nullptr);
    search->btnCerca->click();
    ASSERT_EQ(search->lstRecords->count(), 1);
    search->lstRecords->setCurrentRow(0);
    search->lstRecordsDblClick();
}
