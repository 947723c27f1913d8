// The register export patterns on top of the connection's query and send primitives.
#include "commandpatterns.h"

#include "checks.h"
#include "commandtable.h"
#include "devicetable.h"

#include <cmath>

namespace qjhpx {
namespace {

// An index addresses one byte of the parameter, so only 0..255 or kNoIndex pass.
bool validIndex(int index)
{
    return index == kNoIndex || (index >= 0 && index <= 255);
}

// True when `value` fits the parameter bytes of `code` that the index leaves free.
bool fitsBesideIndex(int64_t value, int code, int index)
{
    if (index == kNoIndex)
        return fitsParamBytes(value, code);
    // The index takes the top parameter byte and the value gets the rest; with 3 parameter bytes
    // the value must lie in 0..65535, and codes with one byte or fewer leave no room, so they are
    // refused.
    const int bytes = commandCounts(code).paramBytes - 1;
    return bytes > 0 && value >= 0 && value < (int64_t(1) << (8 * bytes));
}

} // namespace

int64_t CommandPatterns::registerRead(int port, int code, int index)
{
    if (!validIndex(index))
        return -1;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    // Without an index the query carries no parameter; otherwise the index is the whole parameter.
    const std::optional<uint32_t> param = index == kNoIndex ? std::nullopt : std::optional<uint32_t>(index);
    const auto answer = guard.connection().query(code, param, DeviceConnection::kStandardTimeoutMs);
    return answer ? int64_t(answer->value) : -1;
}

int CommandPatterns::registerWrite(int port, int code, int64_t value,
                                   const std::function<bool(int64_t)> &check, int index)
{
    // Every argument check runs before the lock, so a refused value never touches the port.
    if (!validIndex(index) || (check ? !check(value) : !fitsBesideIndex(value, code, index)))
        return -1;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    const int bytes = commandCounts(code).paramBytes;
    // The index goes into the top parameter byte: with 3 bytes, index 5 and value 0x1234 give
    // 0x051234.
    const uint32_t word = index == kNoIndex ? uint32_t(value)
                                            : uint32_t(index) << (8 * (bytes - 1)) | uint32_t(value);
    return guard.connection().sendCommand(code, word) ? 0 : -1;
}

int CommandPatterns::plainCommand(int port, int code)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    return guard.connection().sendRawCommand(code, nullptr, 0) ? 0 : -1;
}

int64_t CommandPatterns::fieldRead(int port, int code, RegisterField field, int index)
{
    const int64_t word = registerRead(port, code, index);
    if (word < 0)
        return -1;
    return (word >> field.shift) & field.mask;
}

int CommandPatterns::fieldWrite(int port, int readCode, int writeCode, RegisterField field,
                                int64_t value, int index, uint32_t clearBits)
{
    const std::optional<uint32_t> checked = checkFieldValue(field.mask, value);
    if (!checked || !validIndex(index))
        return -1;
    // This guard is held across both the read and the write of the word.
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    const int64_t word = registerRead(port, readCode, index);
    if (word < 0)
        return -1;
    // Example: shift 4, mask 1, word 0x05 and value 1 give 0x15; bits in clearBits are dropped as
    // well.
    const uint32_t replaced =
        (uint32_t(word) & ~(field.mask << field.shift) & ~clearBits) | (*checked << field.shift);
    // An empty check makes registerWrite apply the parameter-bytes fit test.
    return registerWrite(port, writeCode, replaced, {}, index);
}

double CommandPatterns::scaledRead(int port, const ScaledRegister &reg)
{
    const int64_t raw = registerRead(port, reg.readCode);
    if (raw < 0)
        return -1.0;
    // A positive step takes priority over the factor: raw 250 with step 0.01 reads as 2.5.
    return reg.step > 0 ? double(raw) * reg.step : double(raw) / reg.factor;
}

int CommandPatterns::scaledWrite(int port, const ScaledRegister &reg, double value)
{
    // Written as a negation so that NaN, which fails every comparison, is refused.
    if (!(value >= 0 && value < reg.limit))
        return -1;
    // Example: step 0.5 and value 1.25 give 2.5, rounded to 3.
    const std::optional<int64_t> raw = roundHalfAway(reg.step > 0 ? value / reg.step : value * reg.factor);
    if (!raw || !fitsParamBytes(*raw, reg.writeCode))
        return -1;
    return registerWrite(port, reg.writeCode, *raw);
}

} // namespace qjhpx
