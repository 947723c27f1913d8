// Ring of received values: fixed capacity, newest values kept.
#include "valuering.h"

#include <new>

namespace qjhpx {

uint32_t ValueRing::clampCapacity(int64_t requested)
{
    // Zero or negative requests still get one slot, so m_capacity is never zero and the modulo
    // steps in push, pop and discardAll always have a divisor.
    if (requested < 1)
        return 1;
    if (requested > kMaxCapacity)
        return kMaxCapacity;
    return static_cast<uint32_t>(requested);
}

std::unique_ptr<ValueRing> ValueRing::create(int64_t requested)
{
    const uint32_t capacity = clampCapacity(requested);
    // Default-initialised so that a large ring costs address space only until it fills.
    std::unique_ptr<ValueEntry[]> entries(new (std::nothrow) ValueEntry[capacity]);
    // Both allocations use nothrow, so a shortage comes back as nullptr instead of an exception;
    // if only the ring object fails, the entries are freed when their unique_ptr goes out of
    // scope.
    if (!entries)
        return nullptr;
    return std::unique_ptr<ValueRing>(new (std::nothrow) ValueRing(std::move(entries), capacity));
}

ValueRing::ValueRing(std::unique_ptr<ValueEntry[]> entries, uint32_t capacity)
    : m_entries(std::move(entries)), m_capacity(capacity)
{
}

void ValueRing::push(const ValueEntry &entry)
{
    // When full, read and write index coincide, so advancing m_readIndex drops the oldest entry
    // and the write below overwrites its slot.
    if (m_count == m_capacity) {
        m_readIndex = (m_readIndex + 1) % m_capacity;
        --m_count;
    }
    m_entries[m_writeIndex] = entry;
    m_writeIndex = (m_writeIndex + 1) % m_capacity;
    ++m_count;
}

ValueEntry ValueRing::pop()
{
    const ValueEntry entry = m_entries[m_readIndex];
    m_readIndex = (m_readIndex + 1) % m_capacity;
    --m_count;
    return entry;
}

uint32_t ValueRing::discardAll()
{
    const uint32_t dropped = m_count;
    // Moving the read index past all held entries leaves it equal to m_writeIndex, which keeps
    // both in step for the next push.
    m_readIndex = (m_readIndex + m_count) % m_capacity;
    m_count = 0;
    return dropped;
}

} // namespace qjhpx
