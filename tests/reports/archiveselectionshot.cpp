// Started by scripts/archive-screenshot.sh in place of the program on the simulated bench:
// the program's frame logs the Administrator on through the log-on dialog, a few samples are
// stored, and the main window's search button opens the archive selection; the screen is
// saved once as it opens, once with a selection applied, once while Esc stops a deletion of
// the selection, and once after the window closed again.
// Usage (in the bench's working folder): archive_selection_shot <output folder> <language 1 German | 2 English>
#include "formauswahl.h"
#include "formstart.h"
#include "globals.h"
#include "inifile.h"
#include "mustwrite.h"
#include "passworddlg.h"
#include "shortdate.h"
#include "startupsequence.h"
#include "table.h"
#include "tdm.h"
#include "userdialogs.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>

namespace {

constexpr int Samples = 40;
constexpr int PointsPerCurve = 400;

bool grabScreen(const QString &file)
{
    QApplication::processEvents();
    const bool saved = QApplication::primaryScreen()->grabWindow(0).save(file);
    std::printf("%s %s\n", qPrintable(file), saved ? "written" : "NOT written");
    return saved;
}

// Samples on the bench's plan over two years, in three batches, with two measurements each.
void addSamples()
{
    Database &db = DM->a5;
    mustExecute(db,
                QStringLiteral(
                    "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
                    "INSERT INTO skalen (SkalaID, ChargenNr, Datum, Zeit, MessArtCode, PrueferCode, Bemerk) "
                    "SELECT printf('SIM-%04d', n), printf('CH-%d', 1 + n % 3), date('2024-01-08', printf('+%d days', n * 17)), "
                    "'10:15:00', (SELECT MAX(Code) FROM MessArt), 1, 'Zugprobe' FROM s"),
                {Samples});
    mustExecute(db, QStringLiteral("INSERT INTO StatMat (MainID, MessungNr, Max) SELECT MainID, k.n, 400 + k.n * 7 "
                                   "FROM skalen, (SELECT 1 AS n UNION ALL SELECT 2) k ORDER BY MainID, k.n"));
    mustExecute(db,
                QStringLiteral("WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < ?) "
                               "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) "
                               "SELECT m.MainID, m.Lnr, p.n, p.n * 0.01, p.n * 0.8 FROM StatMat m, p"),
                {PointsPerCurve});
    DM->CloseAll();
    DM->OpenAll();
}

// Questions are answered yes and messages taken, so the deletion runs unattended.
class AnsweringDialogs final : public UserDialogs
{
public:
    void showMessage(Kind, const QString &text) override { std::printf("message: %s\n", qPrintable(text)); }
    void showWithoutWaiting(Kind kind, const QString &text) override { showMessage(kind, text); }
    bool askYesNo(const QString &text) override
    {
        std::printf("question: %s\n", qPrintable(text));
        return true;
    }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: archive_selection_shot <output folder> <language>\n", stderr);
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int language = QByteArray(argv[2]).toInt();
    const QString suffix = language == globals::LangGerman ? QStringLiteral("de") : QStringLiteral("en");
    const auto shot = [&](const char *name) {
        return grabScreen(QDir(output).filePath(QStringLiteral("archive-%1-%2.png").arg(QLatin1String(name), suffix)));
    };
    QDir().mkpath(output);
    IniFile ini;
    ini.load(QStringLiteral("userforms.ini"));
    ini.writeInt(QStringLiteral("LastDir"), QStringLiteral("Language"), language);
    ini.save(QStringLiteral("userforms.ini"));

    StartupSequence startup;
    startup.createAll();
    FormStart->setLogonDialog([] {
        PasswordDlg->show();
        PasswordDlg->DBCtrlGrid1Click();
    });
    int failures = 0;
    AnsweringDialogs answers;
    QObject::connect(FormStart, &TFormStart::shown, FormStart, [&] {
        FormStart->ChangeUser();
        addSamples();
        QTimer::singleShot(800, FormStart, [&] {
            // Runs inside the archive window's modal loop.
            QTimer::singleShot(800, FormAuswahl, [&] {
                failures += !shot("open");
                FormAuswahl->edits[0]->setText(shortdate::text(QDate(2024, 6, 1)));
                FormAuswahl->edits[2]->setText(QStringLiteral("SIM-0010"));
                FormAuswahl->edits[3]->setText(QStringLiteral("SIM-0030"));
                FormAuswahl->ButtAuswahlClick();
                QTimer::singleShot(500, FormAuswahl, [&] {
                    failures += !shot("selected");
                    // Esc during the deletion of the selection: the status line tells, the
                    // deletion stops after the sample it is deleting.
                    UserDialogs::install(&answers);
                    QTimer::singleShot(0, FormAuswahl, [&] {
                        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                        QApplication::sendEvent(FormAuswahl, &esc);
                        failures += !shot("cancelling");
                    });
                    FormAuswahl->Button1DeleteClick();
                    UserDialogs::install(nullptr);
                });
            });
            FormStart->ToolBar1->findChild<QToolButton *>(QStringLiteral("ToolButton9"))->click();
            QTimer::singleShot(800, FormStart, [&] {
                failures += !shot("after");
                FormStart->close();
                QCoreApplication::quit();
            });
        });
    });
    FormStart->show();
    const int rc = app.exec();
    return rc != 0 ? rc : failures;
}
