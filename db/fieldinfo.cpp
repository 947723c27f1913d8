// Display text of a field value in its display format.
#include "fieldinfo.h"

#include "messages.h"
#include "shortdate.h"
#include "typednumber.h"

#include <QLocale>

#include <limits>

namespace {

// Decimals asked for by a format like "0.00" or "#,##0.000"; -1 when it names none.
int formatDecimals(const QString &format)
{
    // Examples: "" gives -1, "#,##0" gives 0, "0.00" gives 2, and "0.0#x" gives 2, because
    // counting stops at the first character that is neither 0 nor #.
    if (format.isEmpty())
        return -1;
    const int dot = format.indexOf(u'.');
    if (dot < 0)
        return 0;
    int decimals = 0;
    for (int i = dot + 1; i < format.size() && (format[i] == u'0' || format[i] == u'#'); ++i)
        ++decimals;
    return decimals;
}

// Only values held as numbers count; a number held as text is displayed as its text.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isNumericType(FieldType type)
{
    switch (type) {
    case FieldType::AutoInc:
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Boolean:
        return true;
    default:
        return false;
    }
}

} // namespace

// Null shows empty. A Boolean shows True or False whatever its format, and a valid Date shows in
// the short date form. A number in a Float field, or in any field with a format, uses the locale
// without group separators. For example, 3.14159 with "0.00" gives "3.14" where the decimal point
// is ".", and 1234 with "#,##0" gives "1234".
QString FieldInfo::displayText(const QVariant &value) const
{
    if (value.isNull())
        return QString();
    if (type == FieldType::Boolean)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (type == FieldType::Date && value.toDate().isValid())
        return shortdate::text(value.toDate());
    const int decimals = formatDecimals(format);
    if (isNumber(value) && (type == FieldType::Float || decimals >= 0)) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        if (decimals >= 0)
            return locale.toString(value.toDouble(), 'f', decimals);
        return locale.toString(value.toDouble(), 'g', 15);
    }
    return value.toString();
}

// nullopt means the input is refused, and an empty QVariant means the field is emptied. ISO date
// text is kept as text, while a short date is stored as a QDate. Input that is not a string, and
// fields that are not numeric, pass through unchanged.
std::optional<QVariant> FieldInfo::storedValue(const QVariant &input) const
{
    // A date comes back from an edit as it was shown; it is stored as the date it names.
    if (type == FieldType::Date && input.typeId() == QMetaType::QString) {
        const QString text = input.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        if (QDate::fromString(text, Qt::ISODate).isValid())
            return text;
        if (const std::optional<QDate> date = shortdate::parse(text))
            return QVariant(*date);
        return std::nullopt;
    }
    if (!isNumericType(type) || input.typeId() != QMetaType::QString)
        return input;
    const QString text = input.toString().trimmed();
    if (text.isEmpty())
        return QVariant();
    if (type == FieldType::Boolean) {
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return QVariant(1);
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return QVariant(0);
    }
    // The number must lie within typedRange(). A Boolean stores any non-zero number as 1, and the
    // other whole-number types are cast to qlonglong.
    const std::optional<double> number = typedNumber(text, typedRange());
    if (!number)
        return std::nullopt;
    if (type == FieldType::Float)
        return QVariant(*number);
    if (type == FieldType::Boolean)
        return QVariant(*number != 0.0 ? 1 : 0);
    return QVariant(static_cast<qlonglong>(*number));
}

// Float accepts any number. Every other type, Smallint and Boolean included, accepts whole numbers
// within the qint32 range.
NumberRange FieldInfo::typedRange() const
{
    if (type == FieldType::Float)
        return NumberRange::anyNumber();
    return NumberRange::wholeNumbers(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
}

QString FieldInfo::refusalText(const QString &text, const QString &caption) const
{
    // The date message includes today's date in the short form.
    if (type == FieldType::Date)
        return msgText(Msg::TypedDateRefused).arg(caption, text, shortdate::text(QDate::currentDate()));
    return refusedNumberText(caption, text, typedRange());
}
