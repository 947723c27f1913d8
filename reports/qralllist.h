// The statistics of a measurement series: the measurements of the current sample with
// their maximum, mean and minimum, and for each of these results that the test plan
// evaluates (CheckMAX, CheckMid, CheckMin) a column of statistics over the sample's
// measurements: count, minimum, mean, maximum, range, standard deviation, variance,
// coefficient of variation, Cpk, three standard deviations and the mean -3s and +3s. The
// title band holds the header block (title MessprotokollTitel2), the sample block and the
// plan's tolerances of the three results. Previewed from the measurement list.
// One instance lives from start-up; every run sets each part on or off anew.
#pragma once

#include "batchreportparts.h"
#include "programwide.h"
#include "reportcommon.h"
#include "reportmodel.h"
#include "samplestatistics.h"

#include <QObject>

class QWidget;
class TDM;

class TQRAllList : public QObject
{
    Q_OBJECT
public:
    // `dm` must outlive the report.
    explicit TQRAllList(TDM &dm, QObject *parent = nullptr);

    // The before-print event: runs the sample statistics for the maximum (1), the minimum
    // (3) and the mean (2), each when the plan evaluates it, and fills the report. The count
    // line shows the count of the first statistics run (of StatAll as it stands when none
    // runs), so it always belongs to the columns printed. Afterwards StatAll holds the
    // figures of the last part computed.
    const Report &QuickRep1BeforePrint();
    // Fills the report and previews or prints it (right 2 first); false when refused or failed.
    bool run(ReportRun how, QWidget *parent = nullptr);

private:
    TDM &m_dm;
    SampleStatistics m_statistics;
    ReportLogo m_logo;
    Report m_report;
};

inline ProgramWide<TQRAllList> QRAllList;
