// Argument checks and conversions shared by the setting exports, and the pause helper.
#pragma once

#include <cstdint>
#include <optional>

namespace qjhpx {

// True when `value` fits the parameter bytes of `code` (codes with 4 or more: always).
bool fitsParamBytes(int64_t value, int code);

// Field value for a register field with `mask` (consecutive bits from bit 0): a one-bit
// field normalises any value to 0/1; wider fields need 0..mask; nullopt = refused.
std::optional<uint32_t> checkFieldValue(uint32_t mask, int64_t value);

// Rounds half away from zero; nullopt for NaN, infinity or a result outside int64.
std::optional<int64_t> roundHalfAway(double x);

// Sleeps at least `ms` milliseconds and always until the clock has advanced.
void sleepAtLeast(int ms);

} // namespace qjhpx
