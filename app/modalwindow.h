// Shows a window that is a plain widget as a modal window and returns when it is hidden
// or closed.
#pragma once

class QWidget;

void runModal(QWidget &window);
