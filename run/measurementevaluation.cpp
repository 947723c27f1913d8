/*
 * Computes a measurement's statistics and verdicts and writes them into its StatMat row.
 * evaluate() starts from the stored window figures, replaces each one the statistics produce, and
 * judges the result. storeEvaluation() and storeVerdict() set the fields and post once. The TDM
 * functions read the current row's points through the a5 database, evaluate, store, and cancel the
 * row after a failed post so that the unposted values are not written by a later cursor move.
 */
#include "measurementevaluation.h"

#include "curvestore.h"
#include "globals.h"
#include "suspendupdates.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"
#include "userdialogs.h"

namespace {

MeasurementKey currentKey(const Table &statMat)
{
    // Pairs the row's MainID, read as a double, with the view's current key; both the curve read
    // and the point read use this key.
    return {statMat.asDouble(QStringLiteral("MainID")), statMat.currentKey()};
}

// A failed write is reported and dropped, so no half-written figures are posted later.
bool reportFailedWrite(TDM &dm)
{
    showError(dm.a5.lastError());
    dm.TStatMat->cancel();
    return false;
}

void setVerdict(Table &statMat, const Verdict &v)
{
    statMat.setValue(QStringLiteral("UrteilCode1"), v.UrteilCode1);
    statMat.setValue(QStringLiteral("Bruchwahrscheinlichkeit"), v.Bruchwahrscheinlichkeit);
    statMat.setValue(QStringLiteral("UrteilCode2"), v.UrteilCode2);
    statMat.setValue(QStringLiteral("UrteilCode3"), v.UrteilCode3);
    statMat.setValue(QStringLiteral("UrteilCode"), v.UrteilCode);
}

} // namespace

MeasurementEvaluation evaluate(std::span<const CurvePoint> points, const PlanSnapshot &plan, const StoredFigures &stored)
{
    MeasurementEvaluation result;
    result.statistics = MakeStat(points, plan.reihen, stored.stAbweichung);
    // Starts from the stored figures, so a window the statistics do not produce keeps its stored
    // value: if the statistics yield Max but no Ein, Ein stays as read from the row.
    WindowFigures figures = stored.figures;
    for (const ToleranceWindowDef &def : toleranceWindows()) {
        if (const auto v = result.statistics.value(QString::fromLatin1(def.figureField)))
            figures[std::size_t(def.window)] = *v;
    }
    result.verdict = GetTolFrameOK(figures, plan, points);
    return result;
}

StoredFigures storedFiguresOf(const Table &statMat)
{
    StoredFigures stored;
    for (const ToleranceWindowDef &def : toleranceWindows())
        stored.figures[std::size_t(def.window)] = statMat.asDouble(QString::fromLatin1(def.figureField));
    stored.stAbweichung = statMat.asDouble(QStringLiteral("StAbweichung"));
    return stored;
}

bool storeEvaluation(Table &statMat, const MeasurementEvaluation &evaluation)
{
    // Bound controls see the finished record once, not each field on its way.
    SuspendUpdates quiet(statMat);
    for (const StatField &f : evaluation.statistics.fields)
        statMat.setValue(f.name, f.value);
    setVerdict(statMat, evaluation.verdict);
    // Statistics and verdict go out in one post; on a failure the row stays in edit for the caller
    // to cancel.
    return statMat.post();
}

bool storeVerdict(Table &statMat, const Verdict &verdict)
{
    setVerdict(statMat, verdict);
    return statMat.post();
}

void showStatisticsMessages(const QList<TextSlot> &messages)
{
    for (TextSlot slot : messages) {
        if (slot == TextSlot::StatisticsFailed)
            showWarning(uiText(slot));
        else
            showMessage(uiText(slot));
    }
}

CurrentEvaluation evaluateCurrentMeasurement(TDM &dm, const PlanSnapshot &plan)
{
    Table &statMat = *dm.TStatMat;
    if (statMat.isEmpty())
        return {.messages = {}, .stored = Failure{}};
    // Figures of a curve that could not be read are no figures of it.
    const curvestore::StoredCurve curve = curvestore::readCurve(dm.a5, currentKey(statMat));
    // A failed curve read returns before any field is set, so the row is never put into edit.
    if (!curve.ok)
        return {.messages = {}, .stored = Failure{dm.a5.lastError()}};
    const MeasurementEvaluation evaluation = evaluate(curve.points, plan, storedFiguresOf(statMat));
    if (!storeEvaluation(statMat, evaluation)) {
        // The figures are not posted later by a move of the cursor either.
        const QString error = dm.a5.lastError();
        statMat.cancel();
        return {.messages = evaluation.statistics.messageSlots, .stored = Failure{error}};
    }
    return {.messages = evaluation.statistics.messageSlots, .stored = {}};
}

std::optional<Verdict> judgeCurrentMeasurement(TDM &dm, const PlanSnapshot &plan)
{
    Table &statMat = *dm.TStatMat;
    if (statMat.isEmpty())
        return std::nullopt;
    const std::vector<CurvePoint> points = curvestore::readPoints(dm.a5, currentKey(statMat));
    // No statistics are recomputed here; the verdict rests only on the figures already stored in
    // the row.
    const Verdict verdict = GetTolFrameOK(storedFiguresOf(statMat).figures, plan, points);
    // reportFailedWrite always returns false, so a failed store shows the error, cancels the row
    // and yields nullopt.
    if (!storeVerdict(statMat, verdict) && !reportFailedWrite(dm))
        return std::nullopt;
    return verdict;
}

bool storeLimitDepth(TDM &dm, const PlanSnapshot &plan)
{
    Table &statMat = *dm.TStatMat;
    const Table &values = *dm.TWerteStat;
    if (statMat.isEmpty())
        return false;
    const int tiefe = values.fieldIndex(QStringLiteral("Tiefe"));
    const int haerte = values.fieldIndex(QStringLiteral("Haerte"));
    std::vector<DepthValue> rows;
    for (const QVariantList &row : values.rows())
        rows.push_back({row.at(tiefe).toDouble(), row.at(haerte).toDouble()});
    const double sollwert = plan.sollwert;
    const std::optional<double> depth = GetEHT(rows, sollwert);
    // When GetEHT finds no crossing, nothing is written and the row is not edited.
    if (!depth)
        return false;
    statMat.setValue(QStringLiteral("Einx"), *depth);
    statMat.setValue(QStringLiteral("Ein"), sollwert);
    // A failed post shows the error and cancels the row before returning false.
    return statMat.post() || reportFailedWrite(dm);
}
