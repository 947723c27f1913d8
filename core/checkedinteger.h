// Conversions of doubles to integers that are defined for every double. A plain cast of a
// value outside the integer's range (or of nan) is undefined behaviour and reaches devices
// as garbage such as -9223372036854775808; here nan gives 0 and other values are held to
// the range of a 32-bit integer, which covers every count a controller takes.
#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace checkedinteger {

inline constexpr double Lowest = std::numeric_limits<qint32>::min();
inline constexpr double Highest = std::numeric_limits<qint32>::max();

// True when `value` is finite and survives rounding into a 32-bit integer unchanged in range.
inline bool fits(double value)
{
    return std::isfinite(value) && value >= Lowest && value <= Highest;
}

// `value` held to the 32-bit range; nan gives 0.
inline qint64 held(double value)
{
    if (std::isnan(value))
        return 0;
    return static_cast<qint64>(value < Lowest ? Lowest : value > Highest ? Highest : value);
}

// Rounded half to even (the controllers' rule), then held to the range.
inline qint64 rounded(double value)
{
    return held(std::nearbyint(value));
}

// Cut towards zero, then held to the range.
inline qint64 truncated(double value)
{
    return held(std::trunc(value));
}

} // namespace checkedinteger
