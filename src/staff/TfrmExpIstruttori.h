#pragma once
// The staff grid: every card of "Dipendenti.pro" in a row, exported to "Personale_Interno.xls".

#include "ui/GridWindow.h"

class TfrmExpIstruttori : public GridWindow {
    Q_OBJECT
public:
    explicit TfrmExpIstruttori(QWidget *owner = nullptr);

protected:
    void fill() override;
};
