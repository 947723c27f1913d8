// Where a run keeps its results: the current measurement record and its points.
#pragma once

#include <QString>

struct RunPoints;

class RunStore
{
public:
    virtual ~RunStore() = default;

    virtual int measurementCount() = 0;
    virtual int pointCount() = 0;                              // points of the current measurement
    virtual void loadPoints(RunPoints &into) = 0;              // current points into the buffer
    virtual void deletePoints() = 0;
    // Writes slots 0..count-1 (without the last when dropLast) as the measurement's points in one
    // transaction; curveCount 2 also writes the return curve. Empty on success, else the error
    // (nothing of the curve is then stored).
    virtual QString paste(const RunPoints &points, int curveCount, bool dropLast) = 0;
    virtual void finishMeasurement() = 0;                      // statistics, plan copy, verdict, date
    virtual void appendMeasurement() = 0;                      // the next cycle's record
    virtual void deleteMeasurement() = 0;                      // the current one, with its points
    virtual void deleteMeasurementBack(int back) = 0;          // back records before the last
    // A change of the switch contact: a switch row, and the first/later switch values.
    virtual void switchChanged(double storedX, double y) = 0;
    virtual bool firstFrameOk(const RunPoints &points) = 0;   // limit frame 1 over the curve
};
