// One row of the table of register exports: which command pattern an exported function
// runs, on which codes and field, with which argument check, scale, hook and locks.
// Header-only data: the library runs the rows, the build's generator writes the C
// functions of the rows.
#pragma once

#include <cstdint>

namespace qjhpx {

// What the export does, and so its C signature:
//   Read, FieldRead, RateRead: int32_t f(port)           Write, FieldWrite, RateWrite: int32_t f(port, int32_t)
//   ScaledRead: double f(port)                            ScaledWrite: int32_t f(port, double)
//   Plain, Calibration: int32_t f(port)
enum class Pattern { Read, Write, Plain, FieldRead, FieldWrite, ScaledRead, ScaledWrite, RateRead, RateWrite, Calibration };

// Argument check of a write.
enum class Check {
    Fits,       // 0 <= value < 2^(8 x parameter bytes)
    LowBytes,   // any value; its low parameter bytes are sent
    Range,      // minimum <= value <= maximum
    AtLeastOne, // value >= 1 and fits
    Flag,       // any value, sent as 0 or 1
};

// What an export does besides its pattern.
enum class Hook {
    None,
    ControlWord,  // the word read is the control word: bit 12 clear = bipolar input
    BipolarOn,    // on success the connection's values are bipolar
    BipolarOff,   // on success they are unipolar
    NormExponent, // the value read is the display norm exponent: stored, norm recomputed
    NoSleepBit,   // the special-mode word is written without its sleep bit (kept in the library)
};

enum class RateTable { None, Baud, CanBaud };

enum class RowLocks { Command, Both };

struct ExportRow {
    const char *name = nullptr;
    int ordinal = 0;
    Pattern pattern = Pattern::Read;
    int readCode = -1;
    int writeCode = -1;
    int index = -1; // setting index of an indexed register (CAN), -1 none
    int shift = 0;
    uint32_t mask = 1;
    Check check = Check::Fits;
    int64_t minimum = 0;
    int64_t maximum = 0;
    double factor = 1.0; // scaled: device value = caller value x factor ...
    double step = 0.0;   // ... or caller value / step when step > 0
    double limit = 0.0;  // scaled: 0 <= caller value < limit
    Hook hook = Hook::None;
    RateTable rates = RateTable::None;
    RowLocks locks = RowLocks::Command;
};

} // namespace qjhpx
