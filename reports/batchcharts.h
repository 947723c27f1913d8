// What the batch view's two charts show, kept apart from the window that shows them: the
// trend chart's set-up and the histogram of the last statistics pass with its caption and
// grid. The batch window sets it and draws from it; the batch list and the histogram report
// paint their charts from it and the current measurements, with the same painters, whether
// the window was ever built or not. It outlives the window and both reports.
#pragma once

#include "samplestatistics.h"
#include "trendchart.h"

#include <QString>

struct BatchCharts {
    TrendChart::Look trend;
    StatisticsPass pass;        // the last pass; the histogram shows it when it ran
    QString histogramCaption;   // the name of the value the histogram shows
    bool histogramGrid = true;
};
