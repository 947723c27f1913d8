// Whole-file maintenance of the working database: compact and check it, and empty every
// table that holds measured data while keeping test plans and master data.
#pragma once

#include <QString>
#include <QStringList>

class Database;

class DatabaseMaintenance
{
public:
    // The tables that hold measured data, emptied together by deleteAllMeasuredData.
    static const QStringList &measuredDataTables();

    // Checks the file's integrity and rebuilds the indexes, then compacts it (VACUUM); a
    // damaged file is not compacted, so nothing is written into it.
    // False with `error` set on the first failure.
    static bool reorganise(Database &db, QString &error);
    // Empties every measured-data table in one transaction; on failure nothing changes
    // and `error` says why. AUTOINCREMENT keys are not reused afterwards.
    static bool deleteAllMeasuredData(Database &db, QString &error);
};
