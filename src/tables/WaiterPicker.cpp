#include "tables/WaiterPicker.h"

#include "ui/Fields.h"
#include "ui/Form.h"
#include "ui/Widgets.h"

#include <QPushButton>

namespace {

QDialog *createStandIn(QWidget *owner)
{
    auto *dialog = new ui::Dialog(QStringLiteral("frmTrovaIstruttori"),
                                  QStringLiteral(" Trova personale interno in archivio"), 400, 120, owner);
    ui::Panel *pan = dialog->makePanel(400, 120);
    ui::makeHiddenLabel(QStringLiteral("lblMemory"), pan);
    QPushButton *close = ui::makeButton(QStringLiteral("btnChiudi"), QStringLiteral("Chiudi"), pan, 138, 45, 125, 30);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::close);
    ui::enableButtonKeys(dialog);
    return dialog;
}

WaiterPickerFactory g_factory = nullptr;

} // namespace

void setWaiterPickerFactory(WaiterPickerFactory factory) { g_factory = factory; }

QDialog *createWaiterPicker(QWidget *owner) { return g_factory ? g_factory(owner) : createStandIn(owner); }
