// Exported C functions: value readers, single-value requests and stream commands.
#include "qjhpx.h"

#include "checks.h"
#include "commandpatterns.h"
#include "devicetable.h"

using qjhpx::DeviceConnection;
using qjhpx::DeviceGuard;
using qjhpx::DeviceTable;
using qjhpx::LockKind;
using qjhpx::RequiredState;

namespace {

constexpr int kStreamPauseMs = 300;
constexpr int kSyncTimeoutMs = 1000;

// Takes both locks and requires the Idle state, so a connection with an asynchronous write pending
// is refused.
DeviceGuard lockBoth(int32_t port)
{
    return DeviceTable::instance().lock(port, LockKind::Both, RequiredState::Idle);
}

// Command, pause, resynchronisation: the stop and peak-reset commands.
int32_t commandThenSync(int32_t port, int code)
{
    const DeviceGuard guard = lockBoth(port);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    // After the command the stream gets 300 ms and is then resynchronised; the pause is lifted
    // even when resynchronising fails.
    if (!connection.sendRawCommand(code, nullptr, 0))
        return -1;
    qjhpx::sleepAtLeast(kStreamPauseMs);
    const int synced = connection.syncAndDiscard(kSyncTimeoutMs);
    connection.setPause(false);
    return synced < 0 ? -1 : 0;
}

} // namespace

extern "C" {

int32_t HPXreadStatusMultiple(int32_t port, double *values, uint8_t *statuses, int32_t count,
                              int32_t *taken)
{
    if (count < 1 || !values || !taken)
        return -1;
    // Needs only the buffer lock and no particular connection state; statuses may be null, as
    // HPXreadMultiple passes it.
    const DeviceGuard guard = DeviceTable::instance().lock(port, LockKind::Buffer, RequiredState::None);
    if (!guard)
        return -1;
    return guard.connection().readValues(values, statuses, count, taken);
}

int32_t HPXreadMultiple(int32_t port, double *values, int32_t count, int32_t *taken)
{
    return HPXreadStatusMultiple(port, values, nullptr, count, taken);
}

int32_t HPXreadStatus(int32_t port, double *value, uint8_t *status)
{
    int32_t taken = 0;
    // A single value: count 1, with the taken count dropped.
    return HPXreadStatusMultiple(port, value, status, 1, &taken);
}

int32_t HPXread(int32_t port, double *value)
{
    return HPXreadStatus(port, value, nullptr);
}

int32_t HPXreceived(int32_t port)
{
    const DeviceGuard guard = DeviceTable::instance().lock(port, LockKind::Buffer, RequiredState::None);
    return guard ? guard.connection().received() : -1;
}

int32_t HPXgetValue(int32_t port)
{
    return qjhpx::CommandPatterns::plainCommand(port, 59);
}

int32_t HPXgetValues(const int32_t *ports, int32_t count)
{
    const uint8_t request = 59;
    // The same byte 59 that HPXgetValue sends through its command pattern goes to every listed
    // port, and the result follows QJsendBytesToDevices.
    return QJsendBytesToDevices(ports, count, &request, 1);
}

int32_t HPXstopTransmit(int32_t port)
{
    return commandThenSync(port, 35);
}

int32_t HPXclearMaxValue(int32_t port)
{
    return commandThenSync(port, 60);
}

int32_t HPXstartTransmit(int32_t port)
{
    const DeviceGuard guard = lockBoth(port);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    // Command 36 is sent only after resynchronisation succeeds, and the pause is lifted on both
    // outcomes.
    const bool synced = connection.syncAndDiscard(kSyncTimeoutMs) >= 0;
    const bool started = synced && connection.sendRawCommand(36, nullptr, 0);
    connection.setPause(false);
    return started ? 0 : -1;
}

int32_t HPXflushBuffer(int32_t port)
{
    const DeviceGuard guard = lockBoth(port);
    if (!guard)
        return -1;
    const int synced = guard.connection().syncAndDiscard(kSyncTimeoutMs);
    guard.connection().setPause(false);
    // Returns syncAndDiscard's result unchanged, so any non-negative value means success.
    return synced;
}

int32_t HPXclearBuffer(int32_t port)
{
    DeviceGuard guard = lockBoth(port);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    if (!connection.sendRawCommand(37, nullptr, 0))
        return -1;
    qjhpx::sleepAtLeast(kStreamPauseMs);
    const bool purged = connection.purgeReceiver();
    // The buffer is handed over even when the purge fails, while a failed command 37 returns
    // before the pause, purge or handover.
    guard.bufferHandedOver();
    return purged ? 0 : -1;
}

} // extern "C"
