// The numbers are read in one pass and only the rows whose number is wrong are written: a
// curve just taken from a measurement is numbered already and costs no write at all.
#include "runningnumbers.h"

#include "database.h"
#include "schema.h"

#include <sqlite3.h>

#include <utility>
#include <vector>

bool numberInStoredOrder(Database &db, const QString &table, const QString &listField, qint64 listKey)
{
    const QString t = schema::quoted(table);
    sqlite3_stmt *read = db.prepared(
        QStringLiteral("SELECT rowid, \"LNr\" FROM %1 WHERE %2 = ? ORDER BY rowid").arg(t, schema::quoted(listField)));
    if (!read || sqlite3_bind_int64(read, 1, listKey) != SQLITE_OK) {
        db.setError();
        return false;
    }
    std::vector<std::pair<qint64, qint64>> wrong;  // rowid, number
    qint64 number = 0;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(read)) == SQLITE_ROW) {
        ++number;
        if (sqlite3_column_type(read, 1) == SQLITE_NULL || sqlite3_column_int64(read, 1) != number)
            wrong.emplace_back(sqlite3_column_int64(read, 0), number);
    }
    sqlite3_reset(read);
    if (step != SQLITE_DONE) {
        db.setError();
        return false;
    }
    if (wrong.empty())
        return true;
    sqlite3_stmt *write = db.prepared(QStringLiteral("UPDATE %1 SET \"LNr\" = ? WHERE rowid = ?").arg(t));
    if (!write) {
        db.setError();
        return false;
    }
    for (const auto &[rowid, n] : wrong) {
        sqlite3_bind_int64(write, 1, n);
        sqlite3_bind_int64(write, 2, rowid);
        const int done = sqlite3_step(write);
        sqlite3_reset(write);
        if (done != SQLITE_DONE) {
            db.setError();
            return false;
        }
    }
    return true;
}
