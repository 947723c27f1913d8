// One UPDATE numbers a whole list: a curve of 10001 points costs one statement, not 10001.
#include "runningnumbers.h"

#include "database.h"
#include "schema.h"

bool numberInStoredOrder(Database &db, const QString &table, const QString &listField, qint64 listKey)
{
    const QString t = schema::quoted(table);
    const QString list = schema::quoted(listField);
    return db.execute(QStringLiteral("UPDATE %1 SET \"LNr\" = r.n FROM "
                                     "(SELECT rowid AS id, row_number() OVER (ORDER BY rowid) AS n FROM %1 "
                                     "WHERE %2 = ?1) AS r "
                                     "WHERE %1.rowid = r.id AND %1.\"LNr\" IS NOT r.n")
                          .arg(t, list),
                      {listKey});
}
