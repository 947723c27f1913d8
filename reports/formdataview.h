// The single-curve analysis window: the current measurement's curves with two cursors that
// cut the analysed curve into a left, a middle and a right segment, the figures of each
// segment (largest and smallest Y with their X, mean Y), and writing a picked figure into
// one of the measurement's evaluation points, after which the measurement is judged again.
// Non-modal; it follows the current measurement while it is open.
//
// Chart series by index (the chart's plottables in this order):
//     0 forward curve (analysed curve 1)     6, 7 tolerance curve, shown on request
//     2 right cursor line, 3 left one         8 return curve (analysed curve 2)
//     1, 4, 5 spare                           9 switch-contact bars
//     10 third curve (analysed curve 3)       11..26 copies of the graph's frame edges
#pragma once

#include "curvesegments.h"
#include "evaluationpoints.h"
#include "planoptions.h"
#include "programwide.h"

#include <QList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CopiedSeries;
class QAction;
class QCPCurve;
class QCPAbstractPlottable;
class QCustomPlot;
class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;
class TDM;
class TFAuflistMessungen;
class TFormMain;

class TFormDataView : public QWidget
{
    Q_OBJECT
public:
    struct Parts {
        TDM &dm;
        TFormMain &graph;                    // its frame series are copied, its axes followed
        TFAuflistMessungen &list;            // recoloured after a new verdict
        std::function<void()> saveDatabase;  // the main window's forced write, run on close
    };

    // The parts must outlive the window.
    explicit TFormDataView(Parts parts, QWidget *parent = nullptr);
    ~TFormDataView() override;

    static constexpr int SeriesCount = 27;
    static constexpr int FirstCopiedSeries = 11;

    // The chart's automatic refresh: while off, a change of measurement reloads nothing;
    // switching it on reloads when the measurement changed meanwhile.
    bool autoRefresh() const { return m_autoRefresh; }
    void setAutoRefresh(bool on);

    // Reloads everything for the current measurement: its curves, the copies of the graph's
    // frames, cleared figures, the cursors on the curve's ends and the pop-up menu. Only while
    // the window is showing and its refresh is on.
    void DBEdit1Change();
    // Takes the selected curve as the analysed one (curve 2 without points falls back to
    // curve 1), clears the figures and cursor lines and puts the cursors on its ends.
    void VGSetLeftRighArrows();
    // Shows the figures of the segments the cursors cut.
    void VGGetStat();
    // The captions, visibility and ticks of the pop-up items from the plan and field labels.
    void SetPopMenueCAP();

    // Picking a figure (a mouse press on its field) and writing it: a double click writes
    // into the first empty evaluation point (ticking its item), an item of the pop-up menu
    // into its own point, asking first when that holds a value. Both judge the measurement
    // again after writing; a cleared figure writes nothing.
    void pickFigure(QLabel *figure);
    void writeToFirstEmpty();
    void writeInto(EvaluationPoint point);

    // The chart index of the analysed curve: 0, 8 or 10.
    int AnalysisSeries() const { return m_analysisSeries; }
    curvesegments::Cursors cursors() const { return m_cursors; }
    QString PickedValue() const { return m_pickedValue; }
    // The pop-up item that writes into `point`.
    QAction *itemFor(EvaluationPoint point) const;

    QCustomPlot *DBChart1;
    QSpinBox *VGSeriesForAnalysis;
    QSpinBox *SetIncrement;
    QSpinBox *VGLeftMove;
    QSpinBox *VGRightMove;
    QLabel *DBText1;
    QToolButton *ToolButton2;
    QToolButton *ToolButton3;
    QToolButton *ToolButton24;
    QMenu *ChooseField;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildControls();
    QWidget *buildFigures();
    void buildChart();
    void applyTexts();
    void followGraph();
    void loadCurves();
    void loadToleranceCurve();
    void copyGraphFrames();
    void clearFigures();
    enum class Side { Left, Right };
    // Puts the cursors (kept inside the curve) on the spinners; after a move of one of them
    // draws its line and shows the figures.
    void setCursors(curvesegments::Cursors cursors, std::optional<Side> moved);
    void drawCursorLine(Side side);
    void showSegment(int column, const std::optional<curvesegments::Figures> &figures);
    void judge();
    void toggleFrames();
    void toggleToleranceCurve();
    qint64 currentLnr() const;

    TDM &m_dm;
    TFormMain &m_graph;
    TFAuflistMessungen &m_list;
    std::function<void()> m_saveDatabase;
    PlanOptions m_options;
    QList<QCPAbstractPlottable *> m_series;
    std::vector<std::unique_ptr<CopiedSeries>> m_copies;   // series 11..26
    std::array<QLabel *, 15> m_figures{};                  // by column (left, middle, right), then row
    std::array<QLabel *, 3> m_headings{};                  // of the columns
    std::array<QLabel *, 5> m_rowCaptions{};               // by row
    std::array<QLabel *, 5> m_unitLabels{};                // by row
    QLabel *m_seriesCaption = nullptr;
    QLabel *m_stepCaption = nullptr;
    QLabel *m_leftCursorCaption = nullptr;
    QLabel *m_rightCursorCaption = nullptr;
    std::array<QAction *, 4> m_items{};                    // in the order of AllEvaluationPoints
    QList<double> m_analysisY;
    QList<double> m_analysisX;
    int m_analysisSeries = 0;
    curvesegments::Cursors m_cursors;
    QString m_pickedValue;
    bool m_autoRefresh = true;
    qint64 m_loadedLnr = -1;
};

inline ProgramWide<TFormDataView> FormDataView;
