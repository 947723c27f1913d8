/*
 * Sets a window's geometry from its stored section; each stored size is capped at `largest`, and a
 * missing size takes it.
 */
#include "windowplacement.h"

#include <QWidget>

#include <algorithm>

void placeWindow(QWidget &window, userforms::Window section, QSize largest)
{
    const userforms::Geometry g = userforms::readGeometry(section);
    window.setGeometry(g.left, g.top, std::min(g.width.value_or(largest.width()), largest.width()),
                       std::min(g.height.value_or(largest.height()), largest.height()));
}
