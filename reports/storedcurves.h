// Curves of one stored measurement read for drawing: any pairs of its point columns, all in
// one query in point order (`LaufendeNr`, then stored order).
#pragma once

#include <QList>
#include <QtGlobal>

#include <span>
#include <vector>

class Database;

namespace storedcurves {

// The point columns of `werte` a curve can be drawn from.
enum class Column { Tiefe, Haerte, Haerte2, Tiefe2 };

// One curve: X from one column, Y from another.
struct Pair {
    Column x;
    Column y;
};

struct Points {
    QList<double> x;
    QList<double> y;
};

// The curves `pairs` of measurement `lnr` of sample `mainId`, one Points per pair; a point
// whose X or Y is missing is left out of that curve. Empty curves when the read fails.
std::vector<Points> read(Database &db, double mainId, qint64 lnr, std::span<const Pair> pairs);

} // namespace storedcurves
