// Mouse cursor changes of clickable labels and grid title rows.
#pragma once

class QWidget;

// The application's cursor becomes the hand (the mouse entered a clickable label).
void SetHandCursor();
// The application's cursor returns to the normal arrow (the mouse left the label).
void SetArrowCursor();
// `control` shows the hand over the title row (row 0) of a grid, else its default cursor.
void GridTitleCursor(int row, QWidget *control);
