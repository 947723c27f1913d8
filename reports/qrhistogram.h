// The histogram report: the measurements of the current sample with every result value the
// test plan evaluates. The page header holds the header block (title MessprotokollTitel),
// the sample block with the count of the sample statistics and, when there is one, the
// sample's comment; page 1 the statistics panel (the histogram's value, the active limits
// and the figures of StatAll) beside the batch view's histogram chart, painted from its
// statistics pass; each page
// the column header and one row per measurement, where each of the seven result columns
// (Max, Mittelwert, Min, Ein, Einx, Aus, Ausx) prints only when its plan switch is on; the
// summary the minimum, average and maximum of each printed result column.
// One instance lives from start-up; every run fills it anew from the current rows.
#pragma once

#include "batchreportparts.h"
#include "programwide.h"
#include "reportcommon.h"
#include "reportmodel.h"

#include <QObject>

class QWidget;
class TDM;
struct BatchCharts;

class TQRHistogram : public QObject
{
    Q_OBJECT
public:
    // The histogram and its caption are those of `charts`; both must outlive the report.
    TQRHistogram(TDM &dm, const BatchCharts &charts, QObject *parent = nullptr);

    // The before-print event: fills the report from the sample, its measurements, StatAll,
    // the plan and the batch view's histogram as they are now (no cursor moves).
    const Report &QuickRep1BeforePrint();
    // Fills the report and previews or prints it (right 2 first); false when refused or failed.
    bool run(ReportRun how, QWidget *parent = nullptr);

private:
    TDM &m_dm;
    const BatchCharts &m_charts;
    ReportLogo m_logo;
    Report m_report;
};

inline ProgramWide<TQRHistogram> QRHistogram;
