#include "programstart.h"

#include "applicationtitle.h"
#include "formstart.h"
#include "singleinstance.h"
#include "splashform.h"
#include "startupsequence.h"
#include "terminationsignals.h"
#include "windowlayering.h"

#include <QApplication>
#include <QDir>

#include <cstdlib>
#include <memory>
#include <stdexcept>

int programstart::run(QApplication &app, const std::function<void(TFormStart &)> &beforeShow)
{
    QApplication::setApplicationName(QStringLiteral("VandorGraphM"));

    const SingleInstance instance(QDir::currentPath());
    if (!instance.isFirst())
        return instance.refuse();

    auto splash = std::make_unique<TSplashForm>();
    splash->showNow();
    applicationtitle::set(QStringLiteral("VandorGraphM"));

    StartupSequence startup;
    try {
        startup.createAll();
    } catch (const std::logic_error &fault) {
        // A window without one of its named controls: a programming error, told before anything shows.
        qCritical("%s", fault.what());
        return EXIT_FAILURE;
    }
    splash.reset();

    // Every window but the main one stands in front of it, beside the data windows.
    const WindowLayering layering(*FormStart);

    const TerminationSignals closeOnSignal(FormStart);
    // Closing the main window ends the program, whatever other windows were open.
    QObject::connect(FormStart, &TFormStart::closed, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    if (beforeShow)
        beforeShow(*FormStart);
    FormStart->show();
    return app.exec();
}
