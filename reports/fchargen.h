// The batch view: all measurements of the current sample at once. A trend chart of their
// result values over the measurement number with the test plan's tolerance lines, and below
// it the histogram of one result value with the sample's capability figures (StatAll), which
// the next-histogram button cycles through the values 1..7. Shown modally from the
// measurement list; the print menu runs its show handler without showing it. What the charts
// show is kept in the batch charts (batchcharts.h), from which the reports paint theirs.
#pragma once

#include "batchcharts.h"
#include "planrow.h"
#include "programwide.h"
#include "samplestatistics.h"
#include "trendchart.h"

#include <QDialog>

#include <array>
#include <memory>
#include <vector>

class QCustomPlot;
class QFrame;
class QLabel;
class QPushButton;
class QToolBar;
class QToolButton;
class TDM;
class TFormMain;

class TFChargen : public QDialog
{
    Q_OBJECT
public:
    // Over the data module `dm`; the graph window `graph` lends its left-axis title and format
    // and has its automatic refresh switched off while a histogram is computed; the charts'
    // set-up and statistics pass are kept in `charts`. All must outlive the window.
    TFChargen(TDM &dm, TFormMain &graph, BatchCharts &charts, QWidget *parent = nullptr);
    ~TFChargen() override;

    // Shows the window modally and returns when it is closed (measurement list, SpeedButton2).
    void showModal();

    // The show handler: the statistic number of the plan's main result, the histogram panel
    // (with the first histogram) when the plan asks for it, the series of the switched-on
    // results, colours, texts and the trend data of the current sample.
    void FormShow();
    // One statistics pass for `number` (1..10; another number runs for 1): the sample's
    // limits and StatAll are written, the histogram chart and the panel caption drawn.
    void GetStat(int number);
    // What the last pass found (the reports print it).
    const StatisticsPass &lastPass() const { return m_charts.pass; }
    // The statistic number of the plan's main result (the sample's plan is made current).
    int mainResultNumber();
    // The statistic number the next histogram shows.
    int statVar() const { return m_statVar; }

    // Next histogram: with two measurements or more, GetStat(statVar()), then the cycle
    // moves on (7 wraps to 1).
    void NextHistClick();
    // Tolerance lines: toggles series 6 .. 17, reloads the data and draws the plan's lines.
    void TolLinienClick();
    // X labels: measurement number <-> date.
    void xBeschriftClick();
    // Saves the trend chart (ButtonSaveBMP) or the histogram chart (ToolButton12) as a bitmap.
    void ButtonSaveBMPClick();
    void ToolButton12Click();
    // Batch protocol (ChargePrint): the batch list's preview, then the histogram of the
    // plan's main result again, as at show.
    void ChargePrintClick();
    // The histogram report's preview (histogram ToolButton14).
    void ToolButton14Click();

    QCustomPlot *DBChart1;
    QCustomPlot *DBChart2;
    QFrame *Panel3;
    QLabel *StaticText1;
    QPushButton *schliessen;

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ToolRow;

    void buildTrend();
    void buildHistogram();
    QToolBar *addTools(std::vector<ToolRow> rows);
    // Check states of the toggle buttons from the charts.
    void syncToggles();
    // Reads the current sample's plan into m_plan; false when it has none.
    bool locatePlan();
    void reloadTrend();
    void applyTexts();
    void applyColours();
    void toggleSeries(int number);
    TrendChart::Tolerances planTolerances() const;

    TDM &m_dm;
    TFormMain &m_graph;
    BatchCharts &m_charts;
    PlanRow m_plan;
    SampleStatistics m_statistics;
    std::unique_ptr<TrendChart> m_trend;
    int m_statVar = StatisticField::First;
    std::vector<ToolRow> m_tools;
    std::vector<QLabel *> m_figureCaptions;  // of the histogram panel, in the order of its figures
    std::array<QToolBar *, 2> m_trendTools{};  // the value switches; the lines, labels and outputs
    QToolBar *m_histogramTools = nullptr;
};

inline ProgramWide<TFChargen> FChargen;
