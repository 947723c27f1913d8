// Where a run keeps its results: the current measurement record and its points. Points reach
// the store while they are recorded (record(), at least once a second), so a crash loses at
// most the last second; paste() settles a curve set, so the measurement keeps exactly its
// points (the last one dropped after a Stop). A run marks its measurement while it works on
// it (begin(), appendMeasurement()) and clears the mark once the measurement is settled
// (settled()), so the next start can finish what a crash left.
#pragma once

#include "result.h"

#include <QString>
#include <QStringList>

struct RunPoints;

// A measurement is a curve from two points on; a run that ends with fewer does not keep it.
inline bool tooShortToKeep(int points)
{
    return points < 2;
}

class RunStore
{
public:
    virtual ~RunStore() = default;

    // Every write reports its outcome; a failure tells why (the file and the reason), and
    // what was stored before it stays.

    // A run begins on the current measurement. A failure tells why the store cannot take the
    // run (nothing was written then).
    virtual Result<void> begin() = 0;
    virtual int measurementCount() = 0;
    // Points of the current measurement; a failed read is a failure, never "no points".
    virtual Result<int> pointCount() = 0;
    // The current points into the buffer (a continued series); they count as stored.
    virtual Result<void> loadPoints(RunPoints &into) = 0;
    virtual Result<void> deletePoints() = 0;
    // Stores the slots changed since the last call (and any slot before them not yet stored)
    // in one small transaction; curveCount 2 also writes the return curve. On a failure what
    // was stored before stays.
    virtual Result<void> record(const RunPoints &points, int curveCount) = 0;
    // Settles the curve set: the measurement's points become slots 0..count-1 (without the
    // last when dropLast), in one transaction written through to the disk. On a failure what
    // record() stored stays.
    virtual Result<void> paste(const RunPoints &points, int curveCount, bool dropLast) = 0;
    // The hard stop: removes what record() stored for the current curve set.
    virtual Result<void> discardRecorded() = 0;
    // Statistics, plan copy with the measured motor speed (0: none), verdict, date. The notes
    // are for the user (statistics messages), also when the measurement could not be written.
    struct Finished {
        QStringList notes;
        Result<void> stored;
    };
    virtual Finished finishMeasurement(double motorSpeed) = 0;
    // The next cycle's record, which the run follows from now on.
    virtual Result<void> appendMeasurement() = 0;
    virtual Result<void> deleteMeasurement() = 0;              // the current one, with its points
    // Deletes the measurement `back` records before the last one made and numbers the rest
    // again.
    virtual Result<void> deleteMeasurementBack(int back) = 0;
    // A change of the switch contact: a switch row, and the first/later switch values.
    virtual Result<void> switchChanged(double storedX, double y) = 0;
    virtual bool firstFrameOk(const RunPoints &points) = 0;   // limit frame 1 over the curve
    // The run's measurement is stored or removed: the next start has nothing to finish.
    virtual Result<void> settled() = 0;
    // "points of measurement n of sample s" for a message about what is stored.
    virtual QString describeStored() = 0;
};
