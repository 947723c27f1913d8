/*
 * Maps the four evaluation points to their StatMat fields and reads or writes them on the table's
 * current row. firstEmpty() walks FillOrder with isFilled(), overwriteQuestion() shows the held
 * value, and write() parses a picked figure in the default locale before setting the field.
 */
#include "evaluationpoints.h"

#include "table.h"
#include "textslots.h"

#include <QLocale>

namespace evaluationpoints {

namespace {

// A double click fills the first empty one in this order.
constexpr std::array<EvaluationPoint, 4> FillOrder{EvaluationPoint::Ein, EvaluationPoint::Aus, EvaluationPoint::Einx,
                                                   EvaluationPoint::Ausx};

} // namespace

QString fieldName(EvaluationPoint point)
{
    switch (point) {
    case EvaluationPoint::Ein: return QStringLiteral("Ein");
    case EvaluationPoint::Einx: return QStringLiteral("Einx");
    case EvaluationPoint::Aus: return QStringLiteral("Aus");
    case EvaluationPoint::Ausx: return QStringLiteral("Ausx");
    }
    // Reached only for a value outside the enum, which then gives an empty field name.
    return {};
}

bool isFilled(const Table &statMat, EvaluationPoint point)
{
    return !statMat.isNull(fieldName(point));
}

std::optional<EvaluationPoint> firstEmpty(const Table &statMat)
{
    // An empty table has no current row, so no point is offered even though every field would read
    // as empty.
    if (statMat.isEmpty())
        return std::nullopt;
    for (EvaluationPoint point : FillOrder)
        if (!isFilled(statMat, point))
            return point;
    return std::nullopt;
}

QString overwriteQuestion(const Table &statMat, EvaluationPoint point)
{
    QLocale locale;
    // The held value shows in the default locale with up to 15 significant digits and no group
    // separator, so 1234.5 is not split into thousands.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return uiText(TextSlot::OverwriteFigureQuestion) + QStringLiteral(": ")
           + locale.toString(statMat.asDouble(fieldName(point)), 'g', 15) + QStringLiteral("   ");
}

bool write(Table &statMat, EvaluationPoint point, const QString &picked)
{
    if (statMat.isEmpty() || picked.trimmed().isEmpty())
        return false;
    bool ok = false;
    // Parsing uses the default locale, the same one figureText() formats with by default, so a
    // figure shown in the window reads back as a number.
    const double value = QLocale().toDouble(picked.trimmed(), &ok);
    // setValue runs only after a successful parse, and its result becomes the return value.
    return ok && statMat.setValue(fieldName(point), value);
}

} // namespace evaluationpoints
