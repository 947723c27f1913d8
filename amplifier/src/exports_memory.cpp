// Exported C functions of the device's 1024-byte memory: word reads (56, four data bytes
// and a status byte), byte writes (57, with a check flag), the memory wait (58), and the
// block copy and check, which wait the memory wait before every access and try each
// access up to three times while the device gives no answer of a known form.
#include "qjhpx.h"

#include "checks.h"
#include "devicetable.h"

#include <algorithm>
#include <array>
#include <cstring>

using qjhpx::Answer;
using qjhpx::DeviceConnection;
using qjhpx::DeviceGuard;
using qjhpx::lockCommand;

namespace {

constexpr int kMemorySize = 1024;
constexpr int kTries = 3;
constexpr int kRetryPauseMs = 250;
constexpr uint8_t kNoAnswer = 255;
constexpr uint8_t kUnknownAnswer = 16;

bool validAddress(int64_t address)
{
    return address >= 0 && address < kMemorySize;
}

// The status the caller sees, and whether it says success.
struct MemoryStatus {
    uint8_t reported = kNoAnswer;
    bool ok = false;
};

MemoryStatus statusOf(uint8_t s)
{
    if ((s & 0xF0) == 0xA0)
        return {.reported = uint8_t(s & 0x1F), .ok = true};
    if ((s & 0xF0) == 0x50)
        return {.reported = uint8_t(s & 0x1F), .ok = false};
    return {.reported = kUnknownAnswer, .ok = false};
}

// The memory wait in milliseconds (at most 1000), or -1 after three failed reads.
int memoryWaitMs(int32_t port)
{
    for (int attempt = 0; attempt < kTries; ++attempt) {
        qjhpx::sleepAtLeast(attempt == 0 ? 0 : kRetryPauseMs);
        const double seconds = HPXgetMemoryWait(port);
        if (seconds >= 0)
            return int(qjhpx::roundHalfAway(std::min(seconds, 1.0) * 1000).value_or(1000));
    }
    return -1;
}

// Up to three tries of `access` (result, status out), the first after the memory wait,
// the others after 250 ms; a device answer of a known form ends the tries.
template<typename Access>
int32_t withRetries(int waitMs, uint8_t &status, Access &&access)
{
    int32_t result = -1;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        qjhpx::sleepAtLeast(attempt == 0 ? waitMs : kRetryPauseMs);
        result = access(&status);
        if (status != kNoAnswer && status != kUnknownAnswer)
            break;
    }
    return result;
}

int32_t readWordRetry(int32_t port, int waitMs, int address, uint8_t *word, uint8_t &status)
{
    return withRetries(waitMs, status, [&](uint8_t *s) { return HPXreadMemory(port, address, word, s); });
}

int32_t writeByteRetry(int32_t port, int waitMs, int address, bool check, uint8_t byte, uint8_t &status)
{
    return withRetries(waitMs, status,
                       [&](uint8_t *s) { return HPXwriteMemory(port, address, check ? 1 : 0, byte, s); });
}

// Writes `count` bytes; the byte past the end of the memory fails and ends the copy.
int32_t copyOut(int32_t port, int waitMs, int64_t count, int32_t address, const uint8_t *buffer)
{
    for (int64_t i = 0; i < count; ++i) {
        uint8_t status = kNoAnswer;
        if (writeByteRetry(port, waitMs, int(address + i), false, buffer[i], status) != 0)
            return i == 0 ? -1 : int32_t(i);
    }
    return int32_t(count);
}

int32_t copyIn(int32_t port, int waitMs, int32_t count, int32_t address, uint8_t *buffer)
{
    std::array<uint8_t, 4> word{};
    uint8_t status = kNoAnswer;
    int32_t copied = 0;
    if (address % 4 != 0) {
        // The word the address lies in, from the address's byte on.
        if (readWordRetry(port, waitMs, address & ~3, word.data(), status) != 0)
            return -1;
        const int from = address & 3;
        copied = std::min(count, 4 - from);
        std::memcpy(buffer, word.data() + from, size_t(copied));
    }
    while (count - copied >= 4) {
        if (readWordRetry(port, waitMs, address + copied, buffer + copied, status) != 0)
            return copied;
        copied += 4;
    }
    if (count > copied && readWordRetry(port, waitMs, address + copied, word.data(), status) == 0) {
        std::memcpy(buffer + copied, word.data(), size_t(count - copied));
        copied = count;
    }
    return copied;
}


} // namespace

extern "C" {

int32_t HPXreadMemory(int32_t port, int32_t address, uint8_t *buffer, uint8_t *status)
{
    if (status)
        *status = kNoAnswer;
    if (!validAddress(address) || address % 4 != 0 || !buffer)
        return -1;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    const std::optional<Answer> answer =
        guard.connection().query(56, uint32_t(address / 4), DeviceConnection::kStandardTimeoutMs);
    if (!answer)
        return -1;
    const MemoryStatus memory = statusOf(answer->bytes[4]);
    if (status)
        *status = memory.reported;
    if (!memory.ok)
        return -1;
    std::memcpy(buffer, answer->bytes.data(), 4);
    return 0;
}

int32_t HPXwriteMemory(int32_t port, int32_t address, int32_t check, uint8_t byte, uint8_t *status)
{
    if (status)
        *status = kNoAnswer;
    if (!validAddress(address))
        return -1;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    const uint32_t high = uint32_t(address) >> 8 | (check ? 0x80u : 0u);
    const uint32_t param = high << 16 | (uint32_t(address) & 0xFF) << 8 | byte;
    const std::optional<Answer> answer =
        guard.connection().query(57, param, DeviceConnection::kStandardTimeoutMs);
    if (!answer)
        return -1;
    const MemoryStatus memory = statusOf(uint8_t(answer->value));
    if (status)
        *status = memory.reported;
    return memory.ok ? 0 : -1;
}

int32_t HPXcopyMemory(int32_t port, int32_t count, int32_t address, uint8_t *buffer)
{
    // An address outside the memory or a missing buffer would read or write the wrong
    // bytes; both are refused before anything is sent.
    if (!validAddress(address) || (count != 0 && !buffer))
        return -1;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    if (count == 0)
        return 0;
    const int waitMs = memoryWaitMs(port);
    if (waitMs < 0)
        return -1;
    if (count < 0)
        return copyOut(port, waitMs, -int64_t(count), address, buffer);
    return copyIn(port, waitMs, count, address, buffer);
}

int32_t HPXcheckMemory(int32_t port, int32_t length, int32_t address, uint8_t *buffer)
{
    const int64_t size = length < 0 ? -int64_t(length) : int64_t(length);
    if (!validAddress(address) || address + size > kMemorySize || !buffer)
        return -1;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    if (length == 0)
        return 0;
    const int waitMs = memoryWaitMs(port);
    if (waitMs < 0)
        return -1;
    if (length < 0) {
        for (int64_t i = 0; i < size; ++i) {
            uint8_t status = kNoAnswer;
            writeByteRetry(port, waitMs, address + int(i), true, buffer[i], status);
            buffer[i] = status;
        }
        return int32_t(size);
    }
    std::array<uint8_t, 4> word{};
    for (int wordAddress = address & ~3; wordAddress < address + size; wordAddress += 4) {
        uint8_t status = kNoAnswer;
        readWordRetry(port, waitMs, wordAddress, word.data(), status);
        for (int at = std::max(wordAddress, address); at < std::min<int64_t>(wordAddress + 4, address + size); ++at)
            buffer[at - address] = status;
    }
    return int32_t(size);
}

} // extern "C"
