// Exported C functions of identification and device state that go beyond one register
// pattern: mode lock, unlock code, serial number, command availability and user text.
// Unlock codes from the caller are sent as given and kept nowhere.
#include "qjhpx.h"

#include "commandpatterns.h"
#include "devicetable.h"

#include <algorithm>
#include <cstring>

using qjhpx::Answer;
using qjhpx::CommandPatterns;
using qjhpx::DeviceConnection;
using qjhpx::DeviceGuard;
using qjhpx::lockCommand;

namespace {

// Length of the serial number; the caller's buffer needs one more byte for the terminator.
constexpr int kSerialBytes = 8;
constexpr int kSerialByteGapMs = 10;
constexpr int kUserTextLength = 256;
// The answer value of command 147 that counts as available.
constexpr uint8_t kCommandKnown = 0xA0;


} // namespace

extern "C" {

int32_t QJsendID(int32_t port, const uint8_t *code)
{
    if (!code)
        return -1;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    // Sends the caller's code bytes as the parameters of command 25.
    return guard.connection().sendRawCommand(25, code, 0) ? 0 : -1;
}

int32_t QJsetModeLock(int32_t port, int32_t flag, const uint8_t *code)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    // Model 3 and later take the code with command 146. Older models set bit 7 of a field when
    // flag is nonzero, or send the code through QJsendID when it is zero.
    if (guard.connection().model >= 3) {
        if (!code)
            return -1;
        return guard.connection().sendRawCommand(146, code, 0) ? 0 : -1;
    }
    if (flag != 0)
        return CommandPatterns::fieldWrite(port, 39, 38, {.shift = 7, .mask = 1}, 1);
    return QJsendID(port, code);
}

int32_t HPXgetSerialNo(int32_t port, char *buffer)
{
    if (!buffer)
        return -1;
    // Emptied first, so every failure after this leaves an empty string.
    buffer[0] = '\0';
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    const std::optional<Answer> answer =
        guard.connection().query(31, std::nullopt, DeviceConnection::kStandardTimeoutMs);
    if (!answer)
        return -1;
    // Copies the first eight answer bytes, whatever the answer's length.
    std::memcpy(buffer, answer->bytes.data(), kSerialBytes);
    buffer[kSerialBytes] = '\0';
    return 0;
}

int32_t QJwriteSerialNo(int32_t port, const uint8_t *serial)
{
    if (!serial)
        return -1;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    // Each serial byte goes out as its own write, 10 ms after the previous one.
    return guard.connection().sendRawCommand(30, serial, kSerialByteGapMs) ? 0 : -1;
}

int32_t HPXisCommandAvailable(int32_t port, int32_t codeA, int32_t codeB)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard || codeA < 0 || codeA > 255 || codeB < 0 || codeB > 255)
        return -1;
    // The larger code is the high byte, so argument order does not matter: codes 3 and 200 give
    // 200 << 8 | 3 = 51203.
    const uint32_t param = uint32_t(std::max(codeA, codeB)) << 8 | uint32_t(std::min(codeA, codeB));
    const std::optional<Answer> answer =
        guard.connection().query(147, param, DeviceConnection::kStandardTimeoutMs);
    if (!answer)
        return -1;
    return answer->value == kCommandKnown ? 1 : 0;
}

int32_t HPXsetUserTextChar(int32_t port, int32_t position, uint8_t character)
{
    if (position < 0 || position >= kUserTextLength)
        return -1;
    // The position sits in the high byte above the character: position 5 with 'A' (65) gives 1345.
    return CommandPatterns::registerWrite(port, 152, int64_t(position) << 8 | character);
}

int32_t HPXsetUserText(int32_t port, const char *text)
{
    // At most 256 characters are sent; a null text sends only the end mark.
    const int length = text ? int(strnlen(text, kUserTextLength)) : 0;
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    // The end mark first, then the characters from the last to the first.
    int32_t result = HPXsetUserTextChar(port, 0, 0);
    // Position 0 keeps the end mark until the last step writes the first character there. The
    // first failure ends the loop and is returned.
    for (int position = length - 1; position >= 0 && result == 0; --position)
        result = HPXsetUserTextChar(port, position, uint8_t(text[position]));
    return result;
}

} // extern "C"
