// The running numbers `LNr` of a list's rows (tolerance points, step positions): 1..n in
// the order the list's view shows them, which is the order they were stored in.
#pragma once

#include <QString>

class Database;

// Sets LNr := 1..n over the rows of `table` whose `listField` equals `listKey`, in stored
// order; rows that already hold their number are not written. A list without rows is not
// changed. Runs in the caller's transaction; false with db.lastError() on failure.
bool numberInStoredOrder(Database &db, const QString &table, const QString &listField, qint64 listKey);
