// The graph window: one chart of 35 series over the current measurement (stored forward
// and return curves, switch bars, tolerance curve and lines, evaluation frames, limit
// crossing, live curves of a run), its tool bar and the statistics panel. It follows the
// run command: live curves cleared when a run starts, the stored curve drawn when it is over;
// and the session: drawn again for the plan of the current sample.
#pragma once

#include "curvepoint.h"
#include "graphseries.h"
#include "planoptions.h"
#include "programwide.h"
#include "session.h"

#include <QHash>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>

class QAction;
class QCPAbstractPlottable;
class QCPAxis;
class QCPItemText;
class QCustomPlot;
class QFrame;
class QLabel;
class QToolBar;
class QToolButton;
class RunCommand;
struct PlanSnapshot;

class TFormMain : public QWidget
{
    Q_OBJECT
public:
    // The values command: the measured-values editor on the current measurement.
    using ValuesCommand = std::function<void()>;
    // The print command: the protocol preview of the current measurement.
    using PrintCommand = std::function<void()>;

    explicit TFormMain(QWidget *parent = nullptr);

    // Follows `command` (which must outlive the window's use of it): a run's start clears the
    // live curves, its end draws the settled measurement, and shows the window again when the
    // run did not finish its measurement.
    void follow(RunCommand &command);
    // Follows `session` (which must outlive the window): a plan it follows redraws the window
    // when shown, shows the limit-crossing button for limit-depth plans only and the switch
    // contact's bars as the plan says; a plan may hide the chart while a run measures;
    // options it applies rewrite the right-hand text (the X axis' direction among it). The
    // remembered sample is returned to through it.
    void follow(Session &session);
    void setValuesCommand(ValuesCommand values) { m_values = std::move(values); }
    void setPrintCommand(PrintCommand print) { m_print = std::move(print); }

    // --- Chart -----------------------------------------------------------------------
    QCustomPlot *DBChart1;
    // Series `number` (1..35).
    QCPAbstractPlottable *series(int number) const;
    bool isActive(int number) const;
    void setActive(int number, bool active);
    void setChartVisible(bool visible);
    // The texts marking the points of series `number`, in point order.
    QStringList marks(int number) const;
    // The chart items that show those texts (the protocol copies them with the series).
    QList<QCPItemText *> markItems(int number) const { return m_marks.value(number); }
    // The chart's automatic refresh: while off, ShowGraph does nothing.
    bool autoRefresh() const { return m_autoRefresh; }
    void setAutoRefresh(bool on) { m_autoRefresh = on; }
    // The pattern of the axis format last chosen for the bottom (X) or left (Y) axis;
    // empty while the axis keeps its own format.
    QString axisPattern(Qt::Orientation orientation) const;
    // The chart title's first line (the title itself stays hidden): "SkalaID / MessungNr".
    QString chartTitle() const { return m_title; }
    // A copy of series `number` (1..35) as it stands now, for the views that draw it again.
    graphseries::Content content(int number) const;
    // The bottom (horizontal) or left (vertical) axis as it stands now.
    graphseries::AxisLook axisLook(Qt::Orientation orientation) const;

    // --- Routines other windows call -------------------------------------------------
    void ShowGraph();
    // ShowGraph with the current measurement's points as an edit left them, in point order,
    // instead of reading them.
    void showEditedPoints(std::span<const CurvePoint> points);
    void showRightText();
    void ShowTolLinien();
    void ShowFrames();
    void BarOff();
    // Remembers the current sample / returns to it through the session followed; false when
    // there is no session yet or the sample is not shown.
    void StoreMyMessNr();
    bool ReadMyMessNr();
    // ToolButtonWerte.
    void MesswerteClick();
    // The values editor of the current measurement (the values button, the measurement
    // list's grid menu).
    void showValues();
    // ButtonPrintGr: the print preview of the current measurement's protocol.
    void ButtonPrintGrClick();
    // Stamps the current measurement with today, now and the active tester (the caller
    // posts).
    void PutDate();
    // The format menu of ToolButton12: `item` 0..3 for "X 0.0".."X auto", 4..7 for
    // "Y 0.0".."Y auto".
    void chooseAxisFormat(int item);
    void EHTShowClick();
    void TolLinienClick();
    void ToolButton3Click();
    void toggleStatistics();
    // A rectangle dragged on the chart: drawn towards the lower right it zooms into the
    // rectangle, drawn towards the upper left it undoes the zoom (the graph drawn again as it
    // stood, its axis texts read again). `rect` runs from where the drag began to where it ended.
    void chartRectangleDrawn(const QRect &rect);

    // --- Live curves of a run --------------------------------------------------------
    // Empties both live curves.
    void clearLiveCurves();
    // Appends a point to live curve 1 or 2; the chart redraws on a timer, about 25 times
    // a second, never once per point.
    void livePoint(int curve, double x, double y);
    bool replotPending() const { return m_replotTimer.isActive(); }

    QToolBar *ToolBar1;
    QToolButton *ToolButton12;
    QToolButton *EHTShow;
    QFrame *Panel5;

signals:
    // ShowGraph rebuilt the chart for the current measurement.
    void rebuilt();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void runFinished(qint64 measurement, bool kept);
    void planFollowed(const PlanSnapshot &plan);
    void runStateFollowed(Session::RunState state);
    void optionsFollowed();
    // The limit-crossing button, shown for limit-depth plans only.
    void showLimitCrossingButton(bool shown);
    void buildChart();
    void buildToolBar();
    void buildStatistics();
    void updateStatistics();
    void clearSeries(int number);
    void setPoints(int number, const QList<double> &x, const QList<double> &y);
    void addPoint(int number, double x, double y, const QString &mark = {}, const QColor &colour = {},
                  Qt::Alignment side = Qt::AlignHCenter);
    // Raises the left axis' top so that the marks above `level` stay inside the plot.
    void makeRoomAbove(double level);
    // The plan row stands on the current sample's plan, where the session keeps it; its
    // options are read into m_options.
    bool planShown();
    bool applyToleranceCurve();
    void reloadData();
    void scaleAxes();
    QString unitInBrackets(const QString &lookup) const;
    // The program option "X axis inverted (maximum on the left)".
    static bool invertX();

    QAction *m_limitCrossingAction = nullptr;
    bool m_hideChartWhileMeasuring = false;  // the followed plan's
    ValuesCommand m_values;
    PrintCommand m_print;
    QList<QCPAbstractPlottable *> m_series;
    QHash<int, QList<QCPItemText *>> m_marks;
    QHash<int, QColor> m_pointColours;
    PlanOptions m_options;
    bool m_autoRefresh = true;
    int m_xFormat = 0;
    int m_yFormat = 0;
    bool m_autoAxes = true;
    double m_upperLimit = 0.0;   // the upper tolerance line last drawn
    std::optional<double> m_fixedMaxX;
    std::optional<double> m_fixedMaxY;
    qint64 m_rememberedSample = 0;
    Session *m_session = nullptr;
    QString m_title;
    QTimer m_replotTimer;
    QList<QToolButton *> m_toolButtons;  // in the order of the tool table
    QList<QLabel *> m_statCaptions;
    QList<QLabel *> m_statValues;
    std::span<const CurvePoint> m_givenPoints;   // while showEditedPoints runs
};

inline ProgramWide<TFormMain> FormMain;
