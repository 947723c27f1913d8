// Small pure text routines shared by the exports, the instrument and motor readers and
// the captions: default file names, number-text cleaning, hexadecimal conversion, padding.
#pragma once

#include <QString>
#include <QtGlobal>

// Replaces "/", "\", "%", ".", "*", "?", '"', ":", "#", "!" and the blank by "_".
QString MakeValidFileName(const QString &text);

// Drops the zeros after a leading "-" or "0" ("-00045.5" -> "-45.5"); texts of 5
// characters or fewer, or with zeros in all of positions 3..6, stay unchanged. The part
// after the first character is cut to 12 characters.
void StripZerosAfterSign(QString &text);

// Drops up to five leading zeros ("007.25" -> "7.25", "00" -> ""); applies only to texts
// of at least 2 characters that start with "0". The result is cut to 12 characters.
void StripLeadingZeros(QString &text);

// Reads hexadecimal text into a 32-bit value, most significant digit first. Only "0".."9"
// and upper-case "A".."F" are digits; any other character counts as 0; empty gives 0.
// Texts longer than 8 characters keep their last 8 digits (the value wraps modulo 2^32).
qint32 HexToInt(const QString &text);

struct WordBytes {
    quint8 low = 0;
    quint8 high = 0;
};

// Splits a 16-bit value into its low and high byte.
WordBytes WordToBytes(quint16 value);

// "[" + text + "]": the unit suffix of labels and axis titles.
QString InBrackets(const QString &text);

// Where `text` begins and ends without the blanks around it: [first, last), empty when the
// text is blank. Only the blank counts: a control byte or a tab at the edge stays.
struct BlankBounds {
    qsizetype first = 0;
    qsizetype last = 0;
};
BlankBounds BlanksTrimmed(QStringView text);

// Prepends 1, 2 or 3 blanks when the text is exactly that much shorter than `width`;
// otherwise returns it unchanged.
QString PadLeft(const QString &text, int width);
