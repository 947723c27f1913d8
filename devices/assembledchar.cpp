// Line-assembly mapping per channel and device code.
#include "assembledchar.h"

#include <algorithm>
#include <initializer_list>

namespace assembly {
namespace {

bool among(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Codes whose blanks are dropped (the others turn blanks into '0').
bool dropsBlank(int channel, int code)
{
    return channel == 1 ? among(code, {32, 36, 51, 66, 73, 75, 76, 78, 84, 85})
                        : among(code, {36, 66, 73});
}

// ',' of these codes separates two values; it becomes '#'.
bool commaSeparatesValues(int code)
{
    return among(code, {21, 36, 55, 69, 71});
}

std::optional<QChar> comma(int channel, int code, QChar ds)
{
    if (commaSeparatesValues(code))
        return QLatin1Char('#');
    if (channel == 1 && code == 85)
        return std::nullopt;
    return ds;
}

} // namespace

std::optional<QChar> assembledChar(int channel, int code, char received, QChar ds)
{
    const auto c = static_cast<unsigned char>(received);
    if (c < ' ')
        return std::nullopt;
    switch (c) {
    case ' ':
        return dropsBlank(channel, code) ? std::nullopt : std::optional<QChar>(QLatin1Char('0'));
    case '!':
        return channel == 2 || code == 21 ? std::optional<QChar>(QLatin1Char('!')) : std::nullopt;
    case '&':
        return std::nullopt;
    case ',':
        return comma(channel, code, ds);
    case '.':
        return ds;
    case '?':
        return channel == 1 ? std::optional<QChar>(QLatin1Char('?')) : std::nullopt;
    case '@':
        return channel == 1 ? comma(channel, code, ds) : std::nullopt;
    case 'a':
        return channel == 1 && code == 74 ? std::optional<QChar>(QLatin1Char('#')) : std::nullopt;
    default:
        break;
    }
    if (c < ':')   // '"' .. '+', '-', '/', digits
        return QLatin1Char(received);
    return std::nullopt;
}

bool isEmergencyMark(int channel, int code, char received)
{
    return channel == 1 && code == 21 && received == '!';
}

} // namespace assembly
