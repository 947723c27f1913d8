// Parsing of the range fields. Anything but a whole number is refused before any SQL runs.
#include "pointrange.h"

#include <QCoreApplication>

namespace {

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString notANumber(const QString &text)
{
    return QCoreApplication::translate("PointRange", "'%1' is not a valid integer value.").arg(text);
}

} // namespace

std::optional<PointRange> PointRange::parse(const QString &fromText, const QString &toText, QString &error)
{
    const auto from = wholeNumber(fromText);
    if (!from) {
        error = notANumber(fromText);
        return std::nullopt;
    }
    const auto to = wholeNumber(toText);
    if (!to) {
        error = notANumber(toText);
        return std::nullopt;
    }
    return PointRange{.from = *from, .to = *to};
}
