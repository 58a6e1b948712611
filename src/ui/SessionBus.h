#pragma once
// The desktop session's message bus and the accessibility bus behind it.
// Qt's accessibility bridge, on the window's thread while the first window is
// shown, connects to the session bus, asks its accessibility service
// (org.a11y.Bus) where the accessibility bus is, and connects to that bus
// (or to the one named by AT_SPI_BUS_ADDRESS, or by the display's root
// window property AT_SPI_BUS). The bus library waits without limit, or for
// long, on a bus that takes the connection and never answers (a bus daemon
// stopped, a forwarding whose far end is gone, a hung accessibility bus):
// the program would hang before its first window, saying nothing. Each bus
// is asked once, on a thread of its own while the application object is
// made; one that stays silent is kept from the process, and Qt starts as on
// a machine without it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

namespace ui {

// Said when the start is held by a session bus that does not answer.
QString sessionBusSilent();

// Said when the start is held by an accessibility bus that does not answer;
// `named` says where it was found, e.g. "AT_SPI_BUS_ADDRESS=unix:path=/x".
QString accessibilityBusSilent(const QString &named);

// How long a bus may take over one answer before it is kept from the process.
inline constexpr std::chrono::seconds kBusWait{3};

enum class BusAnswer {
    Answers, // it answered, or it refused at once: the bus library is not held either way
    Silent,  // it took the question, or would not take the connection, and gave no whole answer in time
    Unknown, // no bus named, or one reached otherwise than by a local socket: left to the bus library
};

// A message of the bus protocol, as much of it as the questions here need.
struct BusMessage {
    enum Type : quint8 { Call = 1, Return = 2, Error = 3, Signal = 4 };
    quint8 type = Call;
    quint32 serial = 0, replySerial = 0;
    QByteArray path, interface, member, destination, sender, signature;
    QByteArray body;
};

// The message as it goes on the wire.
QByteArray encodeBusMessage(const BusMessage &message);
// The first message whole in `bytes`: its length, 0 while more is needed, -1
// for bytes that are no message.
qsizetype decodeBusMessage(const QByteArray &bytes, BusMessage &message);
// A body of one string, or of a string and a number; the first string of a body.
QByteArray busString(const QByteArray &text);
QByteArray busStringAndNumber(const QByteArray &text, quint32 number);
QByteArray firstBusString(const BusMessage &message);

// Connects to the first local socket of `addresses` (a bus address list, as
// DBUS_SESSION_BUS_ADDRESS holds it), authenticates and says hello as a bus
// client does. Each answer must come whole within `limit` of its question:
// a bus that trickles, or answers the first line and then holds, is silent.
BusAnswer askBus(const QByteArray &addresses, std::chrono::milliseconds limit);

// askBus() on the session bus as the bus library finds it.
BusAnswer askSessionBus(std::chrono::milliseconds limit);

// The accessibility bus the display names (its root window's AT_SPI_BUS),
// asked on Qt's own connection, once the application object is made: one of
// the program's own would make the display reset when it left. Empty for
// none, or on a platform other than X.
QByteArray accessibilityBusOfDisplay();

// The questions asked on a thread of their own from the moment it is made.
class SessionBusCheck {
public:
    explicit SessionBusCheck(std::chrono::milliseconds limit = kBusWait);
    ~SessionBusCheck();
    SessionBusCheck(const SessionBusCheck &) = delete;
    SessionBusCheck &operator=(const SessionBusCheck &) = delete;

    // Waits for the answers (at once for buses that answer) and asks the
    // accessibility bus the display names (`displayNamed`, the root window's
    // AT_SPI_BUS, empty for none). A silent session bus is then kept from the
    // process, and so is a silent accessibility service or bus, so that
    // whatever asks them later fails at once instead. Call before the first
    // window is made. Returns the session bus's answer.
    BusAnswer settle(const QByteArray &displayNamed = {});

    // The line for the bus that holds the start now, asked again with
    // `limit`: empty when each bus the start may wait on answers. Safe on any
    // thread.
    QString silentPeer(std::chrono::milliseconds limit) const;

private:
    struct Question;
    std::unique_ptr<Question> m_question;
};

} // namespace ui
