// Exported C functions of the CAN settings that go beyond one register pattern: any
// setting by index, the 32-bit identifier split over index i (low half) and i | 0x80
// (high half), and the availability, which devices before model 3 do not have.
#include "qjhpx.h"

#include "commandpatterns.h"
#include "devicetable.h"

using qjhpx::CommandPatterns;
using qjhpx::DeviceGuard;
using qjhpx::lockCommand;

namespace {

constexpr int32_t kHighHalf = 0x80;
constexpr int kCanFlags = 127;

bool validSettingIndex(int32_t index)
{
    return index >= 0 && index <= 255 && (index & ~kHighHalf) != 0;
}

} // namespace

extern "C" {

int32_t HPXgetCanSetting(int32_t port, int32_t index)
{
    return int32_t(CommandPatterns::registerRead(port, 141, index));
}

int32_t HPXsetCanSetting(int32_t port, int32_t index, int32_t value)
{
    if (!validSettingIndex(index))
        return -1;
    return CommandPatterns::registerWrite(port, 140, value, {}, index);
}

int32_t HPXsetCanID(int32_t port, int32_t index, int32_t identifier)
{
    // Both halves under one hold of the port, so no other caller writes in between.
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    const int32_t low = HPXsetCanSetting(port, index & ~kHighHalf, int32_t(uint32_t(identifier) & 0xFFFF));
    if (low < 0)
        return low;
    return HPXsetCanSetting(port, index | kHighHalf, int32_t(uint32_t(identifier) >> 16));
}

int32_t HPXgetCanID(int32_t port, int32_t index)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    const int32_t low = HPXgetCanSetting(port, index & ~kHighHalf);
    if (low < 0)
        return low;
    const int32_t high = HPXgetCanSetting(port, index | kHighHalf);
    if (high < 0)
        return high;
    return int32_t((uint32_t(high) & 0xFFFF) << 16 | (uint32_t(low) & 0xFFFF));
}

int32_t HPXisCanAvailable(int32_t port)
{
    const DeviceGuard guard = lockCommand(port);
    if (!guard)
        return -1;
    if (guard.connection().model < 3)
        return 0;
    return int32_t(CommandPatterns::fieldRead(port, 141, {.shift = 0, .mask = 1}, kCanFlags));
}

} // extern "C"
