#include "modalwindow.h"

#include "waitloop.h"

#include <QWidget>

void runModal(QWidget &window)
{
    const Qt::WindowModality before = window.windowModality();
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    // A widget reports its hiding by no signal: the wait looks every 20 ms; it also ends
    // once the program quits.
    WaitLoop wait;
    wait.pollEvery(20);
    wait.until([&window] { return !window.isVisible(); });
    window.setWindowModality(before);
}
