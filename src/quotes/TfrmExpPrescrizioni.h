#pragma once
// The quote grid: every quote of the year open in the editor in a row,
// exported to "Archivio_Preventivi.xls".

#include "ui/GridWindow.h"

#include <QPointer>

class TfrmPrescrizioni;

class TfrmExpPrescrizioni : public GridWindow {
    Q_OBJECT
public:
    // `editor` holds the archive's path (normally the owner, frmPrescrizioni).
    explicit TfrmExpPrescrizioni(TfrmPrescrizioni *editor);

protected:
    void fill() override;

private:
    QPointer<TfrmPrescrizioni> m_editor;
};
