// START from the measurement list through the graph window's measure command, the run
// station and the real drivers against the simulated force gauge: the graph draws the run
// live and then shows the stored, evaluated measurement; Stop ends the run with nothing
// but the stop command on the motor wire; the values command opens the editor on the
// current measurement only with right 8.
#include "fauflistmessungen.h"
#include "formcomtest.h"
#include "formmain.h"
#include "formmesswerte.h"
#include "formmotor.h"
#include "globals.h"
#include "graphcommands.h"
#include "graphseries.h"
#include "loggedontester.h"
#include "measurementgridmodel.h"
#include "motor1.h"
#include "motorsimulator.h"
#include "planoptions.h"
#include "plansnapshot.h"
#include "plotting.h"
#include "ptystation.h"
#include "serialline.h"
#include "settableglobals.h"
#include "standin.h"
#include "storedevaluation.h"
#include "tdm.h"

#include <QAction>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QTest>

namespace {

int dataCount(const TFormMain &graph, int number)
{
    return qobject_cast<QCPCurve *>(graph.series(number))->dataCount();
}

// The program's windows over the pty station, wired as the start-up wires them.
struct Program
{
    explicit Program(const rights::Flags &flags = LoggedOnTester::allRights(), MotorWindow window = MotorWindow::None)
        : s(window), tester(flags)
    {
    }

    ForceGauge gauge;
    Station s;
    LoggedOnTester tester;
    StandIn<TFormMain> graph{FormMain};
    StandIn<TFAuflistMessungen> list{FAuflistMessungen};
    StoredEvaluation evaluation{[this] { return s.session.plan(); }};
    TFormMesswerte editor{*s.db.dm, s.session, evaluation};
    GraphCommands commands{{.dm = *s.db.dm, .graph = graph, .station = *s.station, .editor = editor, .list = list}};

    // A plan that moves the motor (with `planFields` set too), the motor on COM 44 through the
    // manual motor window, and the motor option on.
    void connectMotor(const QString &planFields)
    {
        s.db.execute({"UPDATE MessArt SET KraftModus = 1, Speed = 20, MessTakt = 50, Step = 50, " + planFields});
        s.db.dm->TabMessArt->refresh();
        s.motorWindow->setHooks({.preparePlanEditor = [] {}, .directionTexts = [] { return QStringList{"+", "-"}; }});
        s.motorService.setConnectionSource([] { return MotorConnection{.stepsPerMM = 20, .com = ComMotor, .motorTyp = 1}; });
        list.setMotorService(s.motorService);
        settable::MotorConnected = globals::FlagTrue;
    }

    qint64 currentLnr() const { return s.db.dm->TStatMat->value(QStringLiteral("Lnr")).toLongLong(); }
    double stored(const QString &sql) { return s.db.dm->a5.queryValue(sql, {currentLnr()}).toDouble(); }
};

} // namespace

class TestGraphCommands : public QObject
{
    Q_OBJECT

private slots:
    void startFromListStoresAndShowsTheMeasurement();
    void stopDuringStartSendsOnlyTheStopCommand();
    void pointAboveTheLimitShowsTheValueRed();
    void motorLineClosedAfterTheRun();
    void gridMenuDeletesTheMeasurement();
    void valuesCommandFromList_data();
    void valuesCommandFromList();
    void changedPointsRedrawTheGraph();
    void deletedPointStampsTheMeasurement_data();
    void deletedPointStampsTheMeasurement();
};

