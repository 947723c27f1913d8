// Runs a row of the export table: the generated C functions call in here with the row's
// position. Each function fits the row's pattern (see exportrow.h); a call that does
// not fit the pattern returns -1.
#pragma once

#include <cstdint>

namespace qjhpx {

class TableExports
{
public:
    // Read, FieldRead, RateRead, Plain and Calibration rows: the value, 0/1 or -1.
    static int32_t run(int row, int32_t port);
    // Write, FieldWrite and RateWrite rows: 0 / -1.
    static int32_t write(int row, int32_t port, int32_t value);
    // ScaledRead rows: the value in the caller's unit, -1.0 on failure.
    static double readScaled(int row, int32_t port);
    // ScaledWrite rows: 0 / -1.
    static int32_t writeScaled(int row, int32_t port, double value);
};

} // namespace qjhpx
