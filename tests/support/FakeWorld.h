#pragma once
// A recording world for tests: message boxes are logged and answered from a
// script, modal dialogs run the test's own actions, the opener and file
// dialogs are recorded, the clock is fixed and the program folder is a
// temporary folder of the test's own.

#include "ui/World.h"

#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <vector>

class QDialog;

struct ShownMessage {
    ui::BoxKind kind;
    QString text;
};

class FakeWorld : public ui::World {
public:
    FakeWorld();
    ~FakeWorld() override;

    ui::Answer message(ui::BoxKind kind, const QString &text, QWidget *parent) override;
    int showModal(QDialog *dialog) override;
    bool openUrl(const QUrl &url, const std::function<void()> &failedLater = {}) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &dir, const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &path, const QString &filter,
                         const QString &suffix) override;
    QDateTime now() override { return clock; }
    QString programFolder() override { return folder; }
    void unexpectedError(const QString &what) override { errors.push_back(what); }
    void endProgram() override { ended = true; }

    // Answers for the next message boxes, in order; when empty a question is
    // answered Yes and any other box OK.
    std::deque<ui::Answer> answers;
    // Actions run inside the next modal dialogs, in order. The dialog is shown
    // before the action runs; when the action leaves it open it is rejected.
    // With no action queued the dialog is simply rejected.
    std::deque<std::function<void(QDialog *)>> modalActions;
    // Actions run while the next message boxes are shown, in order, before
    // they are answered (what happens elsewhere while a question is open).
    std::deque<std::function<void()>> messageActions;
    // Names (the class names) of the dialogs shown modally, in order.
    std::vector<QString> modalsShown;
    std::deque<QString> fileAnswers; // answers of the file-open dialog ("" = cancelled)
    std::vector<QString> fileDialogFilters;
    std::deque<QString> saveAnswers;    // answers of the file-save dialog ("" = cancelled)
    std::vector<QString> saveProposals; // the names the file-save dialog was opened on

    std::vector<ShownMessage> messages;
    std::vector<QUrl> opened;
    bool openFails = false; // the opener says that no program could open the target
    // The opener has not answered when the program stops waiting; it says
    // that it failed when the test calls these, in order.
    bool openAnswersLater = false;
    std::vector<std::function<void()>> lateFailures;
    std::vector<QString> errors;
    bool ended = false; // the program was told to end
    QDateTime clock;
    QTemporaryDir dir;
    QString folder;

    // The text of the last box shown, or "" when none.
    QString lastMessage() const { return messages.empty() ? QString() : messages.back().text; }
    // Queues one action for the next modal dialog.
    void onModal(std::function<void(QDialog *)> action) { modalActions.push_back(std::move(action)); }
    // Queues one action for the next message box.
    void onMessage(std::function<void()> action) { messageActions.push_back(std::move(action)); }

private:
    ui::World *m_previous = nullptr;
};
