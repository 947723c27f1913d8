// A database file of this program with damaged pages: `werte` holds a few thousand curve
// points, then the last leaf pages of its table (where the next points go) are overwritten,
// while the file's header and schema stay intact, so the file opens and the integrity check
// fails.
#pragma once

#include "databasefile.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QString>

#include <sqlite3.h>

namespace damageddatabase {

// Creates `path` with `points` curve points of one measurement; false when it fails.
inline bool create(const QString &path, int points = 20000)
{
    if (databasefile::create(path))
        return false;
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    bool ok = sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    const QByteArray fill =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + QByteArray::number(points)
        + ") INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) SELECT 1, 1, i, i * 0.001, i * 0.5 FROM n";
    ok = ok && sqlite3_exec(db, fill.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Overwrites the last `count` leaf pages of `table`'s rows; false when it fails.
inline bool damage(const QString &path, const char *table = "werte", int count = 3)
{
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    QList<qint64> pages;
    int pageSize = 0;
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT pageno, pgsize FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' "
                               "ORDER BY path DESC LIMIT ?2",
                               -1, &stmt, nullptr)
            == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, table, -1, SQLITE_STATIC);
            sqlite3_bind_int(stmt, 2, count);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                pages.append(sqlite3_column_int64(stmt, 0));
                pageSize = sqlite3_column_int(stmt, 1);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    QFile file(path);
    if (pages.size() != count || pageSize <= 0 || !file.open(QIODevice::ReadWrite))
        return false;
    for (const qint64 page : pages) {
        if (page <= 1 || !file.seek((page - 1) * pageSize) || file.write(QByteArray(pageSize, '\xA5')) != pageSize)
            return false;
    }
    return true;
}

// A fingerprint of the file's bytes, to show that nothing was written into it.
inline QByteArray fingerprint(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace damageddatabase
