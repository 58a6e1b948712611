#include "ui/ClosedByButton.h"

#include "ui/Fields.h"

#include <QDialog>
#include <QKeyEvent>

namespace ui {

namespace {

// Escape reaches the dialog when the focused control leaves it unused; it is
// taken here before the dialog would reject itself.
class EscapeIgnored : public QObject {
public:
    explicit EscapeIgnored(QDialog *dialog) : QObject(dialog) { dialog->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    }
};

} // namespace

void closeOnlyByButton(QDialog *dialog)
{
    enableButtonKeys(dialog);
    new EscapeIgnored(dialog);
}

} // namespace ui
