// Sample copies as INSERT ... SELECT statements driven by the schema: a measurement costs
// one statement for its row and one per table hanging on it, so copying n measurements
// grows with n.
#include "samplecopy.h"

#include "database.h"
#include "messages.h"
#include "onechange.h"
#include "schema.h"

#include <vector>

namespace {

const QString Samples = QStringLiteral("skalen");
const QString Measurements = QStringLiteral("StatMat");
const QString Limits = QStringLiteral("MArtSkal");

// The stored fields of `table` from `first` to `last` inclusive, in stored order.
QStringList fieldsFromTo(const QString &table, const QString &first, const QString &last)
{
    // The table must exist in the schema, and the assertion checks both names only in debug
    // builds. For example, fields at indexes 3 and 9 yield 7 names.
    const TableDef &def = *schema::table(table);
    QStringList names;
    const int begin = schema::fieldIndex(def, first);
    const int end = schema::fieldIndex(def, last);
    Q_ASSERT(begin >= 0 && end >= begin);
    for (int i = begin; i <= end; ++i)
        names.append(def.fields[std::size_t(i)].name);
    return names;
}

// The stored fields of `table` but `left`, in stored order.
QStringList fieldsBut(const TableDef &table, const QStringList &left)
{
    QStringList names;
    for (const FieldDef &f : table.fields)
        if (!left.contains(f.name))
            names.append(f.name);
    return names;
}

// Each name is quoted and then prefixed, for example prefix "s." turns {a, b} into s."a", s."b",
// joined by ", ".
QString quotedList(const QStringList &names, const QString &prefix = {})
{
    QStringList quoted;
    for (const QString &n : names)
        quoted.append(prefix + schema::quoted(n));
    return quoted.join(QStringLiteral(", "));
}

// The tables whose rows belong to one measurement (points, switch points, single values,
// plan copy), each with the fields copied besides the measurement's keys.
struct MeasurementPart {
    QString table;
    QStringList keys;    // the fields naming the measurement (MainID, LnrStatMat)
    QStringList fields;  // everything else but the table's own key
};

const std::vector<MeasurementPart> &measurementParts()
{
    // The list is built once, on first use, from the schema: every table whose master table is
    // StatMat. It is not rebuilt afterwards.
    static const std::vector<MeasurementPart> parts = [] {
        std::vector<MeasurementPart> found;
        for (const TableDef &def : schema::tables()) {
            if (def.master.masterTable != Measurements)
                continue;
            QStringList left = def.master.detailFields;
            left.append(def.keyField);
            // `keys` keeps the detail fields in their order. copyMeasurement uses keys[0] and
            // keys[1] and binds the main ID first and the measurement's Lnr second.
            found.push_back({def.name, def.master.detailFields, fieldsBut(def, left)});
        }
        return found;
    }();
    return parts;
}

} // namespace

bool SampleCopy::numberTaken(const QString &skalaId)
{
    // Existence check only: queryValue is null when no sample has this number.
    return !m_db.queryValue(QStringLiteral("SELECT 1 FROM \"skalen\" WHERE \"SkalaID\" = ? LIMIT 1"), {skalaId}).isNull();
}

qint64 SampleCopy::appendEmpty(const QString &skalaId)
{
    // Only SkalaID is given, so every other field takes its column default. 0 signals a failed
    // insert.
    return m_db.execute(QStringLiteral("INSERT INTO \"skalen\" (\"SkalaID\") VALUES (?)"), {skalaId}) ? m_db.lastInsertId()
                                                                                                  : 0;
}

qint64 SampleCopy::insertFieldCopy(qint64 from, const QString &skalaId, bool clearDateTime)
{
    // Datum and Zeit are replaced by a NULL literal in place. The select list therefore stays
    // aligned, position by position, with the column list.
    static const QStringList sampleFields = fieldsFromTo(Samples, QStringLiteral("Bezeichnung"), QStringLiteral("MessArtCode"));
    QStringList taken;
    for (const QString &f : sampleFields) {
        const bool cleared = clearDateTime && (f == QLatin1String("Datum") || f == QLatin1String("Zeit"));
        taken.append(cleared ? QStringLiteral("NULL") : schema::quoted(f));
    }
    if (!m_db.execute(QStringLiteral("INSERT INTO \"skalen\" (\"SkalaID\", %1) SELECT ?, %2 FROM \"skalen\" WHERE \"MainID\" = ?")
                          .arg(quotedList(sampleFields), taken.join(QStringLiteral(", "))),
                      {skalaId, from}))
        return 0;
    // An INSERT ... SELECT whose source sample is missing succeeds with no row. The change count
    // is the only way to tell, and exactly one row is required.
    if (m_db.changes() != 1) {
        m_db.restoreError(msgText(Msg::SampleMissing).arg(from));
        return 0;
    }
    const qint64 created = m_db.lastInsertId();
    // The new sample gets its limits row even when the old one had none, as an empty one.
    static const QStringList limitFields = fieldsFromTo(Limits, QStringLiteral("StopKraft"), QStringLiteral("Sollwert"));
    // The one-row derived table with LEFT JOIN always yields at least one row. When `from` has no
    // limits row, every s. field is NULL and the new limits row is empty.
    if (!m_db.execute(QStringLiteral("INSERT INTO \"MArtSkal\" (\"MainID\", \"SkalaID\", %1) SELECT ?, ?, %2 "
                                     "FROM (SELECT 1) AS one LEFT JOIN \"MArtSkal\" AS s ON s.\"MainID\" = ?")
                          .arg(quotedList(limitFields), quotedList(limitFields, QStringLiteral("s."))),
                      {created, skalaId, from}))
        return 0;
    return created;
}

