// The fixed-size ring of received values of one connection. Not thread-safe: its owner
// guards it with the connection's buffer lock. When full, a new value drops the oldest.
#pragma once

#include <cstdint>
#include <memory>

namespace qjhpx {

// One received value as it came off the line.
struct ValueEntry {
    uint32_t raw = 0;   // 24/16-bit value in the low bits, or the bits of a float (text frames)
    uint8_t status = 0; // status byte of the frame, 0 when the frame has none
    uint8_t kind = 0;   // 0x2C (24-bit), 0xA5 (16-bit), '+' or '-' (text)
};

class ValueRing
{
public:
    static constexpr uint32_t kMaxCapacity = (1u << 29) - 1;

    // Capacity for a requested number of values: clamped to 1..kMaxCapacity.
    static uint32_t clampCapacity(int64_t requested);

    // Allocates `capacity` entries (clamped) once; nullptr when memory is short.
    static std::unique_ptr<ValueRing> create(int64_t requested);

    uint32_t capacity() const { return m_capacity; }
    uint32_t count() const { return m_count; }

    // Appends, dropping the oldest entry when full.
    void push(const ValueEntry &entry);
    // Removes and returns the oldest entry; the ring must not be empty.
    ValueEntry pop();
    // Drops every entry; returns how many were held.
    uint32_t discardAll();

private:
    ValueRing(std::unique_ptr<ValueEntry[]> entries, uint32_t capacity);

    std::unique_ptr<ValueEntry[]> m_entries;
    uint32_t m_capacity;
    uint32_t m_writeIndex = 0;
    uint32_t m_readIndex = 0;
    uint32_t m_count = 0;
};

} // namespace qjhpx
