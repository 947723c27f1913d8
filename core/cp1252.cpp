// Bytes 0x00..0x7F and 0xA0..0xFF are the characters of the same number; 0x80..0x9F
// are the table below.
#include "cp1252.h"

#include <array>

namespace {

// Entry i is the character of byte 0x80 + i; the entries for the five undefined bytes hold their
// own numbers, so those bytes decode to the control character of the same number and encode back
// to the same byte.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

char encodeChar(char16_t c)
{
    // Here byte and character numbers coincide; characters 0x80..0x9F fall through to the table,
    // so U+0081 finds entry 1 and becomes byte 0x81 again.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < high.size(); ++i) {
        if (high[i] == c)
            return static_cast<char>(0x80 + i);
    }
    // A character that is neither in the ranges above nor in the table, such as any above 0xFF
    // that the table lacks, is lost.
    return '?';
}

} // namespace

namespace cp1252 {

QString decode(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char b : bytes) {
        // The cast keeps bytes of 0x80 and above positive where char is signed, so they index the
        // table correctly.
        const auto byte = static_cast<unsigned char>(b);
        text += QChar(byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte));
    }
    return text;
}

QByteArray encode(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes += encodeChar(c.unicode());
    return bytes;
}

} // namespace cp1252
