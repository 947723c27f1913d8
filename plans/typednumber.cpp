// Typed numbers through the same reading as a number field's typed value.
#include "typednumber.h"

#include "fieldinfo.h"
#include "messages.h"
#include "userdialogs.h"

namespace {

// The value typed text would give a number field of `type`.
std::optional<QVariant> typedValue(const QString &text, FieldType type)
{
    // A FieldInfo with only its type set, so the text is read exactly as a field of that type
    // reads typed text.
    FieldInfo field;
    field.type = type;
    return field.storedValue(text);
}

} // namespace

std::optional<double> typedNumber(const QString &text)
{
    const std::optional<QVariant> value = typedValue(text, FieldType::Float);
    // Nothing both when the text is refused and when it is accepted as a null value.
    if (!value || value->isNull())
        return std::nullopt;
    return value->toDouble();
}

std::optional<int> typedWholeNumber(const QString &text, int minimum, int maximum)
{
    const std::optional<QVariant> value = typedValue(text, FieldType::Integer);
    if (!value || value->isNull())
        return std::nullopt;
    // Compared as a 64-bit value before narrowing, so a number beyond int cannot wrap into the
    // range. Example: range 1..111 and "200" give nothing.
    const qlonglong number = value->toLongLong();
    if (number < minimum || number > maximum)
        return std::nullopt;
    return int(number);
}

std::optional<double> typedNumberOrTell(const QString &text)
{
    const std::optional<double> number = typedNumber(text);
    if (!number)
        showWarning(msgText(Msg::NotANumber).arg(text));
    return number;
}

std::optional<int> typedWholeNumberOrTell(const QString &text, int minimum, int maximum)
{
    const std::optional<int> number = typedWholeNumber(text, minimum, maximum);
    // The message gets the text as %1, the minimum as %2 and the maximum as %3.
    if (!number)
        showWarning(msgText(Msg::NotAWholeNumberIn).arg(text, QString::number(minimum), QString::number(maximum)));
    return number;
}
