#pragma once
// The quote search over the archive of the year open in the quote editor:
// ten filters, then the sorted list of the matching quotes; a double-click
// loads the whole quote, heading included, into the editor.

#include "ui/ListDialog.h"

#include <QString>

class TfrmTrovaPrescrizioni : public ui::ListDialog {
    Q_OBJECT
public:
    // The quotes of the archive at `archivePath`; a chosen one loads into
    // `editor` (the quote editor, normally the owner).
    TfrmTrovaPrescrizioni(ui::CardReceiver &editor, QWidget *owner, const QString &archivePath);

protected:
    QString archivePath() const override;
    QString line(const QByteArray &record) const override;

private:
    QString m_archivePath;
};
