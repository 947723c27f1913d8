// Mouse cursor changes of clickable labels and grid title rows.
#pragma once

class QWidget;

// The application's cursor becomes the hand (the mouse entered a clickable label).
void SetHandCursor();
// The application's cursor returns to the normal arrow (the mouse left the label).
void SetArrowCursor();
// `control` shows the hand over the title row (row 0) of a grid, else its default cursor.
void GridTitleCursor(int row, QWidget *control);

// The wait cursor over the whole program for the lifetime of a scope, for work that keeps
// the user waiting (a device that does not answer); a message box shown meanwhile has the
// arrow (UserDialogs).
class BusyCursor
{
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
