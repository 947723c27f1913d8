// Connection slots and the locking rule. The table lock is held only to read or change one
// slot, never while waiting for anything else.
#include "devicetable.h"

#include "lifecycle.h"

#include <utility>

namespace qjhpx {

// Takes no lock itself. It records which already held lock it releases: Command marks the command
// lock, Buffer the buffer lock, Both marks both.
DeviceGuard::DeviceGuard(std::shared_ptr<SlotLocks> locks,
                         std::shared_ptr<DeviceConnection> connection, LockKind kind)
    : m_locks(std::move(locks)), m_connection(std::move(connection)),
      m_holdsCommand(kind != LockKind::Buffer), m_holdsBuffer(kind != LockKind::Command)
{
}

DeviceGuard::DeviceGuard(DeviceGuard &&other) noexcept
    : m_locks(std::move(other.m_locks)), m_connection(std::move(other.m_connection)),
      m_holdsCommand(other.m_holdsCommand), m_holdsBuffer(other.m_holdsBuffer)
{
    // Only the new guard releases the locks.
    other.m_holdsCommand = false;
    other.m_holdsBuffer = false;
}

DeviceGuard::~DeviceGuard()
{
    // An empty guard releases nothing. bufferHandedOver and keepCommandLock clear a flag so that
    // lock stays taken.
    if (m_holdsBuffer)
        m_locks->buffer.unlock();
    if (m_holdsCommand)
        m_locks->command.unlock();
}

DeviceTable &DeviceTable::instance()
{
    static DeviceTable table;
    return table;
}

DeviceGuard DeviceTable::lock(int port, LockKind kind, RequiredState state)
{
    if (!validPort(port))
        return {};
    // The copy keeps the locks alive if the slot is emptied while this thread blocks below, where
    // the table lock is no longer held.
    std::shared_ptr<SlotLocks> locks;
    {
        std::lock_guard table(m_tableLock);
        locks = m_slots[port].locks;
    }
    if (!locks)
        return {};
    switch (kind) {
    case LockKind::Command:
        locks->command.lock();
        break;
    case LockKind::Buffer:
        locks->buffer.lock();
        break;
    case LockKind::Both:
        // std::lock takes both without deadlock, whatever order other holders use.
        std::lock(locks->command, locks->buffer);
        break;
    }
    std::shared_ptr<DeviceConnection> connection;
    {
        std::lock_guard table(m_tableLock);
        // Only the same locks object proves that the connection belongs to the locks just taken.
        if (m_slots[port].locks == locks)
            connection = m_slots[port].connection;
    }
    // RequiredState values equal DeviceConnection::State values, and None accepts any state.
    if (connection && state != RequiredState::None && connection->state.load() != int(state))
        connection.reset();
    if (!connection) {
        // Its destructor unlocks exactly what the switch took.
        const DeviceGuard undo(std::move(locks), nullptr, kind); // releases what was taken
        return {};
    }
    return DeviceGuard(std::move(locks), std::move(connection), kind);
}

bool DeviceTable::isFree(int port)
{
    std::lock_guard table(m_tableLock);
    // The slot is indexed without validPort, so callers pass a checked port.
    return !m_slots[port].locks && !m_slots[port].connection;
}

void DeviceTable::publishConnection(int port, std::shared_ptr<DeviceConnection> connection)
{
    std::lock_guard table(m_tableLock);
    m_slots[port].connection = std::move(connection);
}

void DeviceTable::publishLocks(int port, std::shared_ptr<SlotLocks> locks)
{
    std::lock_guard table(m_tableLock);
    m_slots[port].locks = std::move(locks);
}

std::shared_ptr<DeviceConnection> DeviceTable::detach(int port)
{
    std::lock_guard table(m_tableLock);
    m_slots[port].locks.reset();
    // Emptying the slot and taking its connection happen under one hold of the table lock.
    return std::exchange(m_slots[port].connection, nullptr);
}

int DeviceTable::abortActivation(int port)
{
    if (!validPort(port))
        return -1;
    std::lock_guard table(m_tableLock);
    const std::shared_ptr<DeviceConnection> &connection = m_slots[port].connection;
    // Returns 0 only when a connection exists and its abort set the event.
    return connection && connection->abort() ? 0 : -1;
}

DeviceTable::~DeviceTable()
{
    // Library unload: close what callers left open, without taking their locks.
    for (int port = 0; port < kSlots; ++port) {
        // When the static instance is destroyed, each slot still holding a connection is emptied
        // and closed.
        if (std::shared_ptr<DeviceConnection> connection = detach(port))
            Lifecycle::close(*connection);
    }
}

} // namespace qjhpx
