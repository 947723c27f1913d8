// The monotonic clock and the installed one.
#include "waitclock.h"

#include <QElapsedTimer>

namespace {

WaitClock *installedClock = nullptr;

} // namespace

qint64 WaitClock::nowMs() const
{
    // The timer starts at the first call of WaitClock::nowMs; the function-local static makes that
    // start happen once, and every later reading counts from it.
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

bool WaitClock::skipTo(qint64)
{
    return false;
}

WaitClock &WaitClock::current()
{
    static WaitClock monotonic;
    // While a clock is installed, every caller gets it; otherwise the one monotonic clock.
    return installedClock ? *installedClock : monotonic;
}

void WaitClock::install(WaitClock *clock)
{
    installedClock = clock;
}
