// Starts the program's frame on a copy of the delivered database and saves what the
// screen shows with the log-on dialog (a password typed), the tester window and the
// options window open.
// Usage:
// settings_windows_shot <delivered database> <output folder>
#include "formpruef.h"
#include "formstart.h"
#include "getaddress.h"
#include "passworddlg.h"
#include "startupsequence.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

void grabScreen(const QString &file)
{
    QApplication::processEvents();
    const QPixmap shot = QApplication::primaryScreen()->grabWindow(0);
    std::printf("%s %s\n", qPrintable(file), shot.save(file) ? "written" : "NOT written");
}

// Grabs the screen into `file` once `window` is up, then closes it.
void grabThenClose(QWidget *window, const QString &file, const std::function<void()> &close)
{
    QTimer::singleShot(1500, window, [file, close] {
        grabScreen(file);
        close();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: settings_windows_shot <delivered database> <output folder>\n", stderr);
        return 2;
    }
    const QDir output(QDir(QString::fromLocal8Bit(argv[2])).absolutePath());
    QDir().mkpath(output.path());
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("Data"));
    const QString database = QDir(work.path()).filePath(QStringLiteral("Data/standard.abs"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), database))
        return 1;
    QDir::setCurrent(work.path());

    StartupSequence startup;
    startup.createAll();
    FormStart->setLogonDialog([&output] {
        grabThenClose(PasswordDlg, output.filePath(QStringLiteral("logon.png")), [] {
            PasswordDlg->dxButton1->click();
        });
        PasswordDlg->exec();
    });
    QObject::connect(FormStart, &TFormStart::shown, FormStart, [&output] {
        QTimer::singleShot(2000, FormStart, [&output] {
            grabThenClose(FormPruef, output.filePath(QStringLiteral("tester-window.png")), [] { FormPruef->accept(); });
            FormStart->Prfereingeben2Click();
            grabThenClose(GetAddress, output.filePath(QStringLiteral("options-window.png")), [] { GetAddress->accept(); });
            FormStart->Firmenanschrift2Click();
            FormStart->close();
        });
    });
    FormStart->show();
    FormStart->activateWindow();
    return app.exec();
}
