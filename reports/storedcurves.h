// Curves of one stored measurement read for drawing: any pairs of its point columns, all in
// one query in point order (`LaufendeNr`, then stored order), straight into the form a
// chart's curve holds, so that drawing them copies nothing.
#pragma once

#include "curvestore.h"
#include "plotting.h"

#include <QVector>
#include <QtGlobal>

#include <span>
#include <vector>

class Database;

namespace storedcurves {

// The point columns a curve can be drawn from.
using Column = curvestore::PointColumn;

// One curve: X from one column, Y from another.
struct Pair {
    Column x;
    Column y;
};

// One curve's points in drawing order (t = 0, 1, 2 ...), ready for QCPCurve::data()->set().
using Points = QVector<QCPCurveData>;

// The curves `pairs` of measurement `lnr` of sample `mainId`, one Points per pair; a point
// whose X or Y is missing is left out of that curve. Empty curves when the read fails. The
// curves are written into the memory of `memory`'s Points (their points are dropped), so that
// a caller who reads again and again writes into memory it has written before; a Points that
// still shares its memory gets new memory.
std::vector<Points> read(Database &db, double mainId, qint64 lnr, std::span<const Pair> pairs,
                         std::vector<Points> memory = {});

} // namespace storedcurves
