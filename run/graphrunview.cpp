#include "graphrunview.h"

#include "fauflistmessungen.h"
#include "formmain.h"

void GraphRunView::runStarted()
{
    m_graph.clearLiveCurves();
}

void GraphRunView::pointAdded(int curve, double x, double y)
{
    m_graph.livePoint(curve, x, y);
}

void GraphRunView::peakAboveLimit(double)
{
    if (m_list)
        m_list->markAboveLimit();
}

void GraphRunView::statusChanged(TextSlot, RunColour)
{
    // The run window shows the status; the chart has no status line.
}

void GraphRunView::runFinished()
{
    // The graph draws the stored curve when the run command has settled the measurement.
}
