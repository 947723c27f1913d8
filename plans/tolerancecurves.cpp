// Tolerance points changed set-based: each operation is a few statements in one transaction.
#include "tolerancecurves.h"

#include "database.h"
#include "onechange.h"
#include "runningnumbers.h"

namespace {

// Table and key names handed to numberInStoredOrder for renumbering.
const QString Points = QStringLiteral("TolWerte");
const QString CurveKey = QStringLiteral("TolCode");

} // namespace

bool ToleranceCurves::nameTaken(const QString &name)
{
    return !m_db.queryValue(QStringLiteral("SELECT 1 FROM \"TolList\" WHERE \"TolText\" = ? LIMIT 1"), {name}).isNull();
}

int ToleranceCurves::pointCount(qint64 tolCode)
{
    // COUNT always yields a row, so a curve without points, or an unknown code, gives 0.
    return m_db.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"TolWerte\" WHERE \"TolCode\" = ?"), {tolCode}).toInt();
}

bool ToleranceCurves::renumber(qint64 tolCode)
{
    return asOneChange(m_db, [&] { return numberInStoredOrder(m_db, Points, CurveKey, tolCode); });
}

bool ToleranceCurves::deleteAll(qint64 tolCode)
{
    return asOneChange(m_db, [&] {
        return m_db.execute(QStringLiteral("DELETE FROM \"TolWerte\" WHERE \"TolCode\" = ?"), {tolCode});
    });
}

bool ToleranceCurves::deletePoint(qint64 tolCode, qint64 point)
{
    return asOneChange(m_db, [&] {
        // The delete and the renumbering share one change; `point` is the row's rowid. Example:
        // deleting the point numbered 3 from 1..5 leaves 1, 2, 4, 5, which then become 1..4.
        return m_db.execute(QStringLiteral("DELETE FROM \"TolWerte\" WHERE \"TolCode\" = ? AND rowid = ?"), {tolCode, point})
            && numberInStoredOrder(m_db, Points, CurveKey, tolCode);
    });
}

bool ToleranceCurves::deleteRange(qint64 tolCode, int from, int to)
{
    return asOneChange(m_db, [&] {
        // BETWEEN includes both ends: from 2 to 4 on points 1..6 leaves 1, 5, 6, renumbered 1, 2,
        // 3. When from > to, nothing matches, but the renumbering still runs.
        return m_db.execute(QStringLiteral("DELETE FROM \"TolWerte\" WHERE \"TolCode\" = ? AND \"LNr\" BETWEEN ? AND ?"),
                       {tolCode, from, to})
            && numberInStoredOrder(m_db, Points, CurveKey, tolCode);
    });
}

bool ToleranceCurves::shift(qint64 tolCode, Curve curve, double by)
{
    // The column is picked from two fixed names; only the offset and the code are bound as values.
    const QString field = curve == Curve::Upper ? QStringLiteral("\"ObenY\"") : QStringLiteral("\"UntenY\"");
    return asOneChange(m_db, [&] {
        return m_db.execute(QStringLiteral("UPDATE \"TolWerte\" SET %1 = %1 + ? WHERE \"TolCode\" = ?").arg(field),
                       {by, tolCode});
    });
}

bool ToleranceCurves::replacePoints(qint64 tolCode, const std::function<bool()> &appendPoints)
{
    return asOneChange(m_db, [&] {
        // && short-circuits: appendPoints runs only after the delete succeeded, and renumbering
        // only after appendPoints returned true.
        return m_db.execute(QStringLiteral("DELETE FROM \"TolWerte\" WHERE \"TolCode\" = ?"), {tolCode}) && appendPoints()
            && numberInStoredOrder(m_db, Points, CurveKey, tolCode);
    });
}

QString ToleranceCurves::lastError() const
{
    return m_db.lastError();
}
