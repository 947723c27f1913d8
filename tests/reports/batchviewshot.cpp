// Started by scripts/batch-view-screenshot.sh in place of the program on the simulated bench:
// the program's frame logs the Administrator on, switches the laboratory functions on, adds a
// sample of 30 stored measurements on the bench's plan (with result limits, histogram and
// +-3s lines), shows the measurement list and presses its batch-view button. The screen is
// saved with the view as it opens, again after the tolerance lines and the date labels are
// switched on, and once more after the next histogram.
// Usage (in the bench's working folder): batch_view_shot <output folder> <language 1 German | 2 English>
#include "fauflistmessungen.h"
#include "fchargen.h"
#include "formmain.h"
#include "formstart.h"
#include "globals.h"
#include "inifile.h"
#include "mustwrite.h"
#include "passworddlg.h"
#include "planoptions.h"
#include "reserveoptions.h"
#include "startupsequence.h"
#include "table.h"
#include "tdm.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstdio>

namespace {

constexpr int Measurements = 30;

bool grabScreen(const QString &file)
{
    QApplication::processEvents();
    const bool saved = QApplication::primaryScreen()->grabWindow(0).save(file);
    std::printf("%s %s\n", qPrintable(file), saved ? "written" : "NOT written");
    return saved;
}

// The bench's plan with limits on the results, the mean and minimum switched on as well; a
// sample on it with 30 measurements of tensile tests around 500 N over a month.
void addSample()
{
    Database &db = DM->a5;
    const qint64 plan = db.queryValue(QStringLiteral(R"(SELECT MAX("Code") FROM "MessArt")")).toLongLong();
    QString options = db.queryValue(QStringLiteral(R"(SELECT "KurveNach" FROM "MessArt" WHERE "Code" = ?)"), {plan}).toString();
    for (PlanOptions::Option on : {PlanOptions::Option::CheckMid, PlanOptions::Option::CheckMin,
                                   PlanOptions::Option::Show3s, PlanOptions::Option::Showhistogram})
        options = PlanOptions::writePosition(options, int(on), u'1');
    mustExecute(db,
                QStringLiteral(R"(UPDATE "MessArt" SET "KurveNach" = ?, "MaxL" = 480, "MaxU" = 520, "MidL" = 300, )"
                               R"("MidU" = 360, "MinL" = 0, "MinU" = 20, "Sollwert" = 500, "UTolB" = 470, "OTolB" = 530, )"
                               R"("LabMax" = 'Fmax', "LabMid" = 'Fmittel', "LabMin" = 'Fmin' WHERE "Code" = ?)"),
                {options, plan});
    mustExecute(db,
                QStringLiteral(R"(INSERT INTO "skalen" ("SkalaID", "ChargenNr", "MessArtCode", "PrueferCode", "Bemerk") )"
                               R"(VALUES ('SIM-0030', 'CH-30', ?, 1, 'Los 30'))"),
                {plan});
    const qint64 sample = db.lastInsertId();
    for (int i = 1; i <= Measurements; ++i) {
        // A spread like a real batch: a slow drift and a quicker wobble.
        const double max = 500.0 + 9.0 * std::sin(i * 1.7) + 6.0 * std::cos(i * 0.45) + 0.3 * i;
        mustExecute(db,
                    QStringLiteral(R"(INSERT INTO "StatMat" ("MainID", "MessungNr", "LnrMessung", "Max", "Mittelwert", )"
                                   R"("Min", "Range", "Datum", "PrueferCode", "UrteilCode1") VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?))"),
                    {sample, i, i, max, max * 0.66 + 2.0 * std::sin(i), 5.0 + std::fabs(3.0 * std::cos(i * 2.1)),
                     max - 5.0, QDate(2026, 3, 2).addDays(i - 1 + i / 6), max >= 480 && max <= 520 ? 1 : 2});
    }
    // The laboratory functions show the list's batch-view button.
    const QString reserve = db.queryValue(QStringLiteral(R"(SELECT "Reserve" FROM "SetUpSt")")).toString();
    mustExecute(db, QStringLiteral(R"(UPDATE "SetUpSt" SET "Reserve" = ?)"),
                {reserve.left(ReserveOptions::LabFunctionsPosition - 1) + u'1' + reserve.mid(ReserveOptions::LabFunctionsPosition)});
    DM->CloseAll();
    DM->OpenAll();
    DM->Table1->last();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: batch_view_shot <output folder> <language>\n", stderr);
        return 2;
    }
    const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int language = QByteArray(argv[2]).toInt();
    const QString suffix = language == globals::LangGerman ? QStringLiteral("de") : QStringLiteral("en");
    const auto shot = [&output, &suffix](const char *name) {
        return grabScreen(QDir(output).filePath(QStringLiteral("%1-%2.png").arg(QLatin1String(name), suffix)));
    };
    QDir().mkpath(output);
    IniFile ini;
    ini.load(QStringLiteral("userforms.ini"));
    ini.writeInt(QStringLiteral("LastDir"), QStringLiteral("Language"), language);
    ini.save(QStringLiteral("userforms.ini"));

    StartupSequence startup;
    startup.createAll();
    // The log-on dialog as a tester uses it: the Administrator (no password) is chosen.
    FormStart->setLogonDialog([] {
        PasswordDlg->show();
        PasswordDlg->DBCtrlGrid1Click();
    });
    int failures = 0;
    QObject::connect(FormStart, &TFormStart::shown, FormStart, [&] {
        FormStart->ChangeUser();
        addSample();
        FormMain->setGeometry(20, 40, 630, 520);
        FAuflistMessungen->setGeometry(660, 40, 630, 420);
        FormMain->show();
        FAuflistMessungen->show();
        QTimer::singleShot(800, FormStart, [&] {
            auto *button = FAuflistMessungen->findChild<QToolButton *>(QStringLiteral("SpeedButton2"));
            failures += !button->isVisible() || !button->isEnabled();
            // The view is modal: the shots run inside its event loop.
            QTimer::singleShot(1500, FormStart, [&] {
                failures += !shot("batch-view");
                FChargen->findChild<QToolButton *>(QStringLiteral("TolLinien"))->click();
                FChargen->findChild<QToolButton *>(QStringLiteral("xBeschrift"))->click();
                FChargen->findChild<QToolButton *>(QStringLiteral("ButtonWerteEA"))->click();
                QTimer::singleShot(800, FormStart, [&] {
                    failures += !shot("batch-view-tolerances");
                    FChargen->NextHistClick();
                    QTimer::singleShot(800, FormStart, [&] {
                        failures += !shot("batch-view-next");
                        FChargen->close();
                    });
                });
            });
            button->click();
            failures += FChargen->isVisible();
            FormStart->close();
            QCoreApplication::quit();
        });
    });
    FormStart->show();
    const int rc = app.exec();
    return rc != 0 ? rc : failures;
}
