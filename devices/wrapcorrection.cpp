// Wrap counting of the counter instruments.
#include "wrapcorrection.h"

#include <cmath>

namespace {
constexpr double WrapSpan = 6553.6;
}

namespace wrapcorrection {

double apply(CounterWrap &state, WrapKind kind, double raw)
{
    if (kind == WrapKind::None)
        return raw;
    // Without a baseline a first raw value far from 0 would count as a wrap.
    if (state.baselineSet) {
        const double last = state.WrapLastValue;
        if (kind == WrapKind::W3000) {
            if (std::abs(raw - last) > 3000.0)
                ++state.WrapCount;
        } else if (raw < last && last - raw > 6000.0) {
            ++state.WrapCount;
        } else if (raw > last && raw - last > 6000.0) {
            --state.WrapCount;
        }
    }
    state.baselineSet = true;
    state.WrapLastValue = raw;
    if (kind == WrapKind::W3000 && raw <= 0.0)
        return raw - state.WrapCount * WrapSpan;
    return raw + state.WrapCount * WrapSpan;
}

} // namespace wrapcorrection
