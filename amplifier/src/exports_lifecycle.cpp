// Exported C functions: library version, activation and release, connection facts.
#include "qjhpx.h"

#include "devicetable.h"
#include "lifecycle.h"

using qjhpx::DeviceGuard;
using qjhpx::DeviceTable;
using qjhpx::LockKind;
using qjhpx::RequiredState;

namespace {

// HPXversion and HPXrevision report these packed in two 16-bit halves.
constexpr int32_t kVersionMajor = 1;
constexpr int32_t kVersionMinor = 42;
constexpr int32_t kVersionRelease = 1;
constexpr int32_t kVersionBuild = 0;

} // namespace

extern "C" {

int32_t HPXversion(void)
{
    // 1 << 16 | 42 = 65578.
    return kVersionMajor << 16 | kVersionMinor;
}

int32_t HPXrevision(void)
{
    // 1 << 16 | 0 = 65536.
    return kVersionRelease << 16 | kVersionBuild;
}

int32_t HPXactivateExtended(int32_t port, const ActivationOptions *options)
{
    return qjhpx::Lifecycle::activate(port, options);
}

int32_t HPXactivate(int32_t port, int32_t bufferValues)
{
    // The short form: only the buffer size comes from the caller, and flags and baud are zero.
    const ActivationOptions options{.size = 16, .bufferValues = bufferValues, .flags = 0, .baud = 0};
    return qjhpx::Lifecycle::activate(port, &options);
}

int32_t HPXabortActivate(int32_t port)
{
    return qjhpx::Lifecycle::abortActivation(port);
}

int32_t HPXinitialize(int32_t port)
{
    return qjhpx::Lifecycle::initialize(port);
}

int32_t HPXrelease(int32_t port)
{
    return qjhpx::Lifecycle::release(port);
}

int32_t HPXmodel(int32_t port)
{
    // Takes the buffer lock and no required state, so the model is read even while an asynchronous
    // write holds the command lock.
    const DeviceGuard guard = DeviceTable::instance().lock(port, LockKind::Buffer, RequiredState::None);
    return guard ? guard.connection().model.load() : -1;
}

int32_t HPXgetLocalBaudRate(int32_t port)
{
    const DeviceGuard guard = DeviceTable::instance().lock(port, LockKind::Command, RequiredState::None);
    return guard ? guard.connection().port().baudRate() : -1;
}

int32_t QJinternalStatus(int32_t port)
{
    const DeviceGuard guard = DeviceTable::instance().lock(port, LockKind::Both, RequiredState::Idle);
    // Needs an idle device with both locks; returns 1 when the connection's flushSupported is set.
    return guard ? (guard.connection().flushSupported() ? 1 : 0) : -1;
}

int32_t QJrequestEvent(int32_t port)
{
    const DeviceGuard guard = DeviceTable::instance().lock(port, LockKind::Buffer, RequiredState::None);
    // QJHPX_NO_EVENT comes only for an unusable port; a failed creation returns requestDataEvent's
    // -1.
    return guard ? guard.connection().requestDataEvent() : QJHPX_NO_EVENT;
}

int32_t QJreservedExec(int32_t port, int32_t reserved, int32_t (*function)(int32_t, int32_t),
                       int32_t argument)
{
    // The function runs with the port's command lock held in any state, and its result is returned
    // as is.
    if (reserved != 0 || !function)
        return -1;
    const DeviceGuard guard = DeviceTable::instance().lock(port, LockKind::Command, RequiredState::None);
    return guard ? function(port, argument) : -1;
}

} // extern "C"
