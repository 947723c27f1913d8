// ReserveOptions: one-character numbers at fixed positions of the option string.
#include "reserveoptions.h"

ReserveOptions::Options ReserveOptions::read(const QString &reserve)
{
    // angleIndex keeps the digit itself; every other option is true for any non-zero digit.
    return {.motor = digitAt(reserve, MotorPosition) != 0,
            .useCom2 = digitAt(reserve, UseCom2Position) != 0,
            .angleIndex = digitAt(reserve, AnglePosition),
            .useMotorPos = digitAt(reserve, MotorPosPosition) != 0,
            .hints = digitAt(reserve, HintsPosition) != 0,
            .autoExport = digitAt(reserve, AutoExportPosition) != 0};
}

int ReserveOptions::digitAt(const QString &reserve, int position)
{
    if (position < 1 || position > reserve.size())
        return 0;
    const QChar c = reserve.at(position - 1);
    // A character that is no digit, such as 'x', reads as 0.
    return c.isDigit() ? c.digitValue() : 0;
}

QString ReserveOptions::withDigit(const QString &reserve, int position, int digit)
{
    QString out = reserve;
    // A 5-character string becomes 30 characters with '0' added; a position beyond Length pads
    // further, up to that position.
    if (out.size() < std::max(Length, position))
        out = out.leftJustified(std::max(Length, position), u'0');
    // position must be at least 1; the digit is written as the character '0' + digit.
    out[position - 1] = QChar(u'0' + digit);
    return out;
}

QString ReserveOptions::withChecks(const QString &reserve, const Options &options)
{
    // Only these three positions are written; the angle, hints and export digits stay as in
    // `reserve`.
    QString out = withDigit(reserve, MotorPosition, options.motor ? 1 : 0);
    out = withDigit(out, UseCom2Position, options.useCom2 ? 1 : 0);
    return withDigit(out, MotorPosPosition, options.useMotorPos ? 1 : 0);
}
