// Connection life cycle. Activation runs under the activation lock until the record is
// in its slot; the handshake then runs with the connection's own locks held (they are not
// in the slot yet, so every other export of the port fails meanwhile).
//   handshake: 42(3) -> [64 == 1 when model >= 2] -> [54, 137/136 sleep bit when model >= 1]
//              -> 28, 26 (display norm)
//   close:     [137, 136 with the kept sleep bit when option bit 9] -> [63, 63 when model >= 2]
#include "lifecycle.h"

#include "checks.h"
#include "commap.h"
#include "ctswait.h"
#include "devicetable.h"
#include "devicewords.h"

#include <cstring>

namespace qjhpx {
namespace {

constexpr int kHandshakeTimeoutMs = 5000;
constexpr int kDefaultBaud = 38400;
constexpr int kFlagBaud = 1;
constexpr int kFlagWaitForDevice = 2;
constexpr int kFlagHardwareHandshake = 4;

// Reads the display norm (exponent 28, mantissa 26); false when either is missing.
bool readNorm(DeviceConnection &connection)
{
    const std::optional<Answer> exponent = connection.query(28, std::nullopt, DeviceConnection::kStandardTimeoutMs);
    const std::optional<Answer> mantissa = exponent ? connection.query(26, std::nullopt, DeviceConnection::kStandardTimeoutMs)
                                                    : std::nullopt;
    if (!exponent || !mantissa || mantissa->value == 0)
        return false;
    connection.storeNormExponent(int(exponent->value));
    connection.storeNormMantissa(mantissa->value);
    return true;
}

bool readControl(DeviceConnection &connection)
{
    const std::optional<uint32_t> control = connection.readControlWord(true, kHandshakeTimeoutMs);
    if (control)
        connection.bipolar = (*control & kControlUnipolar) == 0;
    return control.has_value();
}

// Takes the sleep bit into the library and clears it in the device.
bool adoptSleepBit(DeviceConnection &connection, uint32_t specialWord)
{
    connection.sleepFlag = (specialWord & kSpecialSleepBit) ? 1 : 0;
    if (!(specialWord & kSpecialSleepBit))
        return true;
    return connection.sendCommand(136, specialWord & ~kSpecialSleepBit);
}

bool activationHandshake(DeviceConnection &connection)
{
    if (!readControl(connection))
        return false;
    if (connection.model >= 2) {
        const std::optional<Answer> locked = connection.query(64, std::nullopt, DeviceConnection::kStandardTimeoutMs);
        if (!locked || locked->value != 1)
            return false;
    }
    if (connection.model >= 1) {
        const std::optional<Answer> options = connection.query(54, std::nullopt, DeviceConnection::kStandardTimeoutMs);
        if (!options)
            return false;
        connection.options = options->value;
        if (connection.sleepFlag == -1) {
            if (connection.options & kOptionSleepMode) {
                const std::optional<Answer> special = connection.query(137, std::nullopt, DeviceConnection::kStandardTimeoutMs);
                if (!special || !adoptSleepBit(connection, special->value))
                    return false;
            } else {
                connection.sleepFlag = 0;
            }
        }
    } else if (connection.sleepFlag == -1) {
        connection.sleepFlag = 0;
    }
    return readNorm(connection);
}

// Waits until the device shows itself, then takes its sleep bit; false on abort.
bool waitForDevice(DeviceConnection &connection)
{
    for (;;) {
        if (!connection.waitForByteOrAbort())
            return false;
        std::optional<uint32_t> special;
        std::optional<uint32_t> options;
        if (const auto answer = connection.query(137, std::nullopt, DeviceConnection::kStandardTimeoutMs))
            special = answer->value;
        if (!special) {
            if (const auto answer = connection.query(54, std::nullopt, DeviceConnection::kStandardTimeoutMs)) {
                options = answer->value;
                if (!(*options & kOptionSleepMode))
                    special = 0;
            }
        }
        if (!special && !options && connection.readControlWord(true, DeviceConnection::kStandardTimeoutMs)
            && connection.model <= 0)
            special = 0;
        if (special)
            return adoptSleepBit(connection, *special);
        connection.resetReadEvent();
    }
}

} // namespace

int Lifecycle::activate(int port, const ActivationOptions *options)
{
    if (!DeviceTable::validPort(port) || !options)
        return -1;
    ActivationOptions given{};
    std::memcpy(&given.size, &options->size, sizeof given.size);
    if (given.size < 8 || given.size > int32_t(sizeof(ActivationOptions)))
        return -1;
    std::memcpy(&given, options, size_t(given.size));
    const int flags = given.size >= 12 ? given.flags : 0;
    int baud = kDefaultBaud;
    if (flags & kFlagBaud) {
        if (given.size != 16)
            return -1;
        baud = given.baud;
    }
    if (baud <= 0)
        return -1;
    const std::string path = commap::devicePath(port);

    // The new locks are taken before the activation lock: a caller may activate from inside
    // another connection's command lock (QJreservedExec), so slot locks always come first.
    auto locks = std::make_shared<SlotLocks>();
    std::lock(locks->command, locks->buffer);
    const auto fail = [&locks] {
        locks->buffer.unlock();
        locks->command.unlock();
        return -1;
    };
    DeviceTable &table = DeviceTable::instance();
    std::unique_lock activation(table.activationLock());
    if (!table.isFree(port))
        return fail();
    std::shared_ptr<DeviceConnection> connection = DeviceConnection::create(locks, given.bufferValues);
    if (!connection || !connection->openPort(path, baud, flags & kFlagHardwareHandshake))
        return fail();
    if ((flags & kFlagHardwareHandshake)
        && !waitForClearToSend([&connection] { return connection->port().clearToSend(); },
                               std::chrono::milliseconds(5000), std::chrono::milliseconds(100)))
        return fail();
    if (!connection->startReceiving(flags & kFlagWaitForDevice))
        return fail();
    table.publishConnection(port, connection);
    activation.unlock();

    const bool ready = (!(flags & kFlagWaitForDevice) || waitForDevice(*connection))
                       && activationHandshake(*connection);
    if (!ready) {
        table.detach(port);
        close(*connection);
        return fail();
    }
    // Cleared before the locks go public so that no caller's own pause is overwritten.
    connection->setPause(false);
    table.publishLocks(port, locks);
    locks->buffer.unlock();
    locks->command.unlock();
    return 0;
}

int Lifecycle::abortActivation(int port)
{
    return DeviceTable::instance().abortActivation(port);
}

int Lifecycle::initialize(int port)
{
    DeviceGuard guard = DeviceTable::instance().lock(port, LockKind::Both, RequiredState::Idle);
    if (!guard)
        return -1;
    DeviceConnection &connection = guard.connection();
    const bool purged = connection.purgeReceiver();
    guard.bufferHandedOver();
    if (!purged)
        return -1;
    connection.model = -1;
    const bool controlRead = readControl(connection);
    if (connection.model >= 2)
        connection.query(64, std::nullopt, DeviceConnection::kStandardTimeoutMs);
    if (connection.model >= 1) {
        if (const auto options = connection.query(54, std::nullopt, DeviceConnection::kStandardTimeoutMs))
            connection.options = options->value;
    }
    const bool normRead = readNorm(connection);
    if (!controlRead || !normRead)
        return -1;
    connection.samplingFlags = -1;
    return 0;
}

int Lifecycle::release(int port)
{
    DeviceTable &table = DeviceTable::instance();
    DeviceGuard guard = table.lock(port, LockKind::Both, RequiredState::None);
    if (!guard)
        return 0;
    table.detach(port);
    DeviceConnection &connection = guard.connection();
    if (connection.state == DeviceConnection::AsyncPending) {
        // Finish the caller's pending write and drop the hold it kept on the command lock.
        connection.finishWrite(-1, std::chrono::milliseconds(DeviceConnection::kStandardTimeoutMs));
        connection.state = DeviceConnection::Idle;
        guard.locks()->command.unlock();
    }
    close(connection);
    return 0;
}

void Lifecycle::close(DeviceConnection &connection)
{
    if (connection.options & kOptionSleepMode) {
        if (const auto special = connection.query(137, std::nullopt, DeviceConnection::kStandardTimeoutMs)) {
            const uint32_t sleepBit = connection.sleepFlag > 0 ? kSpecialSleepBit : 0;
            connection.sendCommand(136, (special->value & ~kSpecialSleepBit) | sleepBit);
        }
    }
    if (connection.model >= 2) {
        sleepAtLeast(10);
        connection.sendCommand(63, 0);
        sleepAtLeast(10);
        connection.sendCommand(63, 0);
    }
    connection.stopReceiving();
}

} // namespace qjhpx