void TestGraphCommands::startFromListStoresAndShowsTheMeasurement()
{
    Program p;
    p.list.show();
    p.graph.show();
    // Sampled while the run goes: the live curve grows on the graph.
    int liveDuringRun = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &p.graph, [&] {
        if (p.s.station->window().running())
            liveDuringRun = std::max(liveDuringRun, dataCount(p.graph, graphseries::Live1));
    });
    sampler.start(10);
    QTest::mouseClick(p.list.ButtonStart, Qt::LeftButton);
    sampler.stop();

    QVERIFY(p.s.db.dialogs.shown.isEmpty());
    QVERIFY(!p.s.station->window().isVisible());
    QCOMPARE(p.s.db.dm->TStatMat->rowCount(), 2);
    QCOMPARE(p.s.db.dm->TStatMat->asInt(QStringLiteral("MessungNr")), 2);
    const int points = int(p.stored(QStringLiteral("SELECT COUNT(*) FROM werte WHERE LnrStatMat = ?")));
    QVERIFY2(points >= 10, qPrintable(QString::number(points)));
    QVERIFY(liveDuringRun > 0);
    // The graph shows the stored curve, its statistics panel the stored figures.
    QCOMPARE(dataCount(p.graph, graphseries::Forward), points);
    QCOMPARE(p.stored(QStringLiteral("SELECT Anzahl FROM StatMat WHERE Lnr = ?")), double(points));
    const double max = p.stored(QStringLiteral("SELECT MAX(Haerte) FROM werte WHERE LnrStatMat = ?"));
    QVERIFY(max >= 50);
    QCOMPARE(p.stored(QStringLiteral("SELECT Max FROM StatMat WHERE Lnr = ?")), max);
    p.graph.toggleStatistics();
    QCOMPARE(p.graph.Panel5->findChild<QLabel *>(QStringLiteral("StatMax"))->text(),
             p.s.db.dm->TStatMat->field(QStringLiteral("Max"))->displayText(max));
    // Verdict, plan copy, date and tester of the measurement; the sample is stamped too.
    QCOMPARE(p.stored(QStringLiteral("SELECT UrteilCode FROM StatMat WHERE Lnr = ?")), 1.0);
    QCOMPARE(p.stored(QStringLiteral("SELECT COUNT(*) FROM MessArtStatMat WHERE LnrStatMat = ?")), 1.0);
    QCOMPARE(p.stored(QStringLiteral("SELECT COUNT(*) FROM MessArtStatMat m JOIN MessArt a "
                                     "ON m.StopKraft = a.StopKraft WHERE m.LnrStatMat = ?")),
             1.0);
    QCOMPARE(p.stored(QStringLiteral("SELECT COUNT(*) FROM StatMat WHERE Lnr = ? AND Datum IS NOT NULL "
                                     "AND PrueferCode = 2")),
             1.0);
    QCOMPARE(p.s.count("SELECT COUNT(*) FROM skalen WHERE Datum IS NOT NULL"), 1);
    QCOMPARE(p.list.model()->rowCount(), 2);
    QVERIFY(p.list.isEnabled() && p.list.ButtonStart->isVisible());
}

void TestGraphCommands::stopDuringStartSendsOnlyTheStopCommand()
{
    MotorSimulator motorSim(1);
    qputenv("VG_COM_44", motorSim.slavePath().toLocal8Bit());
    Program p(LoggedOnTester::allRights(), MotorWindow::Manual);
    p.gauge.timer.setInterval(5);
    p.connectMotor("StopKraft = 1e9");
    // Stop once the motor moves and the graph draws the curve being recorded.
    bool stopped = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &p.graph, [&] {
        if (stopped || !motorSim.isMoving() || dataCount(p.graph, graphseries::Live1) < 5)
            return;
        stopped = true;
        motorSim.clearLog();
        p.s.station->window().EndBreakClickClick();
    });
    watcher.start(10);
    QTimer::singleShot(20000, &p.graph, [&] { p.s.station->window().StaticText7Click(); });   // never hang
    QTest::mouseClick(p.list.ButtonStart, Qt::LeftButton);
    watcher.stop();
    QTest::qWait(300);   // anything still on its way arrives
    settable::MotorConnected = globals::FlagFalse;
    QVERIFY(stopped);
    QCOMPARE(motorSim.received(), QByteArray("\x1B"));
    const int points = int(p.stored(QStringLiteral("SELECT COUNT(*) FROM werte WHERE LnrStatMat = ?")));
    QVERIFY(points >= 2);
    QCOMPARE(dataCount(p.graph, graphseries::Forward), points);
}

