// The register export patterns on top of the connection's query and send primitives.
#include "commandpatterns.h"

#include "checks.h"
#include "devicetable.h"

#include <cmath>

namespace qjhpx {
namespace {

DeviceGuard lockIdle(int port)
{
    return DeviceTable::instance().lock(port, LockKind::Command, RequiredState::Idle);
}

} // namespace

int64_t CommandPatterns::registerRead(int port, int code)
{
    const DeviceGuard guard = lockIdle(port);
    if (!guard)
        return -1;
    const auto answer = guard.connection().query(code, std::nullopt, DeviceConnection::kStandardTimeoutMs);
    return answer ? int64_t(answer->value) : -1;
}

int CommandPatterns::registerWrite(int port, int code, int64_t value,
                                   const std::function<bool(int64_t)> &check)
{
    if (check ? !check(value) : !fitsParamBytes(value, code))
        return -1;
    const DeviceGuard guard = lockIdle(port);
    if (!guard)
        return -1;
    return guard.connection().sendCommand(code, uint32_t(value)) ? 0 : -1;
}

int CommandPatterns::plainCommand(int port, int code)
{
    const DeviceGuard guard = lockIdle(port);
    if (!guard)
        return -1;
    return guard.connection().sendRawCommand(code, nullptr, 0) ? 0 : -1;
}

int64_t CommandPatterns::fieldRead(int port, int code, RegisterField field)
{
    const int64_t word = registerRead(port, code);
    if (word < 0)
        return -1;
    return (word >> field.shift) & field.mask;
}

int CommandPatterns::fieldWrite(int port, int readCode, int writeCode, RegisterField field,
                                int64_t value)
{
    const std::optional<uint32_t> checked = checkFieldValue(field.mask, value);
    if (!checked)
        return -1;
    const DeviceGuard guard = lockIdle(port);
    if (!guard)
        return -1;
    const int64_t word = registerRead(port, readCode);
    if (word < 0)
        return -1;
    const uint32_t replaced = (uint32_t(word) & ~(field.mask << field.shift)) | (*checked << field.shift);
    return registerWrite(port, writeCode, replaced);
}

double CommandPatterns::scaledRead(int port, const ScaledRegister &reg)
{
    const int64_t raw = registerRead(port, reg.readCode);
    return raw < 0 ? -1.0 : double(raw) / reg.factor;
}

int CommandPatterns::scaledWrite(int port, const ScaledRegister &reg, double value)
{
    if (!std::isfinite(value) || value < reg.minimum || value > reg.maximum)
        return -1;
    const std::optional<int64_t> raw = roundHalfAway(value * reg.factor);
    if (!raw || !fitsParamBytes(*raw, reg.writeCode))
        return -1;
    return registerWrite(port, reg.writeCode, *raw);
}

} // namespace qjhpx
