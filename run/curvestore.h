// Reading and updating the points of one measurement (`werte` rows of one `StatMat` row),
// and turning a buffered curve into a tolerance band. Bulk work is one prepared statement.
#pragma once

#include "curvepoint.h"

#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <span>
#include <vector>

class Database;

// The measurement a curve belongs to: `StatMat.MainID` and `StatMat.Lnr`.
struct MeasurementKey {
    double mainId = 0.0;
    qint64 lnr = 0;
};

namespace curvestore {

// Every point of the measurement, in point order (`LaufendeNr`, then stored order). Not
// clamped: the statistics see every stored row.
std::vector<CurvePoint> readPoints(Database &db, const MeasurementKey &key);

// The points as readPoints() gives them, and what a change of them needs to know besides.
struct StoredCurve {
    bool ok = false;        // false: the read failed (Database::lastError())
    bool numbered = false;  // the running numbers are the integers 1..n without gaps or repeats
    std::vector<CurvePoint> points;
};
StoredCurve readCurve(Database &db, const MeasurementKey &key);

// One column an update of points sets, to the SQL expression `value` over the old row.
struct PointAssignment {
    QString column;
    QString value;
};
// Sets `assignments` in every point of the measurement (one UPDATE; `params` are its
// parameters ?1.., the expressions' own) and gives the points as the update left them,
// collected while it wrote them; read again only when it visited them out of point order.
StoredCurve updatePoints(Database &db, const MeasurementKey &key, const std::vector<PointAssignment> &assignments,
                         const QVariantList &params);

// One row of a tolerance band (`TolWerte`).
struct TolerancePoint {
    double obenY = 0.0;
    double obenX = 0.0;
    double untenY = 0.0;
    double untenX = 0.0;
    int lnr = 0;
};

// v cut to 4 decimals toward zero.
double cutTo4Decimals(double v);
// The band one Y unit above and below each point, with X and Y cut to 4 decimals.
std::vector<TolerancePoint> toleranceBand(std::span<const CurvePoint> points);

} // namespace curvestore
