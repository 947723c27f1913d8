// Line-assembly mapping per channel; what a code does differently its device row says.
#include "assembledchar.h"

#include "devicefacts.h"

namespace assembly {
namespace {

// Channel 1 reads blankDropped1; any other channel number reads blankDropped2.
bool dropsBlank(int channel, const DeviceFacts &device)
{
    return channel == 1 ? device.blankDropped1 : device.blankDropped2;
}

// commaSplits wins over the channel and turns ',' into '#' on either channel; otherwise channel 1
// may drop it, else it becomes the decimal separator.
std::optional<QChar> comma(int channel, const DeviceFacts &device, QChar ds)
{
    if (device.commaSplits)
        return QLatin1Char('#');
    if (channel == 1 && device.commaDropped1)
        return std::nullopt;
    return ds;
}

} // namespace

std::optional<QChar> assembledChar(int channel, int code, char received, QChar ds)
{
    // Unsigned, so bytes from 0x80 up count as large, match no case and are dropped at the end.
    const auto c = static_cast<unsigned char>(received);
    if (c < ' ')
        return std::nullopt;
    const DeviceFacts &device = DeviceFacts::of(code);
    switch (c) {
    case ' ':
        // A blank that is kept becomes '0', so " 12" assembles as "012".
        return dropsBlank(channel, device) ? std::nullopt : std::optional<QChar>(QLatin1Char('0'));
    case '!':
        // '!' always survives on channel 2; on channel 1 it survives only when the code marks the
        // emergency switch.
        return channel == 2 || device.emergencyMark1 ? std::optional<QChar>(QLatin1Char('!')) : std::nullopt;
    case '&':
        return std::nullopt;
    case ',':
        return comma(channel, device, ds);
    case '.':
        return ds;
    case '?':
        return channel == 1 ? std::optional<QChar>(QLatin1Char('?')) : std::nullopt;
    case '@':
        // On channel 1 '@' is handled exactly like ','.
        return channel == 1 ? comma(channel, device, ds) : std::nullopt;
    case 'a':
        return channel == 1 && device.letterASplits1 ? std::optional<QChar>(QLatin1Char('#')) : std::nullopt;
    default:
        break;
    }
    if (c < ':')   // '"' .. '+', '-', '/', digits
        return QLatin1Char(received);
    return std::nullopt;
}

bool isEmergencyMark(int channel, int code, char received)
{
    return channel == 1 && received == '!' && DeviceFacts::of(code).emergencyMark1;
}

} // namespace assembly
