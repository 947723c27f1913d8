// The three reports of the multi-curve overlay, filled from what the overlay window prepared:
// its chart, the measurement table narrowed to the drawn measurements, the range
// MultiCurveFromNr..MultiCurveToNr, LastSeriesDate/Time and the active limits.
//
//   - TQRMulti, the multi-curve protocol: one page with the header, the range, the unit
//     and the active limits, and the overlay chart.
//   - TQRMultiStat, the multi-curve statistics: the header on every page with the current
//     plan's limits of Max, Mittelwert and Min, the comment when there is one, the chart on
//     page 1, one row per drawn measurement and the MIN / AVERAGE / MAX summary.
//   - TFQRMultistatBemerk, the multi-curve remarks: as the statistics with the Max limits
//     only, the identification and remark of each measurement, and no summary.
//
// One instance each lives from start-up to the end, so the logo keeps the picture of its
// last successful load. The caller of the statistics computes statistic 1 first.
#pragma once

#include "programwide.h"
#include "reportcommon.h"
#include "reportmodel.h"

#include <QObject>

class QCustomPlot;
class QWidget;
class TDM;

class MultiCurveReport : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Protocol, Statistics, Remarks };

    // `dm` must outlive the report.
    MultiCurveReport(Kind kind, TDM &dm, QObject *parent = nullptr);

    // The before-print event: fills the report from the data module's current rows, the
    // range values and a copy of `overlayChart` as it is now (no cursor moves). The report
    // stays valid until the next call.
    const Report &QuickRep1BeforePrint(QCustomPlot &overlayChart);
    // Fills the report and shows its preview over `parent` (right 2 first).
    void preview(QCustomPlot &overlayChart, QWidget *parent);
    // Fills the report and prints it without a dialog (right 2 first); false when nothing
    // was printed.
    bool print(QCustomPlot &overlayChart);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
    TDM &m_dm;
    ReportLogo m_logo;
    Report m_report;
};

class TQRMulti final : public MultiCurveReport
{
    Q_OBJECT
public:
    explicit TQRMulti(TDM &dm, QObject *parent = nullptr) : MultiCurveReport(Kind::Protocol, dm, parent) {}
};

class TQRMultiStat final : public MultiCurveReport
{
    Q_OBJECT
public:
    explicit TQRMultiStat(TDM &dm, QObject *parent = nullptr) : MultiCurveReport(Kind::Statistics, dm, parent) {}
};

class TFQRMultistatBemerk final : public MultiCurveReport
{
    Q_OBJECT
public:
    explicit TFQRMultistatBemerk(TDM &dm, QObject *parent = nullptr) : MultiCurveReport(Kind::Remarks, dm, parent) {}
};

inline ProgramWide<TQRMulti> QRMulti;
inline ProgramWide<TQRMultiStat> QRMultiStat;
inline ProgramWide<TFQRMultistatBemerk> FQRMultistatBemerk;
