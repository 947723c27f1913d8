// VandorGraphM: the test-bench program. Start-up: the single-instance check, the splash,
// the application title, the 57 window-level objects, the message loop (which SIGTERM and
// SIGHUP end through the main window's normal close); at its end the objects are freed in
// reverse order.
#include "applicationtitle.h"
#include "formstart.h"
#include "singleinstance.h"
#include "splashform.h"
#include "startupsequence.h"
#include "terminationsignals.h"
#include "windowlayering.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VandorGraphM"));

    const SingleInstance instance(QDir::currentPath());
    if (!instance.isFirst())
        return instance.refuse();

    auto splash = std::make_unique<TSplashForm>();
    splash->showNow();
    applicationtitle::set(QStringLiteral("VandorGraphM"));

    StartupSequence startup;
    startup.createAll();
    splash.reset();

    // Every window but the main one stands in front of it, beside the data windows.
    const WindowLayering layering(*FormStart);

    const TerminationSignals closeOnSignal(FormStart);
    // Closing the main window ends the program, whatever other windows were open.
    QObject::connect(FormStart, &TFormStart::closed, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    FormStart->show();
    return app.exec();
}
