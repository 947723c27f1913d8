// The benchmarks' databases: a new file of the schema filled by set-based statements, all in
// one transaction.
#pragma once

#include "database.h"
#include "databasefile.h"
#include "transaction.h"

#include <QString>
#include <QVariant>

#include <cstdio>
#include <utility>
#include <vector>

// One statement with its bound values.
using GeneratingStatement = std::pair<QString, QVariantList>;

// Creates `path` and runs `statements` in order; false (the reason on stderr) when one fails.
inline bool generateDatabase(const QString &path, const std::vector<GeneratingStatement> &statements)
{
    if (databasefile::create(path))
        return false;
    Database db;
    if (!db.open(path))
        return false;
    Transaction tx = db.transaction();
    for (const auto &[sql, values] : statements) {
        if (!db.execute(sql, values)) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
            return false;
        }
    }
    return tx.commit();
}
