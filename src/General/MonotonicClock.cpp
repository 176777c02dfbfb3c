/*
 * Supplies milliseconds from a process-wide elapsed timer, or from a test clock when one is set;
 * Throttle uses them to let attempts through once per interval.
 */
#include "General/MonotonicClock.h"

#include <QElapsedTimer>

namespace {
std::function<qint64()>& testClock()
{
    static std::function<qint64()> clock;
    return clock;
}
} // namespace

qint64 MonotonicClock::nowMs()
{
    if (testClock()) {
        return testClock()();
    }
    // The timer starts on the first real read, so real times count from that call.
    static QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

void MonotonicClock::setNowForTesting(std::function<qint64()> now)
{
    testClock() = std::move(now);
}

bool Throttle::tryPass()
{
    const qint64 now = MonotonicClock::nowMs();
    if (m_hasPassed && now - m_lastPassMs < m_intervalMs) {
        return false;
    }
    m_hasPassed = true;
    m_lastPassMs = now;
    return true;
}
