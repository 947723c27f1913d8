// The database the benchmarks measure on: a new file from the schema, filled in one
// transaction (set-based SQL, so that millions of points take seconds).
#pragma once

#include "database.h"
#include "databasefile.h"
#include "transaction.h"

#include <QString>

#include <functional>

// Creates the database file `path` and runs `fill` on it inside one transaction; false when
// the file cannot be made or `fill` fails (nothing is committed then).
inline bool makeDatabase(const QString &path, const std::function<bool(Database &)> &fill)
{
    if (databasefile::create(path))
        return false;
    Database db;
    if (!db.open(path))
        return false;
    Transaction tx = db.transaction();
    return fill(db) && tx.commit();
}
