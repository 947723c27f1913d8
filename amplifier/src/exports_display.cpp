// Exported C functions of the display norm: set it (exponent and mantissa), set the
// decimal point, let the device compute it, read it. Writes run with both locks and the
// stream paused, read the parts back into the connection (text values are divided by the
// norm) and resynchronise, so no value read afterwards was scaled by the old norm.
#include "qjhpx.h"

#include "conversions.h"
#include "devicetable.h"

using qjhpx::Answer;
using qjhpx::DeviceConnection;
using qjhpx::DeviceGuard;
using qjhpx::DeviceTable;
using qjhpx::lockCommand;
using qjhpx::LockKind;
using qjhpx::RequiredState;

namespace {

constexpr int kExponentReadBackMs = 1100;
constexpr int kMantissaReadBackMs = 1000;
constexpr int kNormSyncMs = 5000;

bool readExponent(DeviceConnection &connection, int timeoutMs)
{
    const std::optional<Answer> answer = connection.query(28, std::nullopt, timeoutMs);
    if (answer)
        connection.storeNormExponent(int(answer->value));
    return answer.has_value();
}

bool readMantissa(DeviceConnection &connection, int timeoutMs)
{
    const std::optional<Answer> answer = connection.query(26, std::nullopt, timeoutMs);
    if (answer)
        connection.storeNormMantissa(answer->value);
    return answer.has_value();
}

// Runs `steps` with both locks held and the stream paused, then resynchronises:
// 0 when the steps and the resynchronisation succeeded, else -1.
template<typename Steps>
int32_t withPausedStream(int32_t port, Steps &&steps)
{
    const DeviceGuard guard = DeviceTable::instance().lock(port, LockKind::Both, RequiredState::Idle);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    connection.setPause(true);
    const bool done = steps(connection);
    const bool synced = connection.syncAndDiscard(kNormSyncMs) >= 0;
    connection.setPause(false);
    return done && synced ? 0 : -1;
}

} // namespace

extern "C" {

int32_t HPXDispSetNorm(int32_t port, double norm)
{
    const std::optional<qjhpx::NormParts> parts = qjhpx::normParts(norm);
    if (!parts)
        return -1;
    return withPausedStream(port, [&parts](DeviceConnection &connection) {
        return connection.sendCommand(17, uint32_t(parts->exponent))
               && readExponent(connection, kExponentReadBackMs)
               && connection.sendCommand(16, parts->mantissa)
               && readMantissa(connection, kMantissaReadBackMs);
    });
}

int32_t HPXDispSetDPoint(int32_t port, int32_t position)
{
    return withPausedStream(port, [position](DeviceConnection &connection) {
        return connection.sendCommand(17, uint32_t(position) & 0xFF)
               && readExponent(connection, kExponentReadBackMs);
    });
}

int32_t HPXDispCalcNorm(int32_t port)
{
    return withPausedStream(port, [](DeviceConnection &connection) {
        return connection.sendRawCommand(70, nullptr, 0) && readExponent(connection, kExponentReadBackMs)
               && readMantissa(connection, kMantissaReadBackMs);
    });
}

double HPXDispGetNorm(int32_t port)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1.0;
    DeviceConnection &connection = guard.connection();
    if (!readExponent(connection, DeviceConnection::kStandardTimeoutMs)
        || !readMantissa(connection, DeviceConnection::kStandardTimeoutMs))
        return -1.0;
    return connection.norm;
}

} // extern "C"
