// Places a window at the geometry its settings file section remembers, no larger than
// `largest` (a missing size takes `largest`).
#pragma once

#include "userformssettings.h"

#include <QSize>

class QWidget;

void placeWindow(QWidget &window, userforms::Window section, QSize largest);
