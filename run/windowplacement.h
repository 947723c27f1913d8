// Places a window at the geometry its settings file section remembers, no larger than
// `largest` (a missing size takes `largest`).
#pragma once

#include "userformssettings.h"

#include <QSize>

class QWidget;

// The largest size of the run's main window and its measurement and sample lists.
inline constexpr QSize kLargestWindowSize{630, 600};
// The largest size of the data view and the curve views.
inline constexpr QSize kLargestViewSize{1600, 1200};

void placeWindow(QWidget &window, userforms::Window section, QSize largest);
