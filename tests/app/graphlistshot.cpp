// Starts the program's frame on a copy of the delivered database in one language, adds a
// test plan and a sample, lets three stand-in runs store curves through the measurement
// list's START, and saves the screen with graph, both lists and the sample header.
// Usage:
// graph_list_shot <delivered database> <output folder> <language 1 German | 2 English>
#include "fauflistmessungen.h"
#include "fheadtext.h"
#include "formauflistfenster.h"
#include "formmain.h"
#include "formstart.h"
#include "globals.h"
#include "inifile.h"
#include "mustwrite.h"
#include "passworddlg.h"
#include "planoptions.h"
#include "runcommand.h"
#include "startupsequence.h"
#include "table.h"
#include "tdm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>

namespace {

void grabScreen(const QString &file)
{
    QApplication::processEvents();
    const QPixmap shot = QApplication::primaryScreen()->grabWindow(0);
    std::printf("%s %s\n", qPrintable(file), shot.save(file) ? "written" : "NOT written");
}

void addPlanAndSample()
{
    QString options = TDM::newPlanOptions();
    options = PlanOptions::writePosition(options, int(PlanOptions::Option::CheckMid), u'1');
    Database &db = DM->a5;
    mustExecute(db,
                QStringLiteral(R"(INSERT INTO "MessArt" ("Code", "Bezeichnung", "Reihen", "KurveNach", "KraftModus", )"
                               R"("XaxScaleCode", "YaxScaleCode", "TextGraphX", "TextGraphY", "LabMax", "LabMid", )"
                               R"("MaxL", "MaxU", "StopKraft", "StopWeg") VALUES (1, 'Zug 500 N', 1, ?, 1, 1, 1, )"
                               R"('Zeit', 'Kraft', 'Fmax', 'Fmittel', 420, 480, 500, 10))"),
                {options});
    mustExecute(db,
                QStringLiteral(R"(INSERT INTO "skalen" ("SkalaID", "ChargenNr", "MessArtCode", "PrueferCode", "Bemerk") )"
                               R"(VALUES ('P-2026-0815', 'CH-12', 1, 1, 'Federpaket Los 3'), )"
                               R"(('P-2026-0816', 'CH-13', 1, 1, ''))"));
    DM->CloseAll();
    DM->OpenAll();
    DM->Table1->first();
}

// A stand-in for the run: stores a rising force curve of 201 points with its statistics.
bool standInRun(int run)
{
    Table &m = *DM->TStatMat;
    const QVariantList key{m.value(QStringLiteral("MainID")), m.value(QStringLiteral("Lnr"))};
    std::vector<QVariantList> rows;
    const double top = 430.0 + 25.0 * run;
    for (int i = 0; i < 201; ++i) {
        const double x = 0.05 * i;
        const double y = top * (1.0 - std::exp(-x / 2.0)) + 3.0 * std::sin(x * 3.0 + run);
        rows.push_back({key[0], key[1], i + 1, x, y});
    }
    mustAppendRows(*DM->Table2,
                   {QStringLiteral("MainID"), QStringLiteral("LnrStatMat"), QStringLiteral("LaufendeNr"),
                    QStringLiteral("Tiefe"), QStringLiteral("Haerte")},
                   rows);
    mustExecute(DM->a5,
                QStringLiteral(
                    R"(UPDATE "StatMat" SET ("Anzahl", "Max", "Min", "Mittelwert", "Range", "UrteilCode1") = )"
                    R"((SELECT COUNT(*), MAX("Haerte"), MIN("Haerte"), AVG("Haerte"), MAX("Haerte") - MIN("Haerte"), )"
                    R"(CASE WHEN MAX("Haerte") BETWEEN 420 AND 480 THEN 1 ELSE 2 END FROM "werte" )"
                    R"(WHERE "MainID" = ? AND "LnrStatMat" = ?) WHERE "Lnr" = ?)"),
                {key[0], key[1], key[1]});
    m.refresh();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("usage: graph_list_shot <delivered database> <output folder> <language>\n", stderr);
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    const int language = QByteArray(argv[3]).toInt();
    QDir().mkpath(output);
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("Data"));
    const QString database = QDir(work.path()).filePath(QStringLiteral("Data/standard.abs"));
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), database))
        return 1;
    QDir::setCurrent(work.path());
    IniFile ini;
    ini.writeInt(QStringLiteral("LastDir"), QStringLiteral("Language"), language);
    ini.save(QStringLiteral("userforms.ini"));

    StartupSequence startup;
    startup.createAll();
    // The log-on dialog as a tester uses it: the Administrator (no password) is chosen, so
    // the list's START passes the rights check.
    FormStart->setLogonDialog([] {
        PasswordDlg->show();
        PasswordDlg->DBCtrlGrid1Click();
    });
    const QString name = language == globals::LangGerman ? QStringLiteral("graph-lists-de.png")
                                                         : QStringLiteral("graph-lists-en.png");
    // START runs stand-in runs instead of the run station.
    RunCommand standInStart(*DM);
    QObject::connect(FormStart, &TFormStart::shown, FormStart, [&output, name, &standInStart] {
        FormStart->ChangeUser();
        addPlanAndSample();
        int run = 0;
        standInStart.setRun([&run] { return standInRun(run++); });
        FormMain->follow(standInStart);
        FAuflistMessungen->follow(standInStart);
        for (int i = 0; i < 3; ++i)
            FAuflistMessungen->NeueMessrMessenClick();
        FormMain->setGeometry(20, 40, 630, 520);
        FAuflistMessungen->setGeometry(660, 40, 630, 420);
        FormAuflistfenster->setGeometry(660, 490, 630, 220);
        FHeadText->setGeometry(20, 590, 630, 370);
        for (QWidget *w : {static_cast<QWidget *>(FHeadText), static_cast<QWidget *>(FormAuflistfenster),
                           static_cast<QWidget *>(FAuflistMessungen), static_cast<QWidget *>(FormMain)})
            w->show();
        FormMain->ShowGraph();
        FormMain->toggleStatistics();
        QTimer::singleShot(2500, FormStart, [&output, name] {
            grabScreen(QDir(output).filePath(name));
            FormStart->close();
            // The data windows are top-level windows of their own.
            QCoreApplication::quit();
        });
    });
    FormStart->show();
    return app.exec();
}
