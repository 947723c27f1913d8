// The writes a test, a screenshot tool or a benchmark prepares its data with. A refused
// write ends the program with the database's reason: later checks would otherwise fail on
// rows that are missing, far from the cause, and a benchmark would time a change it never made.
#pragma once

#include "database.h"
#include "table.h"
#include "transaction.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>

#include <vector>

inline void mustExecute(Database &db, const QString &sql, const QVariantList &params = {})
{
    if (!db.execute(sql, params))
        qFatal("%s: %s", qPrintable(sql), qPrintable(db.lastError()));
}

inline void mustCommit(Database &db, Transaction &transaction)
{
    if (!transaction.commit())
        qFatal("commit refused: %s", qPrintable(db.lastError()));
}

inline void mustPost(Table &table)
{
    if (!table.post())
        qFatal("%s: row refused: %s", qPrintable(table.tableName()), qPrintable(table.lastError()));
}

inline void mustAppendRows(Table &table, const QStringList &fields, const std::vector<QVariantList> &rows)
{
    if (!table.appendRows(fields, rows))
        qFatal("%s: rows refused: %s", qPrintable(table.tableName()), qPrintable(table.lastError()));
}
