// The signs of life the program reads of a print server whose answers come
// in small pieces, each well within the silence limit, or which is slow to
// take a connection: every such answer is heard whole. Each trickle stands
// on one sign alone, so that the wait would call the server silent without
// it. The pieces come in real time: these tests take real seconds.

#include "report/PrintSystem.h"

#include "support/PrintServerProxy.h"
#include "support/PrintSystemFixture.h"
#include "support/PrivateCups.h"
#include "support/SchedulingDelay.h"
#include "support/Timed.h"

#include <functional>
#include <iostream>
#include <vector>

using namespace report;
using namespace std::chrono_literals;
using std::chrono::milliseconds;
using Link = PrintServerProxy::Link;
using Drip = PrintServerProxy::Drip;

namespace {

// Whether the print server's list was heard whole, "Prova" its default first. On a worker.
bool provaListed()
{
    const QueueList list = listQueues();
    return list.answer == PrintSystemAnswer::Answered && !list.queues.empty()
           && list.queues.front().name == PrivateCups::kQueue;
}

class PrintSignsTest : public RelayedPrintSystem {
protected:
    void SetUp() override
    {
        RelayedPrintSystem::SetUp();
        if (!ready())
            return;
        // "Prova" alone: short answers.
        cups->run(QStringLiteral("lpadmin"),
                  {QStringLiteral("-x"), QString::fromLatin1(PrivateCups::kConvertingQueue)});
    }
};

// An answer that trickles in, and the one sign that shows it moving.
struct Trickle {
    const char *sign;
    Link link;
    Drip drip;
    milliseconds gap;
    milliseconds silence;
    int pieces;         // at least, each `gap` apart
    int moreQueues = 0; // for a longer list
};

} // namespace

TEST_F(PrintSignsTest, AnAnswerThatTricklesInIsHeardWholeWhateverSignShowsItMoving)
{
    const std::vector<Trickle> cases{
        // libcups reads a head's lines within one call: over TCP only the
        // kernel's count of the bytes received shows them come.
        {"the bytes received over TCP", Link::Tcp, Drip::Lines, 300ms, 1000ms, 20},
        // A local socket counts nothing: libcups's last read, in whole
        // seconds, changes at least every 1.2 s with lines 0.4 s apart.
        {"libcups's activity on a local socket", Link::Local, Drip::Lines, 400ms, 2000ms, 20},
        // The body in pieces 0.6 s apart: libcups's activity (whole seconds)
        // stays still for 1.2 s now and then, so each read of the program
        // counts. The list of six queues comes in more than 5 pieces of 32 bytes.
        {"each read of the body", Link::Local, Drip::Body, 600ms, 1000ms, 12, 5},
    };
    for (const Trickle &c : cases) {
        for (int i = 1; i <= c.moreQueues; ++i)
            ASSERT_TRUE(cups->run(QStringLiteral("lpadmin"),
                                  {QStringLiteral("-p"), QStringLiteral("Coda%1").arg(i), QStringLiteral("-E"),
                                   QStringLiteral("-v"), QStringLiteral("file:///dev/null"), QStringLiteral("-m"),
                                   QStringLiteral("raw")}));
        PrintServerProxy relay(cups->socket(), c.link);
        ASSERT_TRUE(relay.listening());
        PrivateCups::useServer(relay.serverName());
        setPrintLimits({.silence = c.silence});
        relay.dripAnswers(c.gap, c.drip);
        const auto [heard, took] = timed<bool>(provaListed);
        EXPECT_TRUE(heard) << "shown moving by " << c.sign << ", after " << took << " ms";
        // Longer than the limit, or the sign was not needed.
        EXPECT_GE(took, c.pieces * c.gap.count()) << c.sign;
        std::cout << "[ figures  ] the list of " << 1 + c.moreQueues << " in pieces " << c.gap.count()
                  << " ms apart, shown by " << c.sign << ": " << took << " ms\n";
        for (int i = 1; i <= c.moreQueues; ++i)
            cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QStringLiteral("Coda%1").arg(i)});
    }
}

TEST_F(PrintSignsTest, AServerSlowToTakeTheConnectionIsWaitedForAndHeard)
{
    // The connection taken at the program's second try, about 1 s after its
    // first, within the limit the program gives a connection; each answer
    // then 0.8 s late. The first answer comes more than the limit after the
    // question began: the silence is counted from the connection taken (and
    // the request written at once), not from the start.
    PrintServerProxy relay(cups->socket(), Link::Tcp);
    ASSERT_TRUE(relay.listening());
    PrivateCups::useServer(relay.serverName());
    setPrintLimits({.silence = 1500ms});
    relay.holdAnswers(800ms);
    const SchedulingDelay delay;
    ASSERT_TRUE(relay.takeConnectionsLate(500ms));
    const auto [heard, took] = timed<bool>(provaListed);
    const qint64 taken = relay.lateConnectionTakenAfter();
    std::cout << "[ figures  ] the connection taken after " << taken << " ms, the list after " << took << " ms\n";
    EXPECT_TRUE(heard) << "after " << took << " ms";
    // The first try was dropped: taken at the retransmission, 1 s after it,
    // the room made long before.
    EXPECT_GE(taken, 700);
    EXPECT_LT(taken, 1300 + delay.allowanceMs());
    EXPECT_EQ(relay.connections(), 1);
}
