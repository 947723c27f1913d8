// The graph of the current tolerance curve: the upper and the lower polyline over X, the
// curve's name as title, each axis up to the curve's stored maximum or to its data when
// that is 0. A child window of the curve list, always on top; it redraws whenever the
// points or the current curve change.
#pragma once

#include "programwide.h"

#include <QWidget>

class QCPGraph;
class QCPTextElement;
class QCustomPlot;
class TDM;
class TFormTolList;
class TFormTolWerte;
class Table;

class TFormTolGraph : public QWidget
{
    Q_OBJECT
public:
    // The graph of `list`'s current curve, told by `points` when they change. Reads its
    // geometry (TG); writes it whenever it closes.
    TFormTolGraph(TFormTolList &list, TFormTolWerte &points, TDM &dm);

    // Redraws the current curve: title, both polylines from the stored points, axes at once;
    // the picture follows in the event loop, once however often it is asked for in a pass.
    void ShowGraph();
    // Title := the current curve's name.
    void showRightText();

    QCustomPlot *DBChart1;
    QCPGraph *Series1;  // upper: ObenX, ObenY
    QCPGraph *Series7;  // lower: UntenX, UntenY

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Coalesces the changes of one event-loop pass into one redraw, none when a ShowGraph
    // after them drew them already.
    void scheduleRedraw();

    Table &m_curves;
    Table &m_points;
    QCPTextElement *m_title;
    bool m_redrawPending = false;
    bool m_upToDate = false;   // the series show the points as the table holds them
};

inline ProgramWide<TFormTolGraph> FormTolGraph;
