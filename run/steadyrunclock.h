// The run's clock in the program: a monotonic millisecond count.
#pragma once

#include "runclock.h"

#include <QElapsedTimer>

class SteadyRunClock : public RunClock
{
public:
    SteadyRunClock() { m_timer.start(); }
    std::uint32_t nowMs() const override { return std::uint32_t(m_timer.elapsed()); }

private:
    QElapsedTimer m_timer;
};
