// Pure text routines: file names, zero stripping of number texts, hexadecimal digits.
#include "texthelpers.h"

namespace {

// The characters a default file name must not contain, in the order they are replaced.
constexpr char16_t fileNameUnsafe[] = u"/\\%.*?\":#! ";

// The longest tail kept by the zero-stripping routines.
constexpr int strippedTail = 12;

// `position` counts from 1; a position past the end reads as no zero, so a run of zeros stops at
// the text's end.
bool isZeroAt(const QString &text, int position)
{
    return position <= text.size() && text.at(position - 1) == u'0';
}

int hexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return 0;
}

} // namespace

QString MakeValidFileName(const QString &text)
{
    QString result = text;
    // The array's terminating null is also iterated and is skipped here.
    for (char16_t c : fileNameUnsafe) {
        if (c != 0)
            result.replace(QChar(c), u'_');
    }
    return result;
}

void StripZerosAfterSign(QString &text)
{
    if (text.size() <= 5 || (text.at(0) != u'-' && text.at(0) != u'0') || text.at(1) != u'0')
        return;
    // This looks for the first non-zero among 1-based positions 3 to 6; for "-00045.5", position 5
    // holds '4', so the text becomes "-" + "45.5".
    for (int position = 3; position <= 6; ++position) {
        if (text.at(position - 1) != u'0') {
            text = text.left(1) + text.mid(position - 1, strippedTail);
            return;
        }
    }
}

void StripLeadingZeros(QString &text)
{
    if (text.size() < 2 || text.at(0) != u'0')
        return;
    // `start` is the 1-based position of the first kept character; for "007.25" it stops at 3,
    // keeping "7.25", and for "00" it passes the end, leaving "".
    int start = 2;
    while (start < 7 && isZeroAt(text, start))
        ++start;
    text = text.mid(start - 1, strippedTail);
}

BlankBounds BlanksTrimmed(QStringView text)
{
    BlankBounds bounds{0, text.size()};
    // On an all-blank text `first` reaches `last`, so the second loop does nothing and the range
    // is empty.
    while (bounds.first < bounds.last && text.at(bounds.first) == u' ')
        ++bounds.first;
    while (bounds.last > bounds.first && text.at(bounds.last - 1) == u' ')
        --bounds.last;
    return bounds;
}

qint32 HexToInt(const QString &text)
{
    quint32 value = 0;
    for (QChar c : text)
        value = (value << 4) | quint32(hexDigitValue(c));
    return qint32(value);
}

WordBytes WordToBytes(quint16 value)
{
    // The hex text is padded to four upper-case digits, as HexToInt reads only "A".."F"; 4660
    // gives "1234", so low is 0x34 = 52 and high is 0x12 = 18.
    const QString hex = QStringLiteral("%1").arg(value, 4, 16, QChar(u'0')).toUpper();
    return {.low = quint8(HexToInt(hex.mid(2, 2))), .high = quint8(HexToInt(hex.left(2)))};
}

QString InBrackets(const QString &text)
{
    return u'[' + text + u']';
}

QString PadLeft(const QString &text, int width)
{
    // With width 6, "abc" becomes "   abc", while "ab" (4 short) stays unchanged.
    const qsizetype missing = width - text.size();
    if (missing >= 1 && missing <= 3)
        return QString(missing, u' ') + text;
    return text;
}
