// The control bytes (0x00-0x1F and DEL) and replies that carry one inside their number: the
// table the tests of every line-assembly path run through.
#pragma once

#include <QByteArray>
#include <QList>

namespace controlbytes {

// Every control byte but those of `except` (a line's terminator ends the line wherever it
// stands, so inside a number it makes two lines).
inline QList<char> all(const QByteArray &except = {})
{
    QList<char> bytes;
    for (int byte = 0; byte < 0x20; ++byte)
        if (!except.contains(char(byte)))
            bytes.append(char(byte));
    bytes.append(char(0x7F));
    return bytes;
}

// `text` with `byte` after its first `place` characters.
inline QByteArray inside(const QByteArray &text, int place, char byte)
{
    return text.left(place) + byte + text.mid(place);
}

} // namespace controlbytes
