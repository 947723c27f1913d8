// The six export patterns every register export is built from: register read and write,
// plain command, bit (field) read and read-modify-write, scaled value. Each locks the port
// (command lock, state idle) itself; argument checks come before any lock. An `index`
// (0..255, or kNoIndex) addresses one setting of an indexed register (the CAN settings):
// it is the parameter of the read and the byte in front of the written value.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace qjhpx {

inline constexpr int kNoIndex = -1;

// A field of a register word: `mask` at bit `shift` (mask 1 = a one-bit flag).
struct RegisterField {
    int shift = 0;
    uint32_t mask = 1;
};

// A scaled register: the device holds round(value x factor), or round(value / step) when
// `step` is given; the caller's value must lie in 0 <= value < limit.
struct ScaledRegister {
    int readCode = 0;
    int writeCode = 0;
    double factor = 1.0;
    double step = 0.0;
    double limit = 0.0;
};

class CommandPatterns
{
public:
    // Answer of `code` as an unsigned number, or -1.
    static int64_t registerRead(int port, int code, int index = kNoIndex);
    // Sends `code` with `value` after `check` (none: the value must fit the parameter bytes
    // left beside the index): 0 / -1; a refused value gives -1 without locking.
    static int registerWrite(int port, int code, int64_t value,
                             const std::function<bool(int64_t)> &check = {}, int index = kNoIndex);
    // Sends `code` alone: 0 / -1.
    static int plainCommand(int port, int code);
    // The field of the word `code` answers, or -1.
    static int64_t fieldRead(int port, int code, RegisterField field, int index = kNoIndex);
    // Reads `readCode`, replaces the field by `value` (checked first), clears `clearBits`
    // and writes the word with `writeCode`: 0 / -1; nothing is written when the read fails.
    static int fieldWrite(int port, int readCode, int writeCode, RegisterField field, int64_t value,
                          int index = kNoIndex, uint32_t clearBits = 0);
    // Register read divided by the factor (or times the step); -1.0 on failure.
    static double scaledRead(int port, const ScaledRegister &reg);
    // Range check, round half away of the scaled value, fits check, register write: 0 / -1.
    static int scaledWrite(int port, const ScaledRegister &reg, double value);
};

} // namespace qjhpx
