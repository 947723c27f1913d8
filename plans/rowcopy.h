// Copying a row of a master-data table: stored columns as typed values, a new key.
#pragma once

#include <QStringList>
#include <QVariantMap>

class Table;

// Appends a copy of `table`'s current row and posts it: every stored field but the key and
// the fields in `leftOut` takes the current row's typed value, then the fields in `set`
// take theirs. The copy becomes current. False, with nothing appended, on an empty view
// or a failing post (the reason in the database's lastError()).
bool copyCurrentRow(Table &table, const QStringList &leftOut, const QVariantMap &set = {});
