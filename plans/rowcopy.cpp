// Row copy through the table's own append and post, so new-row defaults and hooks run.
#include "rowcopy.h"

#include "table.h"

#include <utility>

bool copyCurrentRow(Table &table, const QStringList &leftOut, const QVariantMap &set)
{
    // Posting first commits any pending edit, so the values read below are the stored ones.
    if (!table.post() || table.isEmpty())
        return false;
    QList<std::pair<QString, QVariant>> kept;
    // Values are collected before append(), because after append() the current row is the new,
    // empty one.
    for (const FieldDef &f : table.definition().fields)
        if (f.name != table.definition().keyField && !leftOut.contains(f.name))
            kept.append({f.name, table.value(f.name)});
    if (!table.append())
        return false;
    // Copied values are written first and then `set`. A field in both `set` and the copy ends with
    // the value from `set`.
    for (const auto &[field, value] : kept)
        table.setValue(field, value);
    for (auto it = set.cbegin(); it != set.cend(); ++it)
        table.setValue(it.key(), it.value());
    // A failed post cancels the pending new row, so nothing stays appended.
    if (!table.post()) {
        table.cancel();
        return false;
    }
    return table.refresh();
}
