// Dates as a user types and reads them: the locale's short date format, always with a
// four-digit year, since a two-digit year is ambiguous in an archive that spans decades.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <optional>

namespace shortdate {

// The locale's short date format with its year widened to four digits ("dd.MM.yyyy" in
// German, "M/d/yyyy" in American English).
QString format(const QLocale &locale);
// `date` in that format; empty for an invalid date.
QString text(const QDate &date, const QLocale &locale);
// Reads `typed` (blanks around it ignored) in that format, or in the locale's own short
// format whose two-digit year lies within 50 years of `today`. Nothing when it is no date.
std::optional<QDate> parse(const QString &typed, const QLocale &locale, const QDate &today = QDate::currentDate());

} // namespace shortdate
