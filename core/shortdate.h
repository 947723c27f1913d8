// Dates and times as the program shows and reads them, in the program's language wherever
// no other format is fixed: the language's short date format, always with a four-digit
// year, since a two-digit year is ambiguous in an archive that spans decades ("13.12.2026"
// in German, "13/12/2026" in English), and times as "14:05:09" in both. Every window,
// list, report and export that shows a date or a time goes through here.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <QtGlobal>

#include <optional>

namespace shortdate {

// The locale whose date format the program's language `langNo` uses (1 German, any other
// value English); without an argument the current language's (globals::LangNo).
QLocale languageLocale(qint32 langNo);
QLocale languageLocale();

// The locale's short date format with its year widened to four digits ("dd.MM.yyyy" in
// German, "dd/MM/yyyy" in British English).
QString format(const QLocale &locale = languageLocale());
// `date` in that format; empty for an invalid date.
QString text(const QDate &date, const QLocale &locale = languageLocale());
// `time` as hours, minutes and seconds; empty for an invalid time.
QString timeText(const QTime &time);
// The date, a blank and the time; empty for an invalid moment.
QString dateTimeText(const QDateTime &moment, const QLocale &locale = languageLocale());
// Reads `typed` (blanks around it ignored) in that format, or in the locale's own short
// format whose two-digit year lies within 50 years of `today`. Nothing when it is no date.
std::optional<QDate> parse(const QString &typed, const QLocale &locale = languageLocale(),
                           const QDate &today = QDate::currentDate());

} // namespace shortdate
