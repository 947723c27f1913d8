// The program's colour scheme on the windows of test plans and master data: the form
// colour for windows and grid titles, the title font colour for the title text, the field
// colour for edits and grid cells (or the column colour where a window asks for it).
#pragma once

#include <QColor>

class QTableView;
class QWidget;

namespace formcolours {

// The window's background in the form colour.
void applyForm(QWidget &window);
// An edit's (or list's) background in the field colour.
void applyField(QWidget &control);
// Cells in `cells` (the field colour when invalid), titles in the form colour and the
// title font colour.
void applyGrid(QTableView &grid, const QColor &cells = {});

} // namespace formcolours
