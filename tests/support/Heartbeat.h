#pragma once
// A timer on the window's thread that beats every 10 ms: the longest gap
// between two beats is the longest the thread was held, by a wait on the
// print system or anything else. A window beside it counts its paintings.
//
//     Heartbeat heart;
//     ... print ...
//     EXPECT_LT(heart.longestGapMs(), 200);

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

class Heartbeat {
public:
    Heartbeat()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { beat(); });
        m_clock.start();
        m_timer.start();
    }
    // Forgets the gaps so far.
    void restart()
    {
        m_last = m_clock.elapsed();
        m_longest = 0;
    }
    qint64 longestGapMs() const { return std::max(m_longest, m_clock.elapsed() - m_last); }

private:
    void beat()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// A window that repaints every 50 ms and counts its paintings.
class PaintedWindow : public QWidget {
public:
    PaintedWindow()
    {
        resize(200, 100);
        show();
        m_tick.setInterval(50);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] { update(); });
        m_tick.start();
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }

private:
    QTimer m_tick;
};
