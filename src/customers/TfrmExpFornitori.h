#pragma once
// The customer grid: every card of "Clienti.pro" in a row, exported to "Clienti.xls".

#include "ui/GridWindow.h"

class TfrmExpFornitori : public GridWindow {
    Q_OBJECT
public:
    explicit TfrmExpFornitori(QWidget *owner = nullptr);

protected:
    void fill() override;
};
