// Started by scripts/simbench-screenshot.sh in place of the program on the simulated bench:
// the program's frame logs the Administrator on through the log-on dialog, opens the graph
// and the lists on the bench's sample, presses START of the measurement list and saves the
// screen once while the run draws its curve and once after the measurement is stored.
// Usage (in the bench's working folder): simbench_shot <output folder> <language 1 German | 2 English>
#include "administratorlogon.h"
#include "fauflistmessungen.h"
#include "fheadtext.h"
#include "formauflistfenster.h"
#include "formcomtest.h"
#include "formmain.h"
#include "formstart.h"
#include "globals.h"
#include "graphseries.h"
#include "inifile.h"
#include "plotting.h"
#include "startupsequence.h"
#include "table.h"
#include "tdm.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int LivePointsBeforeShot = 40;

bool grabScreen(const QString &file)
{
    QApplication::processEvents();
    const bool saved = QApplication::primaryScreen()->grabWindow(0).save(file);
    std::printf("%s %s\n", qPrintable(file), saved ? "written" : "NOT written");
    return saved;
}

void placeWindows()
{
    FormMain->setGeometry(20, 40, 630, 520);
    FAuflistMessungen->setGeometry(660, 40, 630, 420);
    FormAuflistfenster->setGeometry(660, 490, 630, 220);
    FHeadText->setGeometry(20, 590, 630, 370);
    for (QWidget *w : {static_cast<QWidget *>(FHeadText), static_cast<QWidget *>(FormAuflistfenster),
                       static_cast<QWidget *>(FAuflistMessungen), static_cast<QWidget *>(FormMain)})
        w->show();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: simbench_shot <output folder> <language>\n", stderr);
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int language = QByteArray(argv[2]).toInt();
    const QString suffix = language == globals::LangGerman ? QStringLiteral("de") : QStringLiteral("en");
    QDir().mkpath(output);
    IniFile ini;
    ini.load(QStringLiteral("userforms.ini"));
    ini.writeInt(QStringLiteral("LastDir"), QStringLiteral("Language"), language);
    ini.save(QStringLiteral("userforms.ini"));

    StartupSequence startup;
    startup.createAll();
    logOnAsAdministrator();
    int failures = 0;
    QTimer during;
    QObject::connect(&during, &QTimer::timeout, FormStart, [&] {
        const auto *live = qobject_cast<QCPCurve *>(FormMain->series(graphseries::Live1));
        if (!FormComTest->running() || live->dataCount() < LivePointsBeforeShot)
            return;
        during.stop();
        failures += !grabScreen(QDir(output).filePath(QStringLiteral("simbench-run-%1.png").arg(suffix)));
    });
    QObject::connect(FormStart, &TFormStart::shown, FormStart, [&] {
        FormStart->ChangeUser();
        placeWindows();
        QTimer::singleShot(500, FormStart, [&] {
            during.start(20);
            FAuflistMessungen->NeueMessrMessenClick();
            failures += during.isActive();   // the run ended before it drew enough to show
            during.stop();
            FormMain->toggleStatistics();
            QTimer::singleShot(1000, FormStart, [&] {
                failures += !grabScreen(QDir(output).filePath(QStringLiteral("simbench-after-%1.png").arg(suffix)));
                FormStart->close();
                QCoreApplication::quit();
            });
        });
    });
    FormStart->show();
    const int rc = app.exec();
    return rc != 0 ? rc : failures;
}
