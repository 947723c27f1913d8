// The four evaluation points of a measurement (`Ein`, `Einx`, `Aus`, `Ausx`) that a figure
// picked in the single-curve analysis is written into. Works on the current row of a
// `StatMat` view and leaves posting and the verdict to the caller.
#pragma once

#include <QString>

#include <array>
#include <optional>

class Table;

enum class EvaluationPoint { Ein, Einx, Aus, Ausx };

// In the order of the pop-up menu: `Ein`, `Einx`, `Aus`, `Ausx`.
inline constexpr std::array<EvaluationPoint, 4> AllEvaluationPoints{EvaluationPoint::Ein, EvaluationPoint::Einx,
                                                                    EvaluationPoint::Aus, EvaluationPoint::Ausx};

namespace evaluationpoints {

// The `StatMat` field of `point`.
QString fieldName(EvaluationPoint point);
// The first empty one in the order a double click fills them: `Ein`, `Aus`, `Einx`, `Ausx`;
// none when all four hold a value or there is no current measurement.
std::optional<EvaluationPoint> firstEmpty(const Table &statMat);
// True when the current measurement holds a value in `point`.
bool isFilled(const Table &statMat, EvaluationPoint point);
// The question asked before a held value is replaced: the overwrite text, ": ", the value
// held and three blanks.
QString overwriteQuestion(const Table &statMat, EvaluationPoint point);
// Writes the figure text `picked` (read in the locale) into `point` of the current row,
// leaving the row in edit state. Nothing is written, and false returned, for a blank text
// or one that is no number, or when there is no current measurement.
bool write(Table &statMat, EvaluationPoint point, const QString &picked);

} // namespace evaluationpoints
