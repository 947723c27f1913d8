// The 1024 connection slots (index = COM port number) with the global activation and
// table locks, and the locking rule every export that takes a port goes through.
//
// Slot states: free -> activating (connection set, locks empty) -> active (locks set)
// -> free again on release or failed activation. A caller locks the slot's locks, then
// checks under the table lock that the same locks are still in the slot (generation
// check): the locks of a released connection never serialise a newer one.
#pragma once

#include "deviceconnection.h"
#include "slotlocks.h"

#include <array>
#include <memory>
#include <mutex>

namespace qjhpx {

enum class LockKind { Command, Buffer, Both };
enum class RequiredState { None = 0, Idle = 1, AsyncPending = 2 };

// Holds a port's lock(s) while alive and keeps its connection record alive.
class DeviceGuard
{
public:
    DeviceGuard() = default;
    DeviceGuard(std::shared_ptr<SlotLocks> locks, std::shared_ptr<DeviceConnection> connection,
                LockKind kind);
    ~DeviceGuard();
    DeviceGuard(DeviceGuard &&other) noexcept;
    DeviceGuard &operator=(DeviceGuard &&) = delete;

    explicit operator bool() const { return m_connection != nullptr; }
    DeviceConnection &connection() const { return *m_connection; }
    const std::shared_ptr<DeviceConnection> &connectionPtr() const { return m_connection; }
    const std::shared_ptr<SlotLocks> &locks() const { return m_locks; }
    // The buffer lock was handed to the receive thread (purge): not released again here.
    void bufferHandedOver() { m_holdsBuffer = false; }
    // The command lock stays held after this guard ends (pending asynchronous write).
    void keepCommandLock() { m_holdsCommand = false; }

private:
    std::shared_ptr<SlotLocks> m_locks;
    std::shared_ptr<DeviceConnection> m_connection;
    bool m_holdsCommand = false;
    bool m_holdsBuffer = false;
};

class DeviceTable
{
public:
    static constexpr int kSlots = 1024;

    static DeviceTable &instance();
    static bool validPort(int port) { return port >= 0 && port < kSlots; }

    // Locks `port` as asked; an empty guard when the port is invalid, not active, was
    // released meanwhile, or is not in `state`.
    DeviceGuard lock(int port, LockKind kind, RequiredState state);

    // Serialises activations from the free check to the publication of the record.
    std::mutex &activationLock() { return m_activationLock; }
    // True when the slot holds neither a connection nor locks.
    bool isFree(int port);
    void publishConnection(int port, std::shared_ptr<DeviceConnection> connection);
    void publishLocks(int port, std::shared_ptr<SlotLocks> locks);
    // Empties the slot (connection and locks); returns the connection that was in it.
    std::shared_ptr<DeviceConnection> detach(int port);
    // Sets the abort event of the slot's connection: 0 done, -1 none to set.
    int abortActivation(int port);

    ~DeviceTable();

private:
    DeviceTable() = default;

    struct Slot {
        std::shared_ptr<SlotLocks> locks;
        std::shared_ptr<DeviceConnection> connection;
    };

    std::mutex m_activationLock;
    std::mutex m_tableLock;
    std::array<Slot, kSlots> m_slots;
};

// The command lock of an idle device: what an export takes to talk to the device.
inline DeviceGuard lockCommand(int port)
{
    return DeviceTable::instance().lock(port, LockKind::Command, RequiredState::Idle);
}

} // namespace qjhpx
