// Main window services: applying the current sample's plan (run mode, reversal fraction,
// the graph's limit-crossing button), the panes' buttons and the motor buttons against the
// motor simulator.
#include "datamodulefixture.h"
#include "fauflistmessungen.h"
#include "fheadtext.h"
#include "formauflistfenster.h"
#include "formmain.h"
#include "formstart.h"
#include "globals.h"
#include "motor1.h"
#include "motorservice.h"
#include "motorsimulator.h"
#include "standin.h"
#include "table.h"

#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTest>

class TestFormStartCommands : public QObject
{
    Q_OBJECT

private slots:
    void planIsApplied_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("percent");
        QTest::addColumn<bool>("limitButton");
        QTest::newRow("limit depth") << 11 << 20.0 << true;
        QTest::newRow("counter") << 10 << 0.0 << false;
        QTest::newRow("drive X, negative percent") << 3 << -5.0 << false;
    }
    void planIsApplied()
    {
        QFETCH(int, mode);
        QFETCH(double, percent);
        QFETCH(bool, limitButton);
        DataModuleFixture db(QStringLiteral("start.abs"));
        db.insert(QStringLiteral("MessArt"), {{QStringLiteral("Code"), 3}, {QStringLiteral("KraftModus"), mode},
                                              {QStringLiteral("Prozent"), percent}});
        db.insert(QStringLiteral("skalen"), {{QStringLiteral("MainID"), 1}, {QStringLiteral("MessArtCode"), 3}});
        db.openAll();
        StandIn<TFormMain> graph{FormMain};
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        Session session(*db.dm);
        graph.follow(session);
        list.follow(session);
        TFormStart start(session);
        start.EditSkalaIDChange();
        QCOMPARE(int(globals::CurKraftModus), mode);
        QCOMPARE(graph.EHTShow->isVisibleTo(&graph), limitButton);
    }

    // The panes' buttons stay usable whatever the sample: a pane the program closed (as
    // the maintenance and print commands do) or that was minimised comes back with its
    // button, and a pane in sight goes with it.
    void paneButtonsBringBackTheirPanes_data()
    {
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<bool>("minimised");
        QTest::newRow("closed, sample not measured") << QVariant() << false;
        QTest::newRow("closed, sample measured") << QVariant(QDate(2026, 5, 1)) << false;
        QTest::newRow("minimised, sample not measured") << QVariant() << true;
    }
    void paneButtonsBringBackTheirPanes()
    {
        QFETCH(QVariant, date);
        QFETCH(bool, minimised);
        DataModuleFixture db(QStringLiteral("start.abs"));
        db.insert(QStringLiteral("MessArt"), {{QStringLiteral("Code"), 3}, {QStringLiteral("Bezeichnung"), QStringLiteral("P")}});
        QVariantMap sample{{QStringLiteral("MainID"), 1}, {QStringLiteral("MessArtCode"), 3}};
        if (date.isValid())
            sample.insert(QStringLiteral("Datum"), date);
        db.insert(QStringLiteral("skalen"), sample);
        db.openAll();
        StandIn<TFHeadText> header{FHeadText};
        StandIn<TFormMain> graph{FormMain};
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        Session session(*db.dm);
        StandIn<TFormAuflistfenster> samples{FormAuflistfenster, session};
        graph.follow(session);
        list.follow(session);
        TFormStart start(session);
        start.FormShow();
        const std::pair<const char *, QWidget *> panes[] = {
            {"ToolButton1", &graph}, {"ToolButton5", &samples}, {"ToolButton2", &list}};
        for (const auto &[name, pane] : panes) {
            auto *button = start.ToolBar1->findChild<QToolButton *>(QLatin1String(name));
            QVERIFY2(pane->isVisible() && button->isEnabled(), name);
            if (minimised)
                pane->showMinimized();
            else
                pane->close();
            button->click();
            QVERIFY2(pane->isVisible() && !pane->isMinimized(), name);
            button->click();
            QVERIFY2(!pane->isVisible(), name);
        }
    }

    // The print button follows the current sample: greyed while it has no measurement, also
    // for a sample made or chosen after the start and until its first measurement.
    void printNeedsAMeasurementOfTheSample()
    {
        DataModuleFixture db(QStringLiteral("start.abs"));
        db.insert(QStringLiteral("MessArt"), {{QStringLiteral("Code"), 3}, {QStringLiteral("Bezeichnung"), QStringLiteral("P")}});
        for (int mainId : {1, 2})
            db.insert(QStringLiteral("skalen"), {{QStringLiteral("MainID"), mainId}, {QStringLiteral("MessArtCode"), 3}});
        db.insert(QStringLiteral("StatMat"), {{QStringLiteral("MainID"), 1}, {QStringLiteral("MessungNr"), 1}});
        db.openAll();
        StandIn<TFHeadText> header{FHeadText};
        Session session(*db.dm);
        TFormStart start(session);
        start.FormShow();
        auto *print = start.ToolBar1->findChild<QToolButton *>(QStringLiteral("ToolButton4"));
        Table &samples = *db.dm->Table1;
        QVERIFY(samples.locate(QStringLiteral("MainID"), 1));
        QVERIFY(print->isEnabled());
        QVERIFY(samples.locate(QStringLiteral("MainID"), 2));
        QVERIFY(!print->isEnabled());
        Table &measurements = *db.dm->TStatMat;
        measurements.append();
        measurements.setValue(QStringLiteral("MessungNr"), 1);
        QVERIFY(measurements.post());
        QVERIFY(print->isEnabled());
    }

    // The motor buttons give the motor commands: the reference run opens the line first when
    // it is not open, and Stop, clicked while a jog waits before its move, ends the jog with
    // nothing but the stop commands on the wire.
    void motorButtonsGiveTheMotorCommands()
    {
        MotorSimulator sim(MotorTyp1);
        qputenv("VG_COM_5", sim.slavePath().toLocal8Bit());
        TMotor1 motor;
        MotorService commands(motor);
        commands.setConnectionSource(
            [] { return MotorConnection{.stepsPerMM = 20, .com = 5, .motorTyp = MotorTyp1, .handlingSpeed = 20}; });
        DataModuleFixture db(QStringLiteral("start.abs"));
        db.openAll();
        Session session(*db.dm);
        TFormStart start(session);
        start.setMotorService(commands);
        QTemporaryDir appDir;   // Motor.ini, written when the line opens
        globals::AppDir = appDir.path() + u'/';
        const auto button = [&start](const char *name) {
            return start.ToolBar1->findChild<QToolButton *>(QLatin1String(name));
        };

        button("ToolButton13")->click();
        QVERIFY(commands.lineOpen());
        QTRY_COMPARE(sim.received(), QByteArray(" V 552\rR0\r"));   // reset, then the reference run

        sim.clearLog();
        bool stopped = false;
        connect(&sim, &MotorSimulator::commandReceived, &start, [&](const QByteArray &command) {
            if (stopped || !command.startsWith('V'))
                return;
            stopped = true;
            button("ToolButton12")->click();
        });
        commands.jog({.travelMM = 1, .handlingSpeed = false});
        QVERIFY(stopped);
        QVERIFY(!motor.isBusy());
        QTest::qWait(300);   // anything still on its way arrives
        QCOMPARE(sim.received(), QByteArray("V 55\r\x1B "));   // the speed; then brake and reset only
        QVERIFY(motor.isStopped());
    }

    void optionalSampleFieldsFollowTheirSwitches()
    {
        DataModuleFixture db(QStringLiteral("start.abs"));
        db.insert(QStringLiteral("TEXTE"), {{QStringLiteral("F6CB"), 1}, {QStringLiteral("F8CB"), 0}});
        db.insert(QStringLiteral("skalen"), {{QStringLiteral("MainID"), 1}});
        db.openAll();
        StandIn<TFHeadText> header{FHeadText};
        Session session(*db.dm);
        TFormStart start(session);
        header.show();
        start.GetAllHints();
        QVERIFY(header.findChild<QWidget *>(QStringLiteral("PanelLieferant"))->isVisible());
        QVERIFY(!header.findChild<QWidget *>(QStringLiteral("PanelBehandlung"))->isVisible());
    }
};

QTEST_MAIN(TestFormStartCommands)
#include "tst_formstartcommands.moc"
