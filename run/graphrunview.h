// The graph window as a run's live chart: the run's points go to its live curves, which
// the window redraws on its own timer.
#pragma once

#include "runview.h"

class TFormMain;

class GraphRunView : public RunView
{
public:
    explicit GraphRunView(TFormMain &graph) : m_graph(graph) {}

    void runStarted() override;
    void pointAdded(int curve, double x, double y) override;
    void statusChanged(TextSlot text, RunColour colour) override;
    void runFinished() override;

private:
    TFormMain &m_graph;
};
