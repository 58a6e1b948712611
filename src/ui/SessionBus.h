#pragma once
// The desktop session's message bus. Qt's accessibility bridge connects to it
// on the window's thread while the first window is shown, and the bus library
// then waits without limit for a bus that takes the connection and never
// answers (a bus daemon stopped, a forwarding whose far end is gone): the
// program would hang before its first window, saying nothing. The bus is
// asked once, on a thread of its own while the application object is made;
// one that stays silent is kept from the process, and Qt starts as on a
// machine without a bus.

#include <QString>
#include <chrono>
#include <memory>

namespace ui {

// Said when the start is held by a session bus that does not answer.
QString sessionBusSilent();

// How long the bus may say nothing before it is kept from the process.
inline constexpr std::chrono::seconds kBusWait{3};

enum class BusAnswer {
    Answers, // it answered, or it refused at once: the bus library is not held either way
    Silent,  // it took the connection, or would not take it, and said nothing for the whole wait
    Unknown, // no bus named, or one reached otherwise than by a local socket: left to the bus library
};

// Connects to the session bus's local socket and says hello as a bus client
// does; waits `silence` after the bus's last sign of life.
BusAnswer askSessionBus(std::chrono::milliseconds silence);

// The question asked on a thread of its own from the moment it is made.
class SessionBusCheck {
public:
    explicit SessionBusCheck(std::chrono::milliseconds silence = kBusWait);
    ~SessionBusCheck();
    SessionBusCheck(const SessionBusCheck &) = delete;
    SessionBusCheck &operator=(const SessionBusCheck &) = delete;

    // Waits for the answer (at once for a bus that answers); a silent bus is
    // then kept from the process, so that whatever asks it later fails at
    // once instead. Call before the first window is made. Returns the answer.
    BusAnswer settle();

private:
    struct Question;
    std::unique_ptr<Question> m_question;
};

} // namespace ui
