#pragma once
// Fixture with the three card registers (customers, staff, quotes) made as the
// shell makes them, their controls built, for the dialogs that serve them all.

#include "customers/TfrmFornitori.h"
#include "quotes/TfrmPrescrizioni.h"
#include "staff/TfrmIstruttori.h"
#include "support/VelmoraTest.h"

#include <string>

class RegistersTest : public VelmoraTest {
protected:
    void SetUp() override
    {
        // Each register makes its controls when first shown.
        fornitori.ensureBuilt();
        istruttori.ensureBuilt();
        prescrizioni.ensureBuilt();
    }

    // A register by a test case's name for it ("fornitori", "istruttori", "preventivi").
    QWidget *card(const std::string &name)
    {
        if (name == "fornitori")
            return frmFornitori;
        if (name == "istruttori")
            return frmIstruttori;
        return frmPrescrizioni;
    }

    TfrmFornitori fornitori;
    TfrmIstruttori istruttori;
    TfrmPrescrizioni prescrizioni;
    TfrmFornitori *const frmFornitori = &fornitori;
    TfrmIstruttori *const frmIstruttori = &istruttori;
    TfrmPrescrizioni *const frmPrescrizioni = &prescrizioni;
};
