#pragma once
// What the windows hand each other. A dialog that must write its result into
// another window names that window by its keyword (below) and asks the
// registry for the small interface it needs; each long-lived window that
// receives registers itself under its keyword when it is made. No dialog
// reaches into another window's controls.

#include "core/CustomerCard.h"
#include "core/StaffCard.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

namespace ui {

// The keywords of the windows that receive, as a dialog is told its caller
// (and shows it in its lblMemory): the table register, the customer and staff registers,
// the quote editor.
inline const QString kTavoli = QStringLiteral("tavoli");
inline const QString kFornitori = QStringLiteral("fornitori");
inline const QString kIstruttori = QStringLiteral("istruttori");
inline const QString kPreventivi = QStringLiteral("preventivi");

// One attached file of a card: its path and its description.
struct Attachment {
    QString file;
    QString description;
};
using Attachments = std::array<Attachment, 3>;

// A card workspace whose card holds three attachments.
class AttachmentReceiver {
public:
    virtual ~AttachmentReceiver() = default;
    virtual Attachments attachments() const = 0;
    virtual void receiveAttachments(const Attachments &attachments) = 0;
};

// A workspace that shows the card stored as record `number` (1-based) of its archive.
class CardReceiver {
public:
    virtual ~CardReceiver() = default;
    virtual void loadCard(qint64 number) = 0;
};

// The quote editor taking a customer, record `number` of the customer
// archive, from the customer search.
class CustomerReceiver {
public:
    virtual ~CustomerReceiver() = default;
    virtual void receiveCustomer(const customers::CustomerCard &card, qint64 number) = 0;
};

// The table card taking a staff member as its responsible waiter, from the staff search.
class WaiterReceiver {
public:
    virtual ~WaiterReceiver() = default;
    virtual void receiveWaiter(const staff::StaffCard &card) = 0;
};

// Registers `window` under `keyword` (nullptr removes it); the window is not owned.
void registerReceiver(const QString &keyword, QObject *window);
QObject *registeredWindow(const QString &keyword);

// The window registered under `keyword` as the interface I, or nullptr when
// none is registered or the window does not offer I.
template <class I>
I *receiver(const QString &keyword)
{
    return dynamic_cast<I *>(registeredWindow(keyword));
}

} // namespace ui
