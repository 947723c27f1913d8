// What grids, edits, exports and reports need to know of one field of a table view:
// its display label, display format, visibility and maximum length.
#pragma once

#include "schema.h"
#include "typednumber.h"

#include <QString>
#include <QVariant>

#include <optional>

struct FieldInfo {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;           // maximum length of a String field; 0 = unlimited
    QString label;          // display label (column title); the name when empty
    QString format;         // display format such as "0.00"; empty = plain
    bool visible = true;
    bool lookup = false;    // a read-only field shown from another table

    QString title() const { return label.isEmpty() ? name : label; }
    // `value` as a grid or edit shows it: numbers in the display format with the
    // locale's decimal separator, flags as the check mark text, null as "".
    QString displayText(const QVariant &value) const;
    // `input` converted to what the field stores: typed text in a number field is read
    // with the locale's decimal separator or a point, blank text is null, flags become
    // 0/1. Nothing (std::nullopt) when the text is no value of the field's type.
    std::optional<QVariant> storedValue(const QVariant &input) const;
    // What typed text must be to give a number field's value: any double for Float, a whole
    // number of 32 bits for the others.
    NumberRange typedRange() const;
    // The message refusing typed `text` that storedValue gives nothing for, naming the field
    // as the user knows it (`caption`) and what it takes.
    QString refusalText(const QString &text, const QString &caption) const;
};
