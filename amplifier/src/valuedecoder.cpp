// Value decoding: (raw - offset) x 1.05 / 2^bits in double precision.
#include "valuedecoder.h"

#include <bit>

namespace qjhpx {

double decodeValue(const ValueEntry &entry, bool bipolar, double norm)
{
    switch (entry.kind) {
    // Bipolar: raw 8388608 decodes to 0.0 and raw 0 to -1.05; unipolar: raw 8388608 decodes to
    // 0.525.
    case 0x2C:
        return bipolar ? (double(entry.raw) - 8388608.0) * (1.05 / 8388608.0)
                       : double(entry.raw) * (1.05 / 16777216.0);
    case 0xA5:
        return bipolar ? (double(entry.raw) - 32768.0) * (1.05 / 32768.0)
                       : double(entry.raw) * (1.05 / 65536.0);
    default:
        // Text kinds carry float bits in raw; bit_cast reinterprets them unchanged before the
        // division by norm.
        return double(std::bit_cast<float>(entry.raw)) / norm;
    }
}

} // namespace qjhpx