qint64 SampleCopy::copyFields(qint64 from, const QString &skalaId, bool clearDateTime)
{
    qint64 created = 0;
    // `created` is assigned inside the lambda so it can be read afterwards. A zero result makes
    // the lambda return false, and 0 is returned whenever asOneChange reports failure.
    const bool stored = asOneChange(m_db, [&] { return (created = insertFieldCopy(from, skalaId, clearDateTime)) != 0; });
    return stored ? created : 0;
}

bool SampleCopy::copyMeasurement(qint64 fromMainId, qint64 fromLnr, qint64 toMainId, int number)
{
    // Lnr is the row's own key. MainID, MessungNr and LnrMessung come from the parameters, so all
    // four are excluded from the copied fields.
    static const QStringList measurementFields = [] {
        return fieldsBut(*schema::table(Measurements),
                         {QStringLiteral("Lnr"), QStringLiteral("MainID"), QStringLiteral("MessungNr"), QStringLiteral("LnrMessung")});
    }();
    // `%1` appears twice, as the column list and the select list. MessungNr and LnrMessung both
    // receive `number`, so the third measurement copied gets 3 in both.
    if (!m_db.execute(QStringLiteral("INSERT INTO \"StatMat\" (\"MainID\", \"MessungNr\", \"LnrMessung\", %1) "
                                     "SELECT ?, ?, ?, %1 FROM \"StatMat\" WHERE \"Lnr\" = ?")
                          .arg(quotedList(measurementFields)),
                      {toMainId, number, number, fromLnr}))
        return false;
    // The new measurement's row id becomes the Lnr key of every part row copied below.
    const qint64 toLnr = m_db.lastInsertId();
    for (const MeasurementPart &part : measurementParts()) {
        const QString keys = quotedList(part.keys);
        const QString fields = quotedList(part.fields);
        // Keys bind as (toMainId, toLnr) in the insert and (fromMainId, fromLnr) in the WHERE
        // clause. ORDER BY rowid keeps the stored order of points. A part with no rows inserts
        // nothing and does not fail.
        if (!m_db.execute(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT ?, ?, %3 FROM %1 WHERE %4 = ? AND %5 = ? ORDER BY rowid")
                              .arg(schema::quoted(part.table), keys, fields, schema::quoted(part.keys[0]),
                                   schema::quoted(part.keys[1])),
                          {toMainId, toLnr, fromMainId, fromLnr}))
            return false;
    }
    return true;
}

qint64 SampleCopy::copyComplete(qint64 from, const QString &skalaId, const Progress &progress)
{
    qint64 created = 0;
    // The sample row, its limits and every measurement run inside one asOneChange call. Any false
    // return gives the result 0.
    const bool stored = asOneChange(m_db, [&] {
        created = insertFieldCopy(from, skalaId, false);
        if (created == 0)
            return false;
        const QueryResult measurements =
            m_db.query(QStringLiteral("SELECT \"Lnr\" FROM \"StatMat\" WHERE \"MainID\" = ? ORDER BY \"Lnr\""), {from});
        if (!measurements.ok)
            return false;
        const int total = int(measurements.rows.size());
        for (int i = 0; i < total; ++i) {
            if (!copyMeasurement(from, measurements.rows[std::size_t(i)].value(0).toLongLong(), created, i + 1))
                return false;
            // Progress is optional and reported after each copied measurement as (done, total),
            // for example (1, 3), (2, 3), (3, 3). A sample without measurements reports nothing.
            if (progress)
                progress(i + 1, total);
        }
        return true;
    });
    return stored ? created : 0;
}
