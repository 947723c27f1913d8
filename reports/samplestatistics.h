// The statistics of one result value over the measurements of the current sample, one
// complete pass (GetStat): the values of the measurements in the measurement table's view
// that are not marked as left out are read in one bound query; their histogram classes and
// capability figures against the value's limits in the sample's test plan are computed; the
// figures are written into the sample's first statistics record (StatAll, appended once,
// then reused) and the limits into the sample (OtolA upper, UtolA lower), each posted.
// The batch view, the multi-curve window, the print menu and the reports run it; the
// histogram chart is painted from its result (histogramchart.h).
#pragma once

#include "capabilityfigures.h"
#include "histogramclasses.h"
#include "planrow.h"
#include "statisticfield.h"

#include <QString>

#include <vector>

class Database;
class TDM;
class Table;

// What one pass found and wrote.
struct StatisticsPass {
    int number = StatisticField::First;  // the statistic number it ran for (1..10)
    bool ran = false;          // false: the measurement table was closed or no sample is current
    QString valueLabel;        // display label of the value field; empty for 9 and 10
    double lower = 0.0;        // the limits as the sample now holds them (UtolA, OtolA)
    double upper = 0.0;
    std::vector<double> values;       // the values counted, in the view's order
    HistogramClasses histogram;
    CapabilityFigures figures;        // as written into StatAll
    bool show3s = false;              // the plan option for the mean +-3s lines
    QString lowerLabel;               // display labels of the plan's UTolA and OTolA
    QString upperLabel;
    QString error;                    // why a record could not be written; empty when all went in
};

class SampleStatistics
{
public:
    // Over the data module's samples (Table1), measurements (TStatMat), statistics records
    // (TStatAll) and plans; `dm` must outlive this object.
    explicit SampleStatistics(TDM &dm);

    // One pass for statistic number `number` (outside 1..10 it runs for 1), against the
    // plan of the current sample, read by its key: the data module's plan row stays where it
    // is, and the measurement table keeps its current row and filter.
    StatisticsPass GetStat(int number);

private:
    // The sample's limits: OtolA := upper, UtolA := lower, posted (no post when the sample
    // holds them already and has no pending edit); the current measurement stays current.
    bool WriteToltoTable1(double upper, double lower);
    // The values of `field` over the measurements in view that carry no mark (a Reserve2
    // of blanks is no mark); none when the view holds fewer than two measurements.
    std::vector<double> MakeBarDataMem(const QString &field, QString &error);
    // The figures into the sample's first StatAll record, appended when there is none.
    bool MakeStatMem(const CapabilityFigures &figures);

    Database &m_db;
    Table &m_samples;
    Table &m_measurements;
    Table &m_statistics;
    PlanRow m_plan;  // the sample's plan, read by its key
};
