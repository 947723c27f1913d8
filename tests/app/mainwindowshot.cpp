// Starts the program's frame on a copy of the delivered database and saves what the
// screen shows: with the log-on dialog open, after the log-on, and with the info window.
// Usage:
// main_window_shot <delivered database> <output folder>
#include "finfo.h"
#include "formstart.h"
#include "passworddlg.h"
#include "startupsequence.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Pending events are processed first so the latest painting reaches the screen; grabWindow(0)
// takes the whole primary screen rather than one window, and a failed save is only printed, never
// turned into an exit code.
void grabScreen(const QString &file)
{
    QApplication::processEvents();
    const QPixmap shot = QApplication::primaryScreen()->grabWindow(0);
    std::printf("%s %s\n", qPrintable(file), shot.save(file) ? "written" : "NOT written");
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: main_window_shot <delivered database> <output folder>\n", stderr);
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(output);
    // The temporary folder is removed when main returns, so the copied database lives only for
    // this run; making it the current folder lets the program find Data/standard.abs there.
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("Data"));
    const QString database = QDir(work.path()).filePath(QStringLiteral("Data/standard.abs"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), database))
        return 1;
    QDir::setCurrent(work.path());

    StartupSequence startup;
    startup.createAll();
    // The timer has to be armed before exec(), because exec() blocks in the dialog's modal loop;
    // 1.5 s later it saves the dialog and clicks dxButton1 to end it.
    FormStart->setLogonDialog([&output] {
        QTimer::singleShot(1500, PasswordDlg, [&output] {
            grabScreen(QDir(output).filePath(QStringLiteral("main-window-logon.png")));
            PasswordDlg->dxButton1->click();
        });
        PasswordDlg->exec();
    });
    // output is captured by reference; it stays valid because main does not return before
    // app.exec() ends. The main window is saved 4 s after it is shown, then the info window 1 s
    // after that, and then both windows are closed.
    QObject::connect(FormStart, &TFormStart::shown, FormStart, [&output] {
        QTimer::singleShot(4000, FormStart, [&output] {
            grabScreen(QDir(output).filePath(QStringLiteral("main-window.png")));
            FInfo->show();
            QTimer::singleShot(1000, FormStart, [&output] {
                grabScreen(QDir(output).filePath(QStringLiteral("main-window-info.png")));
                FInfo->close();
                FormStart->close();
            });
        });
    });
    FormStart->show();
    FormStart->activateWindow();
    return app.exec();
}
