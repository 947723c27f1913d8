// The column name is built from the type number only after checking it names one of
// the table's sixteen columns.
#include "conversiontable.h"

#include "database.h"

namespace {
constexpr int ColumnCount = 16;
}

double ConversionTable::Umwertung(Database &db, int k, double x)
{
    if (k < 1 || k > ColumnCount)
        return 0.0;
    QVariant row = db.queryValue(
        QStringLiteral("SELECT rowid FROM \"A1\" WHERE \"N2\" >= ? ORDER BY rowid LIMIT 1"), {x * 100.0});
    if (row.isNull())
        row = db.queryValue(QStringLiteral("SELECT max(rowid) FROM \"A1\""));
    if (row.isNull())
        return 0.0;
    const QString select = QStringLiteral("SELECT \"N%1\" FROM \"A1\" WHERE rowid = ?").arg(k);
    return db.queryValue(select, {row}).toDouble() / 100.0;
}
