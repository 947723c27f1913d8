// Deletes the rows that depend on one row through the schema's master links (a sample's
// measurements and their points, value statistics and plan copies ...), one set-based
// DELETE per dependent table, deepest tables first, so that no orphan is left.
#pragma once

#include "schema.h"

#include <QString>
#include <QVariant>

#include <vector>

class Database;

class CascadeDelete
{
public:
    // Follows the master links declared in `tables`; both must outlive this object.
    CascadeDelete(Database &db, const std::vector<TableDef> &tables);

    // Deletes every row linked, directly or through further links, to the row `rowid` of
    // `tableName`; that row itself stays. Runs in the caller's transaction. False with
    // Database::lastError() on the first failing statement.
    bool deleteDependents(const QString &tableName, qint64 rowid);

private:
    bool deleteBelow(const TableDef &parent, const QString &parentWhere, const QVariantList &params);

    Database &m_db;
    const std::vector<TableDef> &m_tables;
};