// A forward point above the plan's upper limit turns the list's large value red while the
// run goes on; a run that stays below the limit leaves it as it was.
void TestGraphCommands::pointAboveTheLimitShowsTheValueRed()
{
    Program p;
    const QString options
        = PlanOptions::writePosition(TDM::newPlanOptions(), int(PlanOptions::Option::CheckMAX), u'1');
    p.s.db.execute({"UPDATE MessArt SET MaxL = 0, MaxU = 20, KurveNach = '" + options + "'"});
    p.s.db.dm->TabMessArt->refresh();
    p.list.show();
    p.graph.show();
    bool redDuringRun = false;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, &p.graph, [&] {
        if (p.s.station->window().running() && p.gauge.value > 30)
            redDuringRun = redDuringRun || p.list.DBText1->palette().color(QPalette::Window) == QColor(Qt::red);
    });
    sampler.start(10);
    QTest::mouseClick(p.list.ButtonStart, Qt::LeftButton);
    sampler.stop();
    QVERIFY(p.s.db.dialogs.shown.isEmpty());
    QVERIFY(redDuringRun);
}

// With the motor connected, START closes the motor line once the run is over.
void TestGraphCommands::motorLineClosedAfterTheRun()
{
    MotorSimulator motorSim(1);
    qputenv("VG_COM_44", motorSim.slavePath().toLocal8Bit());
    Program p(LoggedOnTester::allRights(), MotorWindow::Manual);
    // The gauge's force rises from its construction on: counted from START, and with some
    // seconds to the stop force, the run records a curve however long a busy machine takes
    // to set up and start it.
    p.connectMotor("StopKraft = 500");
    QTimer::singleShot(20000, &p.graph, [&] { p.s.station->window().StaticText7Click(); });   // never hang
    p.gauge.value = 0.0;
    QTest::mouseClick(p.list.ButtonStart, Qt::LeftButton);
    settable::MotorConnected = globals::FlagFalse;
    QVERIFY(p.s.db.dm->TStatMat->rowCount() == 2);
    QVERIFY(!p.s.motor.port().isOpen());
}

// The grid's pop-up menu offers the delete command: it asks, then deletes and renumbers.
void TestGraphCommands::gridMenuDeletesTheMeasurement()
{
    Program p;
    p.s.db.execute({"INSERT INTO StatMat (MainID, MessungNr) VALUES (1, 2)"});
    p.s.db.dm->TStatMat->refresh();
    p.s.db.dm->TStatMat->first();
    p.list.show();
    QString asked;
    p.list.setQuestionDialog([&asked](const QString &question) {
        asked = question;
        return true;
    });
    auto *item = p.list.DBGrid2->findChild<QAction *>(QStringLiteral("Lschen1"));
    QVERIFY(item);
    QVERIFY(p.list.DBGrid2->actions().contains(item));
    QVERIFY(!item->text().trimmed().isEmpty());
    item->trigger();
    QVERIFY(!asked.isEmpty());
    QCOMPARE(p.s.count("SELECT COUNT(*) FROM StatMat"), 1);
    QCOMPARE(p.s.count("SELECT MessungNr FROM StatMat"), 1);
}

void TestGraphCommands::valuesCommandFromList_data()
{
    QTest::addColumn<bool>("granted");
    QTest::newRow("right 8") << true;
    QTest::newRow("without right 8") << false;
}

void TestGraphCommands::valuesCommandFromList()
{
    QFETCH(bool, granted);
    Program p(granted ? LoggedOnTester::allRights() : LoggedOnTester::allRightsBut(rights::EditValues));
    p.s.db.execute({"INSERT INTO StatMat (MainID, MessungNr) VALUES (1, 2)",
                    "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) VALUES (1, 1, 1, 0, 1), (1, 1, 2, 1, 3)"});
    p.s.db.dm->TStatMat->refresh();
    QVERIFY(p.s.db.dm->TStatMat->first());
    const qint64 current = p.currentLnr();
    p.list.show();
    qint64 shownOn = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, &p.graph, [&] {
        if (!p.editor.isVisible())
            return;
        shownOn = p.currentLnr();
        p.editor.reject();
    });
    closer.start(10);
    p.list.Messwerte1->trigger();
    closer.stop();
    QCOMPARE(shownOn, granted ? current : 0);
    QCOMPARE(p.s.db.dialogs.shown.isEmpty(), granted);
}

