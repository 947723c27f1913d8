/*
 * Reads chosen pairs of point columns of one stored measurement with a single row query and turns
 * each pair into a chart curve's point list. The caller's vectors are reused as the storage for
 * the result.
 */
#include "storedcurves.h"

#include "curvepoint.h"

#include <optional>

namespace storedcurves {

std::vector<Points> read(Database &db, double mainId, qint64 lnr, std::span<const Pair> pairs,
                         std::vector<Points> memory)
{
    std::vector<Points> curves = std::move(memory);
    curves.resize(pairs.size());
    for (Points &curve : curves) {
        curve.clear();
        curve.reserve(qsizetype(MaxCurvePoints));
    }
    std::vector<Column> columns;
    for (const Pair &pair : pairs)
        columns.insert(columns.end(), {pair.x, pair.y});
    for (const curvestore::PointRow &row : curvestore::readRows(db, {mainId, lnr}, columns).rows) {
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const std::optional<double> x = row.value(pairs[i].x);
            const std::optional<double> y = row.value(pairs[i].y);
            if (!x || !y)
                continue;
            Points &curve = curves[i];
            // The curve parameter is the point's index within its own curve, so a skipped row
            // leaves no gap: the kept points get t = 0, 1, 2 ... even if row 1 had no X.
            curve.append(QCPCurveData(double(curve.size()), *x, *y));
        }
    }
    return curves;
}

} // namespace storedcurves
