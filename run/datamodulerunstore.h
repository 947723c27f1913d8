// The run's store over the data module: the current measurement (`StatMat`) of the current
// sample, its points (`werte`) and switch rows (`werte2`). Points go in while they are
// recorded, each batch one small transaction; the mark beside the database names the
// measurement while the run works on it. Finishing a measurement corrects it when the options
// ask for it, evaluates it, keeps the plan copy and stamps date, time and tester.
#pragma once

#include "runmarker.h"
#include "runpointwriter.h"
#include "runstore.h"

#include <QDateTime>

class RunEvaluation;
class TDM;

class DataModuleRunStore : public RunStore
{
public:
    // Over `dm` (open). `evaluation` may be null: measurements are then stored and stamped
    // with date, time and tester but not evaluated (tests of the storage alone).
    DataModuleRunStore(TDM &dm, RunEvaluation *evaluation);

    Result<void> begin() override;
    int measurementCount() override;
    Result<int> pointCount() override;
    Result<void> loadPoints(RunPoints &into) override;
    Result<void> deletePoints() override;
    Result<void> record(const RunPoints &points, int curveCount) override;
    Result<void> paste(const RunPoints &points, int curveCount, bool dropLast) override;
    Result<void> discardRecorded() override;
    Finished finishMeasurement(double motorSpeed) override;
    Result<void> appendMeasurement() override;
    Result<void> deleteMeasurement() override;
    Result<void> deleteMeasurementBack(int back) override;
    Result<void> switchChanged(double storedX, double y) override;
    bool firstFrameOk(const RunPoints &points) override;
    Result<void> settled() override;
    QString describeStored() override;

    // Finishes the current measurement (finishMeasurement() the run's) with `stamp` as its
    // date and time: a measurement an interrupted run left gets the time its run began.
    Finished finishCurrent(double motorSpeed, const QDateTime &stamp);

private:
    // Marks the current measurement and points the writer at it.
    Result<void> follow();
    // The mark beside the database now open.
    RunMarker marker() const;
    // The compliance correction of the finished curve, when the options ask for it and it
    // is not corrected yet; a failure when it could not be stored.
    Result<void> correctIfAsked();
    // Statistics and verdict (their messages into `notes`), plan copy and date of the
    // current measurement, in the caller's transaction.
    Result<void> evaluateAndStamp(QStringList &notes, double motorSpeed, const QDateTime &stamp);

    TDM &m_dm;
    RunEvaluation *m_evaluation;
    RunPointWriter m_writer;
};
