// The point edits of one measurement: Y and X zeroing with their undo, the compliance
// correction (`Korrigieren`) with its undo, deleting one point or a range of points.
// Each edit is one transaction: the points change, the measurement record keeps what was
// done (`Horizontal`, `Vertikal`, `Reserve`), and the measurement is judged again through
// MeasurementReevaluation. A failure anywhere rolls everything back.
#pragma once

#include "curvepoint.h"
#include "curvestore.h"
#include "pointrange.h"

#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

class Database;
class MeasurementReevaluation;

class MeasuredValuesEditor
{
public:
    // What the measurement record says about the edits (a null field reads 0).
    struct State {
        qint64 mainId = 0;
        double horizontal = 0.0;   // Y offset removed by the last Y zeroing; 0 = not Y-zeroed
        double vertikal = 0.0;     // X offset removed by the last X zeroing; 0 = not X-zeroed
        double reserve = 0.0;      // 1 = corrected
        double min = 0.0;          // curve minimum, the Y zeroing's offset
        int anzahl = 0;            // number of points
    };

    // `db` and `reevaluation` must outlive the editor.
    MeasuredValuesEditor(Database &db, MeasurementReevaluation &reevaluation);

    // The record of measurement `statMatLnr`; nullopt when there is none.
    std::optional<State> state(qint64 statMatLnr);

    // Every edit returns false with lastError() set and nothing changed when it fails.
    // `reihen` is the plan's number of curves (1 = forward curve only).

    // Haerte -= Min (Haerte2 too unless reihen is 1), points renumbered 1..n; Horizontal := Min.
    bool zeroY(qint64 statMatLnr, int reihen);
    // Haerte += Horizontal (Haerte2 too unless reihen is 1); Horizontal := 0.
    bool undoZeroY(qint64 statMatLnr, int reihen);
    // Tiefe -= c (Tiefe2 too when reihen > 1), renumbered 1..n; Vertikal := c, where c is
    // the smallest of the first and last point's Tiefe and (reihen > 1) the first Tiefe2.
    bool zeroX(qint64 statMatLnr, int reihen);
    // Tiefe += Vertikal (Tiefe2 too when reihen > 1); Vertikal := 0.
    bool undoZeroX(qint64 statMatLnr, int reihen);
    // Compliance correction by `factor`: a positive X moves down by |factor * Y|, then a
    // negative X moves up by the same amount (the sign is tested again after the first
    // move); X = 0 stays. Tiefe2/Haerte2 likewise when reihen > 1. Reserve := 1.
    bool Korrigieren(qint64 statMatLnr, int reihen, double factor);
    // The reverse moves (positive X up, then negative X down); Reserve := 0.
    bool undoKorrigieren(qint64 statMatLnr, int reihen, double factor);
    // Deletes the point with key `pointKey` (werte.Nummer) of this measurement; the other
    // points keep their numbers. Both deletes stamp the measurement with today's date, the
    // time and the active tester.
    bool deletePoint(qint64 statMatLnr, qint64 pointKey);
    // Deletes this measurement's points numbered range.from..range.to; a range that is not
    // deletable changes nothing and succeeds.
    bool deleteRange(qint64 statMatLnr, const PointRange &range);

    QString lastError() const { return m_error; }
    // The measurement's points in point order as the last successful edit left them (the
    // change collected or read them for the re-evaluation): whoever shows the points takes
    // them from here instead of reading them again. Empty after a failed edit, and when the
    // points are not numbered 1..n (the stored numbers then tell more than these).
    const std::vector<CurvePoint> &points() const { return m_points; }
    // The value columns of points() that the last edit changed, in the order of PointColumn
    // (the running numbers when it renumbered them); the others are as they were stored before.
    // Empty whenever points() is, and after a deletion, which changes rows rather than values.
    const std::vector<curvestore::PointColumn> &changedColumns() const { return m_changedColumns; }

private:
    struct Change;
    // Runs the change `build` makes from the measurement's state in one transaction.
    bool run(qint64 statMatLnr, const std::function<Change(const State &)> &build);
    std::optional<double> xZeroOffset(const State &state, qint64 statMatLnr, int reihen);
    bool fail(const QString &message);

    Database &m_db;
    MeasurementReevaluation &m_reevaluation;
    QString m_error;
    std::vector<CurvePoint> m_points;
    std::vector<curvestore::PointColumn> m_changedColumns;
};
