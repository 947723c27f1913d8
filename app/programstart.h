// The program's start and run, as its main() runs them and the start-up benchmark repeats
// them: the single-instance check, the splash, the application title, the window-level
// objects in their order, the layering of the windows, the end on SIGTERM/SIGHUP or the main
// window's close, the main window shown and the message loop. At its end the objects are
// freed in reverse order.
#pragma once

#include <functional>

class QApplication;
class TFormStart;

namespace programstart {

// Runs the program in `app` until it ends and gives its exit code. `beforeShow`, when given,
// sees the main window just before it shows.
int run(QApplication &app, const std::function<void(TFormStart &)> &beforeShow = {});

} // namespace programstart
