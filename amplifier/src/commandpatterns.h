// The six export patterns every register export is built from: register read and write,
// plain command, bit (field) read and read-modify-write, scaled value. Each locks the port
// (command lock, state idle) itself; argument checks come before any lock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace qjhpx {

// A field of a register word: `mask` at bit `shift` (mask 1 = a one-bit flag).
struct RegisterField {
    int shift = 0;
    uint32_t mask = 1;
};

// A scaled register: the device holds round(value x factor); `minimum`..`maximum` is the
// accepted range of the caller's value.
struct ScaledRegister {
    int readCode = 0;
    int writeCode = 0;
    double factor = 1.0;
    double minimum = 0.0;
    double maximum = 0.0;
};

class CommandPatterns
{
public:
    // Answer of `code` as an unsigned number, or -1.
    static int64_t registerRead(int port, int code);
    // Sends `code` with `value` after `check` (none: fitsParamBytes of the code): 0 / -1;
    // a refused value gives -1 without locking.
    static int registerWrite(int port, int code, int64_t value,
                             const std::function<bool(int64_t)> &check = {});
    // Sends `code` alone: 0 / -1.
    static int plainCommand(int port, int code);
    // The field of the word `code` answers, or -1.
    static int64_t fieldRead(int port, int code, RegisterField field);
    // Reads `readCode`, replaces the field by `value` (checked first) and writes the word
    // with `writeCode`: 0 / -1; nothing is written when the read fails.
    static int fieldWrite(int port, int readCode, int writeCode, RegisterField field, int64_t value);
    // Register read divided by the factor; -1.0 on failure.
    static double scaledRead(int port, const ScaledRegister &reg);
    // Range check, round half away of value x factor, fitsParamBytes, register write: 0 / -1.
    static int scaledWrite(int port, const ScaledRegister &reg, double value);
};

} // namespace qjhpx
