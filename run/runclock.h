// Millisecond tick source of the run; tests advance it by hand.
#pragma once

#include <cstdint>

class RunClock
{
public:
    virtual ~RunClock() = default;
    // Milliseconds since an arbitrary origin; wraps at 2^32 and the run reads differences only.
    virtual std::uint32_t nowMs() const = 0;
};
