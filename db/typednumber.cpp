// Typed numbers and the message that refuses one.
#include "typednumber.h"

#include "globals.h"
#include "messages.h"
#include "userdialogs.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// A number typed in the locale's form ("12,5" in German) or in the C form ("12.5"); the
// locale refuses what lies beyond a double's range, rounded to infinity or to 0.
std::optional<double> parsed(const QString &text)
{
    bool ok = false;
    double number = QLocale().toDouble(text, &ok);
    if (!ok)
        number = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Numbers in a message, as the locale writes them without group separators.
QLocale plainLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

std::optional<double> typedNumber(const QString &text, const NumberRange &range)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const std::optional<double> number = parsed(trimmed);
    if (!number)
        return std::nullopt;
    if (range.whole) {
        if (*number != std::trunc(*number) || *number < double(range.lowest) || *number > double(range.highest))
            return std::nullopt;
        return number;
    }
    // Below the smallest normal double a number keeps only some of its digits.
    if (*number != 0.0 && std::fabs(*number) < std::numeric_limits<double>::min())
        return std::nullopt;
    return number;
}

QString refusedNumberText(const QString &field, const QString &text, const NumberRange &range)
{
    const QLocale locale = plainLocale();
    if (range.whole)
        return msgText(Msg::TypedWholeNumberRefused)
            .arg(field, text, locale.toString(range.lowest), locale.toString(range.highest));
    return msgText(Msg::TypedNumberRefused)
        .arg(field, text, locale.toString(std::numeric_limits<double>::min(), 'g', 6),
             locale.toString(std::numeric_limits<double>::max(), 'g', 6));
}

void tellRefusal(const QString &message)
{
    if (!globals::isSet(globals::AppClosing))
        showWarning(message);
}

std::optional<double> typedNumberOrTell(const QString &field, const QString &text, const NumberRange &range)
{
    const std::optional<double> number = typedNumber(text, range);
    if (!number)
        tellRefusal(refusedNumberText(field, text, range));
    return number;
}

std::optional<int> typedWholeNumberOrTell(const QString &field, const QString &text, int lowest, int highest)
{
    const std::optional<double> number = typedNumberOrTell(field, text, NumberRange::wholeNumbers(lowest, highest));
    return number ? std::optional<int>(int(*number)) : std::nullopt;
}
