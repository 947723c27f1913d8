// A wait clock the test moves: installed for its lifetime. With `jumpIdle` a wait that has
// nothing left to do but let time pass moves the clock to its deadline at once, so waits of
// seconds take no real time; without it the clock moves only by advance().
#pragma once

#include "waitclock.h"

class ManualWaitClock : public WaitClock
{
public:
    explicit ManualWaitClock(bool jumpIdle) : m_jumpIdle(jumpIdle) { WaitClock::install(this); }
    ~ManualWaitClock() override { WaitClock::install(nullptr); }
    ManualWaitClock(const ManualWaitClock &) = delete;
    ManualWaitClock &operator=(const ManualWaitClock &) = delete;

    qint64 nowMs() const override { return m_now; }
    bool skipTo(qint64 deadlineMs) override
    {
        if (!m_jumpIdle)
            return false;
        advance(deadlineMs - m_now);
        return true;
    }
    void advance(qint64 ms)
    {
        m_now += ms;
        emit advanced();
    }

private:
    bool m_jumpIdle;
    qint64 m_now = 1000000;
};
