/*
 * Stands in for the program's world in a test: the constructor installs it and the destructor
 * restores the world it replaced. Each call is logged in a public vector, then answered from the
 * front of a deque the test filled, or by a default once that deque is empty. Message boxes and
 * modal dialogs first run queued test actions, so a test can act while the program waits.
 */
#include "support/FakeWorld.h"

#include <QCoreApplication>
#include <QDialog>

FakeWorld::FakeWorld() : clock(QDate(2026, 12, 12), QTime(10, 0)), folder(dir.path() + QLatin1Char('/'))
{
    m_previous = ui::setWorld(this);
}

FakeWorld::~FakeWorld() { ui::setWorld(m_previous); }

ui::Answer FakeWorld::message(ui::BoxKind kind, const QString &text, QWidget *)
{
    messages.push_back({kind, text});
    if (!messageActions.empty()) {
        auto action = std::move(messageActions.front());
        messageActions.pop_front();
        action();
    }
    if (!answers.empty()) {
        const ui::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // With no scripted answer a question comes out Yes and any other box Ok, so an unscripted
    // confirmation goes ahead.
    return kind == ui::BoxKind::Question ? ui::Answer::Yes : ui::Answer::Ok;
}

int FakeWorld::showModal(QDialog *dialog)
{
    modalsShown.push_back(QString::fromLatin1(dialog->metaObject()->className()));
    // The result is cleared first, so it is 0 unless the action accepts or sets it.
    dialog->setResult(0);
    dialog->show();
    QCoreApplication::processEvents();
    if (!modalActions.empty()) {
        auto action = std::move(modalActions.front());
        modalActions.pop_front();
        action(dialog);
    }
    // A dialog the action left open is rejected, so showModal never returns with it still shown.
    if (dialog->isVisible())
        dialog->reject();
    return dialog->result();
}

bool FakeWorld::openUrl(const QUrl &url, const std::function<void()> &failedLater)
{
    opened.push_back(url);
    if (openAnswersLater) {
        // A null callback is stored as an empty one, so a test may call every entry of
        // lateFailures without checking.
        lateFailures.push_back(failedLater ? failedLater : [] {});
        return true;
    }
    return !openFails;
}

QString FakeWorld::openFileName(QWidget *, const QString &, const QString &, const QString &filter)
{
    fileDialogFilters.push_back(filter);
    if (fileAnswers.empty())
        return QString();
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString FakeWorld::saveFileName(QWidget *, const QString &, const QString &path, const QString &, const QString &)
{
    saveProposals.push_back(path);
    if (saveAnswers.empty())
        return QString();
    QString answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}
