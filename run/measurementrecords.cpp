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

QString g_error;

// The plan fields copied into each measurement's plan copy, in the plan table's order.
constexpr std::array<const char *, 62> CopiedPlanFields{
    "Bezeichnung", "Text", "Reihen", "KurveNach", "YaxTypeCode", "XaxTypeCode", "YaxScaleCode",
    "XaxScaleCode", "Step", "KurveCode", "StopKraft", "StopZeit", "StopWeg", "StartKraft", "StartZeit",
    "StartWeg", "MaxWerte", "MinWerte", "Bemerkung", "TextGraphX", "TextGraphY", "MessTakt", "KraftModus",
    "Prozent", "MessRichtung", "Liste", "Num1", "Num2", "Num3", "Num4", "Int1", "Int2", "Int3", "Int4",
    "Int5", "Sollwert", "UTolA", "UTolB", "OTolA", "OTolB", "Speed", "LabMax", "LabMin", "LabMid",
    "LabEinY", "LabEinX", "LabAusY", "LabAusX", "EinXU", "EinYU", "AusYU", "AusXU", "MaxU", "MinU",
    "MidU", "EinXL", "EinYL", "AusYL", "AusXL", "MaxL", "MinL", "MidL"};

bool fail(const QString &reason)
{
    g_error = reason;
    return false;
}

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
            return fail(dm.a5.lastError());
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
    if (!SampleRenumbering::CopyChargenNr(dm.a5, dm.Table1->value(QStringLiteral("MainID")).toLongLong()))
        return fail(dm.a5.lastError());
    return numberRows(dm, measurementsInViewOrder(dm), QStringLiteral("MessungNr"));
}

} // namespace

QString lastError()
{
    return g_error;
}

bool CheckMessart(TDM &dm)
{
    if (dm.Table1->asText(QStringLiteral("LookMessArt")).trimmed().isEmpty()) {
        showMessage(uiText(TextSlot::NoTestPlanMessage));
        return false;
    }
    return true;
}

bool NeueMessung(TDM &dm)
{
    Table &m = *dm.TStatMat;
    if (!m.last())
        return fail(dm.a5.lastError());
    const QVariant last = m.isEmpty() ? QVariant() : m.value(QStringLiteral("MessungNr"));
    const int number = last.isNull() ? 1 : last.toInt() + 1;
    if (!m.append() || !m.setValue(QStringLiteral("MessungNr"), number) || !m.post())
        return fail(dm.a5.lastError());
    return m.last();
}

int pointCount(TDM &dm)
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

void stampSample(TDM &dm)
{
    Table &s = *dm.Table1;
    // Posting the sample re-reads its measurements; the current one stays current.
    const QVariant measurement = dm.TStatMat->value(QStringLiteral("Lnr"));
    s.suspendUpdates();
    stampRecord(s, *dm.TabSetUp, QDateTime::currentDateTime());
    s.post();
    s.resumeUpdates();
    if (!measurement.isNull())
        dm.TStatMat->locate(QStringLiteral("Lnr"), measurement);
}

bool MessreiheDel()
{
    return MessreiheDel(*DM);
}

bool MessreiheDel(TDM &dm)
{
    Table &m = *dm.TStatMat;
    if (!m.post())
        return fail(dm.a5.lastError());
    bool ok = true;
    {
        Transaction txn = dm.a5.transaction();
        if (!txn.isActive())
            return fail(dm.a5.lastError());
        if (!m.isEmpty()) {
            ok = dm.a5.execute(QStringLiteral(R"(DELETE FROM "werte2" WHERE "MainID" = ? AND "LnrStatMat" = ?)"),
                               currentKeyValues(dm))
                 || fail(dm.a5.lastError());
            ok = ok && (m.remove() || fail(dm.a5.lastError()));
        }
        ok = ok && renumberInTransaction(dm);
        ok = ok && (txn.commit() || fail(dm.a5.lastError()));
    }
    // The cursors re-read what is stored: the renumbered rows, or the untouched ones.
    dm.Table1->refresh();
    m.refresh();
    m.first();
    return ok;
}

bool WriteMessArtStatMat(TDM &dm, double measuredSpeed)
{
    Table &copy = *dm.TMessArtStatMat;
    const Table &plan = *dm.TabMessArt;
    if (!copy.append())
        return fail(dm.a5.lastError());
    for (const char *name : CopiedPlanFields) {
        const QString field = QString::fromLatin1(name);
        copy.setValue(field, plan.asText(field));
    }
    const QString speed = measuredSpeed > 0 ? QString::number(measuredSpeed, 'f', 2)
                                            : plan.asText(QStringLiteral("Speed"));
    copy.setValue(QStringLiteral("ProzentMax1"), speed);
    if (!copy.post()) {
        copy.cancel();
        return fail(dm.a5.lastError());
    }
    return true;
}

} // namespace measurementrecords
