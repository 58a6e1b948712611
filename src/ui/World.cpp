#include "ui/World.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace ui {

namespace {
RealWorld &realWorld()
{
    static RealWorld real;
    return real;
}
World *current = nullptr;
} // namespace

World &world() { return current ? *current : realWorld(); }

World *setWorld(World *w)
{
    World *previous = current;
    current = w;
    core::setPlace(w);
    return previous;
}

Answer RealWorld::message(BoxKind kind, const QString &text, QWidget *parent)
{
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral(" Velmora 2.0"));
    box.setText(text);
    switch (kind) {
    case BoxKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case BoxKind::Warning:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case BoxKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case BoxKind::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case BoxKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    if (QAbstractButton *cancel = box.button(QMessageBox::Cancel))
        cancel->setText(QStringLiteral("Annulla"));
    if (QAbstractButton *yes = box.button(QMessageBox::Yes))
        yes->setText(QStringLiteral("Sì"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

int RealWorld::showModal(QDialog *dialog) { return dialog->exec(); }

void RealWorld::openUrl(const QUrl &url) { QDesktopServices::openUrl(url); }

QString RealWorld::openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QDateTime RealWorld::now() { return QDateTime::currentDateTime(); }

QString RealWorld::programFolder()
{
    // The folder of the running executable, not the text the process was started with:
    // started from PATH or a desktop entry, that text has no folder in it.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void RealWorld::unexpectedError(const QString &what)
{
    QMessageBox::critical(nullptr, QStringLiteral(" Velmora 2.0"), what);
}

} // namespace ui
