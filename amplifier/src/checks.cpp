// Checks of setting arguments; doubles are range-checked before any integer conversion.
#include "checks.h"

#include "commandtable.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace qjhpx {

bool fitsParamBytes(int64_t value, int code)
{
    const int bytes = commandCounts(code).paramBytes;
    if (bytes >= 4)
        return true;
    if (bytes < 0)
        return false;
    return value >= 0 && value < (int64_t(1) << (8 * bytes));
}

std::optional<uint32_t> checkFieldValue(uint32_t mask, int64_t value)
{
    if (mask == 1)
        return value != 0 ? 1u : 0u;
    int width = 0;
    while (width < 32 && (mask >> width & 1u))
        ++width;
    if (value < 0 || value > (int64_t(1) << width) - 1)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

std::optional<int64_t> roundHalfAway(double x)
{
    // 2^63 is exactly representable; anything at or beyond it does not fit int64.
    constexpr double kLimit = 9223372036854775808.0;
    if (!std::isfinite(x))
        return std::nullopt;
    const double shifted = x >= 0 ? x + 0.5 : x - 0.5;
    if (shifted >= kLimit || shifted <= -kLimit)
        return std::nullopt;
    return static_cast<int64_t>(shifted); // the conversion truncates toward zero
}

void sleepAtLeast(int ms)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto span = std::chrono::milliseconds(ms < 0 ? 0 : ms);
    std::this_thread::sleep_for(span);
    while (Clock::now() - start <= span)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace qjhpx
