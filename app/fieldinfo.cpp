// Display text of a field value in its display format.
#include "fieldinfo.h"

#include <QLocale>

namespace {

// Decimals asked for by a format like "0.00" or "#,##0.000"; -1 when it names none.
int formatDecimals(const QString &format)
{
    // Example: "#,##0.000" gives 3, "0" gives 0 and "0.0x" gives 1, since counting stops at the
    // first character other than 0 or #.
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

bool isNumber(const QVariant &value)
{
    // Only numeric meta types count; a numeric string such as "1.5" is not formatted and falls
    // through to toString.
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

} // namespace

QString FieldInfo::displayText(const QVariant &value) const
{
    if (value.isNull())
        return QString();
    if (type == FieldType::Boolean)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    const int decimals = formatDecimals(format);
    // Float fields are always formatted; other numbers only when the format names decimals, so an
    // integer field with format "0" is formatted but one without a format uses toString.
    if (isNumber(value) && (type == FieldType::Float || decimals >= 0)) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        if (decimals >= 0)
            return locale.toString(value.toDouble(), 'f', decimals);
        // With no decimals named, 15 significant digits are shown, so 0.1 appears as 0.1.
        return locale.toString(value.toDouble(), 'g', 15);
    }
    return value.toString();
}
