// Bits of the device's setting words that the library itself acts on: the control word
// (polarity, channel, frequency divider), the option word (what the model offers) and the
// special-mode word (whose sleep bit the library keeps on the connection).
#pragma once

#include <cstdint>

namespace qjhpx {

inline constexpr uint32_t kControlUnipolar = 1u << 12;
inline constexpr uint32_t kControlChannel = 1u << 17;
inline constexpr uint32_t kControlDivider = 0x7FF;
inline constexpr uint32_t kOptionExtension3 = 1u << 6;
inline constexpr uint32_t kOptionSleepMode = 1u << 9;
inline constexpr uint32_t kSpecialSleepBit = 1u << 6;

} // namespace qjhpx
