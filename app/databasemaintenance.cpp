// Maintenance statements; table names come from the fixed list and are quoted.
#include "databasemaintenance.h"

#include "database.h"
#include "messages.h"
#include "schema.h"
#include "transaction.h"

const QStringList &DatabaseMaintenance::measuredDataTables()
{
    // Samples first, then everything that hangs below them.
    static const QStringList tables = {
        QStringLiteral("skalen"), QStringLiteral("StatMat"), QStringLiteral("werte"), QStringLiteral("werte2"),
        QStringLiteral("WerteStat"), QStringLiteral("MessArtStatMat"), QStringLiteral("MArtSkal"),
        QStringLiteral("MArtLog"), QStringLiteral("StatAll"), QStringLiteral("Balken"),
    };
    // The function-local static is built once on the first call and then returned by reference, so
    // every caller shares one list.
    return tables;
}

bool DatabaseMaintenance::reorganise(Database &db, QString &error)
{
    if (!db.isOpen()) {
        error = msgText(Msg::DatabaseNotOpen);
        return false;
    }
    // The short-circuit runs compact only after check succeeds; lastError then names whichever of
    // the two steps failed.
    if (!db.check() || !db.compact()) {
        error = db.lastError();
        return false;
    }
    return true;
}

bool DatabaseMaintenance::deleteAllMeasuredData(Database &db, QString &error)
{
    Transaction transaction = db.transaction();
    if (!transaction.isActive()) {
        // When the transaction cannot begin and the database reports no error text, the
        // busy-with-change message is given instead of an empty error.
        error = db.lastError().isEmpty() ? msgText(Msg::DatabaseBusyWithChange) : db.lastError();
        return false;
    }
    for (const QString &table : measuredDataTables()) {
        // Table names come only from measuredDataTables and are quoted; a failing DELETE returns
        // before commit, so the transaction is never committed.
        if (!db.execute(QStringLiteral("DELETE FROM %1").arg(schema::quoted(table)))) {
            error = db.lastError();
            return false;
        }
    }
    if (!transaction.commit()) {
        error = db.lastError();
        return false;
    }
    return true;
}
