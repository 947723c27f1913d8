#include "shortdate.h"

#include "globals.h"

#include <QRegularExpression>

namespace shortdate {

namespace {

// "yy" on its own (not part of "yyyy") becomes "yyyy".
QString withFourDigitYear(QString f)
{
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    return f.replace(twoDigitYear, QStringLiteral("yyyy"));
}

// Day and month may be typed without their leading zero ("dd" and "MM" read one or two
// digits as "d" and "M"; day and month names stay).
QString lenient(QString f)
{
    static const QRegularExpression day(QStringLiteral("(?<!d)dd(?!d)"));
    static const QRegularExpression month(QStringLiteral("(?<!M)MM(?!M)"));
    return f.replace(day, QStringLiteral("d")).replace(month, QStringLiteral("M"));
}

} // namespace

QLocale languageLocale(qint32 langNo)
{
    return globals::isGerman(langNo) ? QLocale(QLocale::German, QLocale::Germany)
                                     : QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QLocale languageLocale()
{
    return languageLocale(globals::LangNo);
}

QString format(const QLocale &locale)
{
    return withFourDigitYear(locale.dateFormat(QLocale::ShortFormat));
}

QString text(const QDate &date, const QLocale &locale)
{
    return date.isValid() ? locale.toString(date, format(locale)) : QString();
}

QString timeText(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString dateTimeText(const QDateTime &moment, const QLocale &locale)
{
    return moment.isValid() ? text(moment.date(), locale) + u' ' + timeText(moment.time()) : QString();
}

std::optional<QDate> parse(const QString &typed, const QLocale &locale, const QDate &today)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const QDate date = locale.toDate(trimmed, lenient(format(locale))); date.isValid())
        return date;
    const QString own = locale.dateFormat(QLocale::ShortFormat);
    if (own == format(locale))
        return std::nullopt;
    // Qt reads a two-digit year as 19yy; move it into the century around today.
    QDate date = locale.toDate(trimmed, lenient(own));
    if (!date.isValid())
        return std::nullopt;
    while (date.year() < today.year() - 50)
        date = date.addYears(100);
    while (date.year() > today.year() + 49)
        date = date.addYears(-100);
    return date;
}

} // namespace shortdate
