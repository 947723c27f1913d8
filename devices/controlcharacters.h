// The ASCII control characters that the instruments' and drives' protocols frame with.
#pragma once

namespace ascii {

inline constexpr char SOH = 0x01;
inline constexpr char STX = 0x02;
inline constexpr char ETX = 0x03;
inline constexpr char EOT = 0x04;
inline constexpr char ENQ = 0x05;
inline constexpr char ESC = 0x1B;

} // namespace ascii
