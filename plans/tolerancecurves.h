// The points of a tolerance curve (TolWerte of one TolList row): numbering, deleting one,
// a range or all, shifting the upper or lower curve, and replacing every point by new
// ones. Each change is one transaction: on any failure every point stays as it was and
// lastError() tells why. The callers refresh the views they show afterwards.
#pragma once

#include <QString>

#include <functional>

class Database;

class ToleranceCurves
{
public:
    enum class Curve { Upper, Lower };

    explicit ToleranceCurves(Database &db) : m_db(db) {}

    // True when a curve is named exactly (case-sensitively) `name`, whatever any view shows.
    bool nameTaken(const QString &name);
    int pointCount(qint64 tolCode);

    // NewLaufNr: LNr := 1..n in the points' stored order; a curve without points stays.
    bool renumber(qint64 tolCode);
    // AllDelete: every point of the curve.
    bool deleteAll(qint64 tolCode);
    // The point `point` (its key), then renumbered.
    bool deletePoint(qint64 tolCode, qint64 point);
    // The points numbered `from`..`to` inclusive, then renumbered.
    bool deleteRange(qint64 tolCode, int from, int to);
    // Adds `by` to ObenY (upper) or UntenY (lower) of every point.
    bool shift(qint64 tolCode, Curve curve, double by);
    // Deletes every point, runs `appendPoints` (which appends the new ones and returns
    // false when it failed), then renumbers.
    bool replacePoints(qint64 tolCode, const std::function<bool()> &appendPoints);

    QString lastError() const;

private:
    Database &m_db;
};
