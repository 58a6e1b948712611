#pragma once
// The small dialog in front of a printout: a title, a few lines saying what
// will happen, a picture, "Annulla" and a go-ahead button. Going ahead asks
// the owner's hook for the filled document, then previews or prints it.
// The dialog closes once its part is done (shown, printed, handed over with
// no answer from the print system, which is told, or given up in the print
// dialog) and when the hook refuses; after a failure the user has been told
// of, it stays open so that the user may try again or cancel.
//
// A register describes its pair of dialogs with one look (sizes, places,
// colours, common decorations) and one shape per dialog (texts, picture,
// preview or print).

#include "report/Document.h"
#include "ui/Form.h"

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace report {

// A run of explanation lines named prefix + number (from 1, padded to
// `digits`), each `step` pixels below the previous.
struct PrintDialogLines {
    QString prefix;
    int digits = 1;
    int count = 0;
    QPoint first;
    int step = 0;
    QString family = QStringLiteral("Verdana");
    int points = 12;
};

// A picture, or a filled rectangle when it has no picture; drawn below the rest.
struct PrintDialogDecoration {
    QString name;
    QRect at;
    QPixmap picture;
    QColor fill = Qt::white;
};

// What a register's two dialogs have in common.
struct PrintDialogLook {
    int width = 0, height = 0;           // client area
    int panelWidth = 0, panelHeight = 0; // centred in it
    QColor gradientTop;                  // down to white
    QPoint titleAt;
    QString titleStyle;            // style sheet of the title, empty for the default look
    QList<PrintDialogLines> lines; // the explanation lines are spread over these in order
    QString pictureName;
    QRect pictureAt;
    QList<PrintDialogDecoration> decorations;
    QRect annullaAt, goAheadAt;
    bool escapeCancels = true; // false: only the buttons close the dialog
};

// What makes one dialog of the pair.
struct PrintDialogShape {
    QString objectName;
    QString caption;
    QString title;
    int titleSize = 14;
    QStringList explanation;
    QString goAhead; // the caption of btnStampa
    bool preview = false;
    QPixmap picture;
};

// The preview dialog's explanation, the same for every printout.
inline const QStringList kPreviewExplanation = {QStringLiteral("Questa operazione consente di"),
                                                QStringLiteral("visualizzare in anteprima i dati che"),
                                                QStringLiteral("appariranno in stampa."),
                                                QStringLiteral("Fare clic su Mostra anteprima"),
                                                QStringLiteral("per visualizzare il documento"),
                                                QStringLiteral("sullo schermo prima di eseguire"),
                                                QStringLiteral("la stampa su carta.")};

class PrintDialog : public ui::Dialog {
    Q_OBJECT
public:
    // The filled document, or nothing when printing must not go ahead (the
    // hook has told the user why).
    using Prepare = std::function<std::optional<Document>()>;

    PrintDialog(const PrintDialogLook &look, const PrintDialogShape &shape, Prepare prepare, QWidget *owner);

    QLabel *lblTitolo = nullptr;
    QPushButton *btnAnnulla = nullptr;
    QPushButton *btnStampa = nullptr;

    void btnStampaClick();
    void btnAnnullaClick();

private:
    bool m_preview;
    Prepare m_prepare;
    bool m_busy = false;
};

} // namespace report
