// What the user waits for after a click on a window: the click's handler, then the event loop
// until it is idle (every queued replot, layout and paint done). The window benchmarks time
// that against a floor of the raw SQL of the same change plus one bare QCustomPlot replot.
#pragma once

#include "idleloop.h"

#include <functional>

// `click`, then the event loop until idle: the time a click costs the user.
inline std::function<void()> throughToPaint(std::function<void()> click)
{
    return [click = std::move(click)] {
        click();
        runUntilIdle();
    };
}
