// Exported C functions: raw writes, the asynchronous write pair and the multi-port send.
#include "qjhpx.h"

#include "devicetable.h"

#include <span>
#include <vector>

using qjhpx::DeviceConnection;
using qjhpx::DeviceGuard;
using qjhpx::DeviceTable;
using qjhpx::lockCommand;
using qjhpx::LockKind;
using qjhpx::RequiredState;

extern "C" {

int32_t QJsendBytes(int32_t port, const uint8_t *bytes, int32_t length)
{
    if (!bytes || length <= 0)
        return -1;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    return guard.connection().sendBytes(std::span(bytes, size_t(length))) ? 0 : -1;
}

int32_t QJasynchronousSendBytes(int32_t port, const uint8_t *bytes, int32_t length, int32_t *event)
{
    // The event is cleared first, so a caller sees no event on every failure path.
    if (event)
        *event = QJHPX_NO_EVENT;
    if (!bytes || length <= 0)
        return -1;
    DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    const int started = connection.startWrite(std::span(bytes, size_t(length)));
    // A startWrite result of 0 means failure and 1 means the write has already finished. Any other
    // result leaves the write pending: the connection is marked AsyncPending, the write event is
    // handed out, and the command lock stays held after the guard ends, until
    // QJsynchronizeSendBytes releases it.
    if (started == 0)
        return -1;
    if (started == 1)
        return 0;
    connection.state = DeviceConnection::AsyncPending;
    if (event)
        *event = connection.writeEventFd();
    guard.keepCommandLock();
    return 1;
}

int32_t QJsynchronizeSendBytes(int32_t port)
{
    // Only a connection left AsyncPending is accepted. The state returns to Idle and the kept
    // command lock is released even when the write fails.
    DeviceGuard guard = DeviceTable::instance().lock(port, LockKind::Command, RequiredState::AsyncPending);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    const bool written = connection.finishWrite(-1);
    connection.state = DeviceConnection::Idle;
    guard.locks()->command.unlock(); // the hold kept by QJasynchronousSendBytes
    return written ? 0 : -1;
}

int32_t QJsendBytesToDevices(const int32_t *ports, int32_t count, const uint8_t *bytes,
                             int32_t length)
{
    if (!ports || count < 1 || count > DeviceTable::kSlots || !bytes || length <= 0)
        return -1;
    // Keeps the first negative result from any port; later failures do not replace it.
    int32_t result = 0;
    const auto note = [&result](int32_t step) {
        if (step < 0 && result == 0)
            result = step;
    };
    // Start every write first so that the devices receive the bytes nearly together.
    std::vector<int32_t> pending;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t started = QJasynchronousSendBytes(ports[i], bytes, length, nullptr);
        note(started);
        // Only ports whose write is still pending are synchronised; ports that failed or finished
        // at once are just noted.
        if (started == 1)
            pending.push_back(ports[i]);
    }
    for (const int32_t port : pending)
        note(QJsynchronizeSendBytes(port));
    return result;
}

} // extern "C"
