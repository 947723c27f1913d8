// The graph window as a run's live chart: the run's points go to its live curves, which
// the window redraws on its own timer. A point above the plan's upper limit shows on the
// measurement list's large value, when there is a list.
#pragma once

#include "runview.h"

class TFAuflistMessungen;
class TFormMain;

class GraphRunView : public RunView
{
public:
    explicit GraphRunView(TFormMain &graph, TFAuflistMessungen *list = nullptr) : m_graph(graph), m_list(list) {}

    void runStarted() override;
    void pointAdded(int curve, double x, double y) override;
    void peakAboveLimit(double y) override;
    void statusChanged(TextSlot text, RunColour colour) override;
    void runFinished() override;

private:
    TFormMain &m_graph;
    TFAuflistMessungen *m_list;
};
