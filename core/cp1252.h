// The 8-bit Windows code page 1252 of the settings files written by the Windows program.
// Every byte decodes to one character and back, so a file round-trips byte for byte: the
// five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stay the
// control characters of the same number.
#pragma once

#include <QByteArray>
#include <QString>

namespace cp1252 {

QString decode(const QByteArray &bytes);
// A character the code page cannot hold becomes '?'.
QByteArray encode(const QString &text);

} // namespace cp1252
