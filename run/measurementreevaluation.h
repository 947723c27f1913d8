// The step every change of a measurement's points ends with: judge the measurement again
// from its stored points and store its statistics and verdict. The editor calls it inside
// its own transaction, so points, statistics and verdict are stored together or not at all.
#pragma once

#include "curvepoint.h"
#include "result.h"

#include <QtGlobal>

#include <span>

class Database;

class MeasurementReevaluation
{
public:
    virtual ~MeasurementReevaluation() = default;
    // Recomputes and stores the statistics and verdict of measurement `statMatLnr` from its
    // points as stored now. Runs inside the caller's open transaction and opens none of its
    // own; a failure makes the caller roll back.
    virtual Result<void> reevaluate(Database &db, qint64 statMatLnr) = 0;
    // The same when the caller already holds the points as stored now, in point order (as
    // curvestore::readPoints() gives them), and the re-evaluation need not read them again.
    // A re-evaluation that reads the stored points itself keeps the default.
    virtual Result<void> reevaluateWith(Database &db, qint64 statMatLnr, std::span<const CurvePoint> points)
    {
        Q_UNUSED(points);
        return reevaluate(db, statMatLnr);
    }
};
