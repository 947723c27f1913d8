// The one evaluation of a finished or changed measurement: curve statistics, then the
// verdicts on the new figures. evaluate() is pure; storeEvaluation() writes its result into
// the measurement record in one post; the data-module functions do both for the current
// measurement and show the statistics messages. The run engine, the graph window, the
// values editor and the reports all call these.
#pragma once

#include "curvepoint.h"
#include "curvestatistics.h"
#include "plansnapshot.h"
#include "result.h"
#include "verdicts.h"

#include <optional>
#include <span>

class Table;
class TDM;

// What the evaluation reads from the measurement record besides the points.
struct StoredFigures {
    WindowFigures figures{};      // `Max`, `Mittelwert`, `Min`, `Ein`, `Aus`, `Einx`, `Ausx`
    double stAbweichung = 0.0;
};

struct MeasurementEvaluation {
    CurveStatistics statistics;
    Verdict verdict;
};

// The statistics of `points` and the verdicts on the figures they give (the entry and exit
// figures come from `stored`).
MeasurementEvaluation evaluate(std::span<const CurvePoint> points, const PlanSnapshot &plan, const StoredFigures &stored);

// The figures of the current row of a `StatMat` view.
StoredFigures storedFiguresOf(const Table &statMat);

// Writes the statistics fields and the verdict codes into the current row of `statMat` and
// posts them as one write. False (Database::lastError()) when the post fails.
bool storeEvaluation(Table &statMat, const MeasurementEvaluation &evaluation);
bool storeVerdict(Table &statMat, const Verdict &verdict);

// Shows the statistics messages of an evaluation in order: StatisticsFailed as a warning,
// the others as plain messages.
void showStatisticsMessages(const QList<TextSlot> &messages);

// What evaluating the current measurement gave: its statistics messages, for the caller to
// show (with showStatisticsMessages) once it is done with its work, and whether it is
// stored, else why not.
struct CurrentEvaluation {
    QList<TextSlot> messages;
    Result<void> stored;
};
// Evaluates and stores the data module's current measurement against `plan`, its sample's
// plan. Without a current measurement nothing is evaluated and `stored` fails without a
// message.
CurrentEvaluation evaluateCurrentMeasurement(TDM &dm, const PlanSnapshot &plan);

// Judges the current measurement against `plan` again on its stored figures (after an
// entry or exit figure was written) and stores the verdict codes.
std::optional<Verdict> judgeCurrentMeasurement(TDM &dm, const PlanSnapshot &plan);

// The limit-crossing depth of the current measurement from its single values
// (`WerteStat`, in view order): writes `Einx` and `Ein` := `Sollwert` when the profile
// crosses the limit of `plan`; true when it wrote them.
bool storeLimitDepth(TDM &dm, const PlanSnapshot &plan);
