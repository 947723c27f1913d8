// The batch list: the measurements of the current sample as the batch view shows them. The
// page header holds the header block (title MessprotokollTitel2) and the sample block with
// the count of the sample statistics; page 1 the batch view's trend chart, painted from the
// measurements as the view has it set up; each
// page the column header and one row per measurement (number, Min, Mittelwert, Max, date,
// time, verdict, tester); the summary the count and the minimum, average and maximum of
// Min, Mittelwert and Max; the page footer the page, the sample number and the footer line.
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

class TQRListForm : public QObject
{
    Q_OBJECT
public:
    // The trend chart is painted as `charts` has it set up; both must outlive the report.
    TQRListForm(TDM &dm, const BatchCharts &charts, QObject *parent = nullptr);

    // The before-print event: fills the list from the sample, its measurements, StatAll and
    // the batch view's trend set-up as they are now (no cursor moves).
    const Report &QuickRep1BeforePrint();
    // Fills the list and previews or prints it (right 2 first); false when refused or failed.
    bool run(ReportRun how, QWidget *parent = nullptr);

    // Series of the trend chart the list prints: Min, Mittelwert, Max, seven lines, Ein, Aus.
    static constexpr int ChartSeries = 12;

private:
    TDM &m_dm;
    const BatchCharts &m_charts;
    ReportLogo m_logo;
    Report m_report;
};

inline ProgramWide<TQRListForm> QRListForm;
