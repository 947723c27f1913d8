// Palettes from the program-wide colour scheme; an unset colour leaves the style's own.
#include "formcolours.h"

#include "globals.h"

#include <QHeaderView>
#include <QTableView>

namespace formcolours {

namespace {

// Leaves the palette alone when the colour is invalid, so an unset scheme colour keeps the style's
// own. Otherwise it copies the widget's palette, changes only this one role and sets the copy
// back, which keeps every other role.
void setRole(QWidget &widget, QPalette::ColorRole role, const QColor &colour)
{
    if (!colour.isValid())
        return;
    QPalette p = widget.palette();
    p.setColor(role, colour);
    widget.setPalette(p);
}

} // namespace

void applyForm(QWidget &window)
{
    setRole(window, QPalette::Window, globals::FormColor);
}

void applyField(QWidget &control)
{
    setRole(control, QPalette::Base, globals::FieldColor);
}

void applyGrid(QTableView &grid, const QColor &cells)
{
    // A default-constructed QColor, as the header's default argument gives, is invalid, so those
    // grids get the field colour for their cells.
    setRole(grid, QPalette::Base, cells.isValid() ? cells : globals::FieldColor);
    QHeaderView &titles = *grid.horizontalHeader();
    setRole(titles, QPalette::Button, globals::FormColor);
    setRole(titles, QPalette::ButtonText, globals::TitleFontColor);
}

} // namespace formcolours
