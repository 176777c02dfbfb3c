#pragma once

#include <QtGlobal>

#include <functional>

// Milliseconds on a clock that setting the wall clock cannot move; used for throttles.
class MonotonicClock
{
public:
    static qint64 nowMs();
    // Tests drive time themselves; an empty function restores the real clock.
    static void setNowForTesting(std::function<qint64()> now);
};

// "At most once per interval": the first attempt always passes; later ones pass once the
// interval has gone by since the last attempt that passed.
class Throttle
{
public:
    explicit Throttle(qint64 intervalMs)
        : m_intervalMs(intervalMs)
    {
    }
    // True when the attempt passes; it then becomes the last one.
    bool tryPass();
    void setIntervalMs(qint64 intervalMs) { m_intervalMs = intervalMs; }

private:
    qint64 m_intervalMs;
    bool m_hasPassed = false;
    qint64 m_lastPassMs = 0;
};
