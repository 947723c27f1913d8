// The multi-curve overlay window: the curves of consecutive measurements of the current
// sample, from the current one on, in one chart, with the plan's tolerance curve, limit
// lines and evaluation frames copied from the graph window. While it is open the
// measurement table shows just the drawn measurements, which the multi-curve protocols
// print. Shown modally from the measurement list between BeforePrint and AfterPrint; the
// print menu prints its statistics without showing it (printStatistics).
#pragma once

#include "overlaybuilder.h"
#include "planoptions.h"
#include "programwide.h"
#include "samplestatistics.h"
#include "storedcurves.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class CopiedSeries;
class TFQRMultistatBemerk;
class TQRMulti;
class TQRMultiStat;
class QCPCurve;
class QCustomPlot;
class QToolBar;
class QToolButton;
class TDM;
class TFormDataView;
class TFormMain;

class TMultiCurve : public QDialog
{
    Q_OBJECT
public:
    struct Parts {
        TDM &dm;
        TFormMain &graph;   // its refresh is held, its tolerance and frame series copied
    };

    // The parts must outlive the window.
    explicit TMultiCurve(Parts parts, QWidget *parent = nullptr);
    ~TMultiCurve() override;

    // The single-curve analysis, whose refresh is held with the graph's while the overlay
    // is open.
    void setAnalysisView(TFormDataView *view) { m_analysis = view; }

    // The reports of the three print buttons, which stay disabled until they are set; the
    // reports must outlive the window.
    struct Reports {
        TQRMulti &protocol;
        TQRMultiStat &statistics;
        TFQRMultistatBemerk &remarks;
    };
    void setReports(const Reports &reports);

    // The measurement list's command: nothing at the end of the measurement table;
    // otherwise BeforePrint, the window modally, AfterPrint.
    void showFromList();
    // Holds the refresh of the graph (and of the analysis while it shows) and remembers the
    // current measurement.
    void BeforePrint();
    // Drops the measurement filter, returns to the remembered measurement and lets both
    // charts refresh again. Also runs when the window closes; running it twice is harmless.
    void AfterPrint();

    // Builds the overlay from the current measurement: draws the curves, sets the range
    // `MultiCurveFromNr`..`MultiCurveToNr`, filters the measurement table to the drawn
    // measurements and takes the last one's date and time.
    void ShowLineClick();
    // The print buttons: previews of the statistics (after statistic 1 of the drawn
    // measurements), the protocol and the remarks; right 2 for each.
    void ProtokollStatClick();
    void ChargePrintClick();
    void ButtonPrintMultiBemerkClick();
    // The print menu's job: right 2; nothing at the end of the measurement table; otherwise
    // the overlay is built without showing the window, statistic 1 computed, the
    // statistics printed without a dialog, and everything released as on closing. True
    // when the report was printed.
    bool printStatistics();
    // The tool buttons.
    void TolKureinClick();
    void TolLinienClick();
    void ToolButton1Click();
    void ToolButton3Click();
    void XMinimumClick();
    void yMinimumClick();
    void ButtonSaveBMPClick();

    // The layout of the last build.
    const overlay::Layout &layout() const { return m_layout; }

    QCustomPlot *DBChart1;
    QToolButton *ToolButton3;
    QToolButton *TolKurein;
    QToolButton *TolLinien;
    QToolButton *XMinimum;
    QToolButton *yMinimum;
    QToolButton *ButtonSaveBMP;
    QToolButton *ProtokollStat;
    QToolButton *ChargePrint;
    QToolButton *ButtonPrintMultiBemerk;
    QToolButton *ToolButton1;
    QToolButton *schliessen;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildToolBar();
    void buildChart();
    void applyTexts();
    void FormShow();
    void drawLimitLines();
    void scaleAxes();
    bool planHasToleranceCurve() const;

    TDM &m_dm;
    TFormMain &m_graph;
    TFormDataView *m_analysis = nullptr;
    PlanOptions m_options;
    SampleStatistics m_statistics;
    std::optional<Reports> m_reports;
    QToolBar *m_toolBar = nullptr;
    std::vector<QToolButton *> m_toolButtons;  // in the order of the tool table
    std::vector<QCPCurve *> m_series;
    std::vector<std::unique_ptr<CopiedSeries>> m_copies;   // series 0..3, then the 16 frame edges
    // The points of the drawn curves, shared with them, whose memory the next build reuses.
    std::vector<storedcurves::Points> m_drawnPoints;
    overlay::Layout m_layout;
    std::optional<double> m_fixedMaxX;
    std::optional<double> m_fixedMaxY;
    bool m_holding = false;
};

inline ProgramWide<TMultiCurve> MultiCurve;