void TestGraphCommands::changedPointsRedrawTheGraph()
{
    Program p;
    p.s.db.execute({"INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) VALUES (1, 1, 1, 0, 1), (1, 1, 2, 1, 3)"});
    p.graph.ShowGraph();
    QCOMPARE(dataCount(p.graph, graphseries::Forward), 2);
    p.s.db.execute({"INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) VALUES (1, 1, 3, 2, 5)"});
    emit p.editor.pointsChanged(p.currentLnr());
    QCOMPARE(dataCount(p.graph, graphseries::Forward), 3);
}

void TestGraphCommands::deletedPointStampsTheMeasurement_data()
{
    QTest::addColumn<int>("runMode");
    QTest::addColumn<bool>("stampRefused");
    QTest::newRow("drive") << 1 << false;
    QTest::newRow("limit depth") << 11 << false;
    QTest::newRow("drive, the stamp refused") << 1 << true;
}

// Deleting a point in the values editor stamps the measurement with date, time and
// tester; in the limit-depth mode the measurement gets its limit depth again. A stamp the
// database refuses is told to the user and dropped.
void TestGraphCommands::deletedPointStampsTheMeasurement()
{
    QFETCH(int, runMode);
    QFETCH(bool, stampRefused);
    Program p;
    if (stampRefused)
        // The deletion stamps the measurement in its own change; the graph's stamp after it
        // is the one refused.
        p.s.db.execute({"CREATE TRIGGER refused BEFORE UPDATE OF Datum ON StatMat WHEN OLD.Datum IS NOT NULL "
                        "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"});
    p.s.db.execute({"UPDATE StatMat SET Datum = NULL, Zeit = NULL, PrueferCode = NULL, Ein = NULL, Einx = NULL",
                    QStringLiteral("UPDATE MessArt SET KraftModus = %1, Sollwert = 50").arg(runMode),
                    "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) "
                    "VALUES (1, 1, 1, 0, 1), (1, 1, 2, 1, 3), (1, 1, 3, 2, 5)",
                    "INSERT INTO WerteStat (MainID, LnrStatMat, Tiefe, Haerte) VALUES (1, 1, 0.1, 70), (1, 1, 0.2, 60), "
                    "(1, 1, 0.3, 40), (1, 1, 0.4, 30)"});
    for (Table *t : {p.s.db.dm->TabMessArt, p.s.db.dm->TStatMat, p.s.db.dm->TWerteStat})
        t->refresh();
    settable::CurKraftModus = quint16(runMode);
    QVERIFY(p.editor.openOn(p.currentLnr()));
    auto *grid = p.editor.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    grid->setCurrentIndex(grid->model()->index(2, 0));
    p.s.db.dialogs.answers.enqueue(true);
    p.editor.findChild<QToolButton *>(QStringLiteral("ToolButton19"))->click();
    settable::CurKraftModus = 0;

    QCOMPARE(p.stored(QStringLiteral("SELECT COUNT(*) FROM werte WHERE LnrStatMat = ?")), 2.0);
    QCOMPARE(p.stored(QStringLiteral("SELECT COUNT(*) FROM StatMat WHERE Lnr = ? AND Datum IS NOT NULL "
                                     "AND Zeit IS NOT NULL AND PrueferCode IS NOT NULL")),
             1.0);
    QStringList told;
    for (const ScriptedDialogs::Shown &shown : p.s.db.dialogs.shown)
        told.append(shown.text);
    QCOMPARE(told.join(u'\n').contains(QStringLiteral("disk trouble")), stampRefused);
    // A refused stamp is dropped, not written by the next move of the cursor.
    QCOMPARE(p.s.db.dm->TStatMat->state(), Table::State::Browse);
    if (runMode == 11) {
        QCOMPARE(p.stored(QStringLiteral("SELECT Ein FROM StatMat WHERE Lnr = ?")), 50.0);
        QVERIFY(qAbs(p.stored(QStringLiteral("SELECT Einx FROM StatMat WHERE Lnr = ?")) - 0.25) < 1e-9);
    } else {
        QCOMPARE(p.stored(QStringLiteral("SELECT COUNT(*) FROM StatMat WHERE Lnr = ? AND Einx IS NULL")), 1.0);
    }
}

QTEST_MAIN(TestGraphCommands)
#include "tst_graphcommands.moc"
