#pragma once
// The quote grid: every quote of the year open in the editor in a row,
// exported to "Archivio_Preventivi.xls".

#include "ui/GridWindow.h"

#include <QString>

class TfrmExpPrescrizioni : public GridWindow {
    Q_OBJECT
public:
    // The quotes of the archive at `archivePath` (the editor's, trimmed as its label may hold it).
    TfrmExpPrescrizioni(QWidget *owner, const QString &archivePath);

protected:
    void fill() override;

private:
    QString m_archivePath;
};
