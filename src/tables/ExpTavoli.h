#pragma once
// The table summary: the cards of all 100 tables in one grid, exported to "Velmora.xls".

#include "ui/GridWindow.h"

class TfrmExpTavoli : public GridWindow {
    Q_OBJECT
public:
    explicit TfrmExpTavoli(QWidget *owner);

protected:
    void fill() override;
};
