#pragma once
// The quote search over the archive of the year open in the quote editor:
// ten filters, then the sorted list of the matching quotes; a double-click
// loads the whole quote, heading included, into the editor.

#include "ui/ListDialog.h"

#include <QPointer>

class TfrmPrescrizioni;

class TfrmTrovaPrescrizioni : public ui::ListDialog {
    Q_OBJECT
public:
    // `editor` holds the archive's path (normally the owner, frmPrescrizioni).
    explicit TfrmTrovaPrescrizioni(TfrmPrescrizioni *editor);

protected:
    QString archivePath() const override;
    QString line(const QByteArray &record) const override;

private:
    QPointer<TfrmPrescrizioni> m_editor;
};
