// The run's store over the data module: the current measurement (`StatMat`) of the current
// sample, its points (`werte`) and switch rows (`werte2`). Points go in as one transaction.
// Finishing a measurement corrects it when the options ask for it, evaluates it, keeps the
// plan copy and stamps date, time and tester.
#pragma once

#include "runstore.h"

class RunEvaluation;
class TDM;

class DataModuleRunStore : public RunStore
{
public:
    // Over `dm` (open). `evaluation` may be null: measurements are then stored and stamped
    // with date, time and tester but not evaluated (tests of the storage alone).
    DataModuleRunStore(TDM &dm, RunEvaluation *evaluation);

    int measurementCount() override;
    int pointCount() override;
    void loadPoints(RunPoints &into) override;
    void deletePoints() override;
    QString paste(const RunPoints &points, int curveCount, bool dropLast) override;
    void finishMeasurement() override;
    void appendMeasurement() override;
    void deleteMeasurement() override;
    void deleteMeasurementBack(int back) override;
    void switchChanged(double storedX, double y) override;
    bool firstFrameOk(const RunPoints &points) override;

private:
    // The compliance correction of the finished curve, when the options ask for it.
    void correctIfAsked();

    TDM &m_dm;
    RunEvaluation *m_evaluation;
};
