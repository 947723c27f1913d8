#include "measurementrecords.h"

#include "buffercommands.h"
#include "globals.h"
#include "measurementbookmarks.h"
#include "samplerenumbering.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"
#include "transaction.h"
#include "userdialogs.h"

#include <QDateTime>

#include <array>

namespace measurementrecords {

namespace {

// The plan fields copied into each measurement's plan copy, in the plan table's order.
constexpr std::array<const char *, 62> CopiedPlanFields{
    "Bezeichnung", "Text", "Reihen", "KurveNach", "YaxTypeCode", "XaxTypeCode", "YaxScaleCode",
    "XaxScaleCode", "Step", "KurveCode", "StopKraft", "StopZeit", "StopWeg", "StartKraft", "StartZeit",
    "StartWeg", "MaxWerte", "MinWerte", "Bemerkung", "TextGraphX", "TextGraphY", "MessTakt", "KraftModus",
    "Prozent", "MessRichtung", "Liste", "Num1", "Num2", "Num3", "Num4", "Int1", "Int2", "Int3", "Int4",
    "Int5", "Sollwert", "UTolA", "UTolB", "OTolA", "OTolB", "Speed", "LabMax", "LabMin", "LabMid",
    "LabEinY", "LabEinX", "LabAusY", "LabAusX", "EinXU", "EinYU", "AusYU", "AusXU", "MaxU", "MinU",
    "MidU", "EinXL", "EinYL", "AusYL", "AusXL", "MaxL", "MinL", "MidL"};

QVariantList currentKeyValues(TDM &dm)
{
    return {dm.TStatMat->value(QStringLiteral("MainID")), dm.TStatMat->value(QStringLiteral("Lnr"))};
}

// Sets `field` := 1..n over `lnrs` with one prepared statement.
bool numberRows(TDM &dm, const std::vector<qint64> &lnrs, const QString &field)
{
    const QString sql = QStringLiteral(R"(UPDATE "StatMat" SET "%1" = ? WHERE "Lnr" = ?)").arg(field);
    for (std::size_t i = 0; i < lnrs.size(); ++i) {
        if (!dm.a5.execute(sql, {qint64(i + 1), lnrs[i]}))
            return false;
    }
    return true;
}

// The keys of the sample's measurements in the measurement table's current order.
std::vector<qint64> measurementsInViewOrder(TDM &dm)
{
    const int lnr = dm.TStatMat->fieldIndex(QStringLiteral("Lnr"));
    std::vector<qint64> keys;
    for (const QVariantList &row : dm.TStatMat->rows())
        keys.push_back(row[lnr].toLongLong());
    return keys;
}

bool renumberInTransaction(TDM &dm)
{
    return SampleRenumbering::CopyChargenNr(dm.a5, dm.Table1->value(QStringLiteral("MainID")).toLongLong())
        && numberRows(dm, measurementsInViewOrder(dm), QStringLiteral("MessungNr"));
}

// The deletion of MessreiheDel in its transaction; false (Database::lastError()) on a failure.
bool deleteCurrentAndRenumber(TDM &dm)
{
    Table &m = *dm.TStatMat;
    Transaction txn = dm.a5.transaction();
    if (!txn.isActive())
        return false;
    if (!m.isEmpty()
        && (!dm.a5.execute(QStringLiteral(R"(DELETE FROM "werte2" WHERE "MainID" = ? AND "LnrStatMat" = ?)"),
                           currentKeyValues(dm))
            || !m.remove()))
        return false;
    return renumberInTransaction(dm) && txn.commit();
}

} // namespace

bool CheckMessart(TDM &dm)
{
    if (dm.Table1->asText(QStringLiteral("LookMessArt")).trimmed().isEmpty()) {
        showMessage(uiText(TextSlot::NoTestPlanMessage));
        return false;
    }
    return true;
}

Result<void> NeueMessung(TDM &dm)
{
    Table &m = *dm.TStatMat;
    if (!m.post())
        return Failure{dm.a5.lastError()};
    const QVariant current = m.value(QStringLiteral("Lnr"));
    // The last measurement is the last one made, whatever order the list shows them in.
    const QueryResult last = dm.a5.query(
        QStringLiteral(R"(SELECT "MessungNr" FROM "StatMat" WHERE "MainID" = ? ORDER BY "Lnr" DESC LIMIT 1)"),
        {dm.Table1->value(QStringLiteral("MainID"))});
    if (!last.ok)
        return Failure{dm.a5.lastError()};
    const QVariant lastNumber = last.isEmpty() ? QVariant() : last.rows.front().value(0);
    const int number = lastNumber.isNull() ? 1 : lastNumber.toInt() + 1;
    // The new row stays current once it is posted.
    if (m.append() && m.setValue(QStringLiteral("MessungNr"), number) && m.post())
        return {};
    const QString error = dm.a5.lastError();
    m.cancel();
    if (!current.isNull())
        m.locate(QStringLiteral("Lnr"), current);
    return Failure{error};
}

Result<void> rewriteMeasurement(TDM &dm)
{
    if (!dm.a5.execute(QStringLiteral(R"(UPDATE "StatMat" SET "Lnr" = "Lnr" WHERE "MainID" = ? AND "Lnr" = ?)"),
                       currentKeyValues(dm)))
        return Failure{dm.a5.lastError()};
    return {};
}

Result<int> pointCount(TDM &dm)
{
    if (!dm.TStatMat->isOpen() || dm.TStatMat->isEmpty())
        return 0;
    return curvestore::countPoints(dm.a5, currentMeasurementKey(dm));
}

void stampRecord(Table &record, const Table &setUp, const QDateTime &at)
{
    record.edit();
    record.setValue(QStringLiteral("Datum"), at.date());
    record.setValue(QStringLiteral("Zeit"), at.time());
    record.setValue(QStringLiteral("PrueferCode"), setUp.value(QStringLiteral("ActiveUserCode")));
}

void stampMeasurement(TDM &dm)
{
    Table &m = *dm.TStatMat;
    // A continued series stamps the measurement the date-stamp bookmark names; while that
    // bookmark names none, the current measurement stays.
    if (globals::isSet(globals::ContinueSeries))
        MeasurementBookmarks::ReadMyMessNrTStatMat3(m);
    stampRecord(m, *dm.TabSetUp, QDateTime::currentDateTime());
}

Result<void> stampSample(TDM &dm)
{
    Table &s = *dm.Table1;
    // Posting the sample re-reads its measurements; the current one stays current.
    const QVariant measurement = dm.TStatMat->value(QStringLiteral("Lnr"));
    s.suspendUpdates();
    stampRecord(s, *dm.TabSetUp, QDateTime::currentDateTime());
    const bool posted = s.post();
    const QString error = dm.a5.lastError();
    // A stamp that is not stored is not posted later by a move of the cursor either.
    if (!posted)
        s.cancel();
    s.resumeUpdates();
    if (!measurement.isNull())
        dm.TStatMat->locate(QStringLiteral("Lnr"), measurement);
    if (!posted)
        return Failure{error};
    return {};
}

Result<void> MessreiheDel()
{
    return MessreiheDel(*DM);
}

Result<void> MessreiheDel(TDM &dm)
{
    Table &m = *dm.TStatMat;
    if (!m.post())
        return Failure{dm.a5.lastError()};
    const bool deleted = deleteCurrentAndRenumber(dm);
    const QString error = dm.a5.lastError();
    // The cursors re-read what is stored: the renumbered rows, or the untouched ones.
    dm.Table1->refresh();
    m.refresh();
    m.first();
    if (!deleted)
        return Failure{error};
    return {};
}

Result<void> WriteMessArtStatMat(TDM &dm, double measuredSpeed)
{
    Table &copy = *dm.TMessArtStatMat;
    const Table &plan = *dm.TabMessArt;
    if (!copy.append())
        return Failure{dm.a5.lastError()};
    for (const char *name : CopiedPlanFields) {
        const QString field = QString::fromLatin1(name);
        copy.setValue(field, plan.asText(field));
    }
    const QString speed = measuredSpeed > 0 ? QString::number(measuredSpeed, 'f', 2)
                                            : plan.asText(QStringLiteral("Speed"));
    copy.setValue(QStringLiteral("ProzentMax1"), speed);
    if (!copy.post()) {
        const QString error = dm.a5.lastError();
        copy.cancel();
        return Failure{error};
    }
    return {};
}

} // namespace measurementrecords
