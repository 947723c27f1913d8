// The run end to end through the real drivers against a simulated force gauge and motor
// controller on pseudo-terminals: START leaves a stored, stamped measurement; unplugging the
// gauge mid-run keeps the points measured so far, says which device on which port failed, and
// leaves the database intact; after Stop only the stop command reaches the motor, also on the
// way back to the reference.
#include "formcomtest.h"
#include "formmotor.h"
#include "globals.h"
#include "messages.h"
#include "motorsimulator.h"
#include "ptystation.h"
#include "resultexport.h"
#include "runengine.h"
#include "settableglobals.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <optional>

class TestRunPty : public QObject
{
    Q_OBJECT

private slots:
    void startLeavesStoredMeasurement();
    void travelOfTheSecondChannelIsStored_data();
    void travelOfTheSecondChannelIsStored();
    void unpluggedGaugeKeepsPoints();
    void unpluggedGaugeIsToldOnce();
    void stopSendsOnlyTheStopCommand_data();
    void stopSendsOnlyTheStopCommand();
    void stopDuringTheWaitBetweenCycles_data();
    void stopDuringTheWaitBetweenCycles();
    void motorStopOutsideTheRunIsNeverLifted();
    void stopOnTheWayBackToTheReference_data();
    void stopOnTheWayBackToTheReference();

private:
    // The station of a motor run: plan of run mode 1 on the motor simulator, the motor window
    // connected to it; `planChange` is run on the plan first.
    struct MotorRun {
        explicit MotorRun(const char *planChange);
        ~MotorRun() { settable::MotorConnected = globals::FlagFalse; }
        ForceGauge gauge;
        MotorSimulator motorSim{1};
        std::optional<Station> s;
    };
};

TestRunPty::MotorRun::MotorRun(const char *planChange)
{
    gauge.timer.setInterval(5);            // slow rise: the curve is still going at Stop
    qputenv("VG_COM_44", motorSim.slavePath().toLocal8Bit());
    s.emplace(MotorWindow::Manual);
    s->db.execute({"UPDATE MessArt SET KraftModus = 1, Speed = 20, MessTakt = 50, Step = 50, StopKraft = 1e9",
                   QString::fromLatin1(planChange)});
    s->db.dm->TabMessArt->refresh();
    s->motorWindow->setHooks({.preparePlanEditor = [] {}, .directionTexts = [] { return QStringList{"+", "-"}; }});
    s->motorService.setConnectionSource([] { return MotorConnection{.stepsPerMM = 20, .com = ComMotor, .motorTyp = 1}; });
    settable::MotorConnected = globals::FlagTrue;
}

void TestRunPty::startLeavesStoredMeasurement()
{
    ForceGauge gauge;
    Station s;
    settable::AutoExportOn = globals::FlagTrue;
    QSignalSpy ended(&*s.station, &RunStation::runEnded);
    s.station->measure(nullptr);
    QVERIFY(ended.wait(20000));
    settable::AutoExportOn = globals::FlagFalse;
    QVERIFY(s.db.dialogs.shown.isEmpty());
    const int points = s.count("SELECT COUNT(*) FROM werte");
    QVERIFY2(points >= 10, qPrintable(QString::number(points)));
    QVERIFY(s.count("SELECT MAX(Haerte) FROM werte") >= 50);
    // Statistics, verdict (the maximum window of the plan), date and tester.
    QCOMPARE(s.count("SELECT Anzahl FROM StatMat"), points);
    QCOMPARE(s.db.dm->a5.queryValue("SELECT Max FROM StatMat").toDouble(),
             s.db.dm->a5.queryValue("SELECT MAX(Haerte) FROM werte").toDouble());
    QCOMPARE(s.count("SELECT UrteilCode FROM StatMat"), 1);
    QCOMPARE(s.count("SELECT COUNT(*) FROM StatMat WHERE Datum IS NOT NULL AND PrueferCode = 2"), 1);
    // The automatic export: header and one result line beside the database.
    QFile autoValues(resultexport::autoValuesPath(s.db.dm->a5.path()));
    QVERIFY(autoValues.open(QIODevice::ReadOnly));
    QCOMPARE(autoValues.readAll().count("\r\n"), 2);
    QCOMPARE(s.db.dm->a5.queryValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

void TestRunPty::travelOfTheSecondChannelIsStored_data()
{
    QTest::addColumn<bool>("visitSetup");
    QTest::newRow("device set-up never opened") << false;
    QTest::newRow("device set-up opened and closed") << true;
}

// The station's second instrument is a travel sensor that gives the curve's X. Looking at
// the device set-up window (which does not show channel B) must not take it from the run:
// the stored travel is what the sensor sent, not 0.
void TestRunPty::travelOfTheSecondChannelIsStored()
{
    QFETCH(bool, visitSetup);
    constexpr int ComB = 45;
    ForceGauge gauge;
    RisingGauge travelSensor(ComB, 0.05);
    Station s;
    s.db.execute({QStringLiteral("UPDATE SetUpSt SET CodeGeraet2 = 24, CodeCOM2 = %1, CodeBaud2 = 1, "
                                 "Reserve = '000000001000000000000000000000'").arg(ComB),
                  "UPDATE MessArt SET X1kanalCode = 3, XaxTypeCode = 2"});
    s.db.dm->TabSetUp->refresh();
    s.db.dm->TabMessArt->refresh();
    // The main window loads the options at start.
    s.setup->Prepare();
    if (visitSetup) {
        s.setup->show();
        s.setup->Prepare();     // as the window's activation does
        QVERIFY(s.setup->close());
    }
    QSignalSpy ended(&*s.station, &RunStation::runEnded);
    s.station->measure(nullptr);
    QVERIFY(ended.wait(20000));
    QVERIFY2(s.db.dialogs.shown.isEmpty(), qPrintable(s.db.dialogs.shown.isEmpty() ? QString() : s.db.dialogs.shown.front().text));
    QVERIFY(s.count("SELECT COUNT(*) FROM werte") >= 10);
    const double maxTravel = s.db.dm->a5.queryValue("SELECT MAX(Tiefe) FROM werte").toDouble();
    QVERIFY2(maxTravel > 0.1, qPrintable(QString::number(maxTravel)));
    QVERIFY(s.count("SELECT COUNT(DISTINCT Tiefe) FROM werte") >= 5);
}

void TestRunPty::unpluggedGaugeKeepsPoints()
{
    ForceGauge gauge;
    Station s;
    QSignalSpy ended(&*s.station, &RunStation::runEnded);
    QTimer::singleShot(300, &gauge.sim, [&] { gauge.timer.stop(); gauge.sim.hangUp(); });
    s.station->measure(nullptr);
    QVERIFY(ended.wait(20000));
    // One box, the run's, and the run window's status line name device and port.
    const QString lost = msgText(Msg::DeviceLost).arg(ComA);
    const QString device = msgText(Msg::ChannelDevice).arg(QStringLiteral("A")).arg(24).arg(ComA);
    QTest::qWait(100);                      // anything told after the run has come
    QCOMPARE(s.db.dialogs.shown.size(), 1);
    QCOMPARE(s.db.dialogs.shown.front().text, device + QStringLiteral(": ") + lost);
    const QString status = s.station->window().findChild<QStatusBar *>("StatusBar1")->currentMessage();
    QVERIFY2(status.contains(device + QStringLiteral(": ") + lost), qPrintable(status));
    QVERIFY(s.count("SELECT COUNT(*) FROM werte") >= 3);
    QCOMPARE(s.count("SELECT COUNT(*) FROM StatMat WHERE Datum IS NOT NULL"), 1);
    QCOMPARE(s.db.dm->a5.queryValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
}

namespace {

// The two ways a tester ends a run's motion from the run window: its Stop button and Esc.
void addStopAndEscRows()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Stop button") << false;
    QTest::newRow("Esc") << true;
}

void pressStop(TFormComTest &window, bool escape)
{
    if (escape)
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        window.findChild<QPushButton *>(QStringLiteral("SpStopButt"))->click();
}

// Message boxes that stay open as long as a user reads them (the events run meanwhile, as
// in a modal box): counts the boxes and how many were open at once.
class ReadingUser final : public UserDialogs
{
public:
    explicit ReadingUser(UserDialogs &after) : m_after(after) { UserDialogs::install(this); }
    ~ReadingUser() override { UserDialogs::install(&m_after); }

    QStringList shown;
    int mostOpen = 0;

    void showWithoutWaiting(Kind, const QString &text) override { shown << text; }
    void showMessage(Kind, const QString &text) override
    {
        shown << text;
        mostOpen = std::max(mostOpen, ++m_open);
        QEventLoop reading;
        QTimer::singleShot(2500, &reading, &QEventLoop::quit);
        reading.exec();
        --m_open;
    }
    bool askYesNo(const QString &) override { return false; }
    QString chooseOpenFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }

private:
    UserDialogs &m_after;
    int m_open = 0;
};

} // namespace

// Unplugging the gauge while the run records is one event: one box, shown after the
// exchange it ended, and no second one while the user reads it (the watchdog of the line
// readings runs 2 s).
void TestRunPty::unpluggedGaugeIsToldOnce()
{
    ForceGauge gauge;
    Station s;
    ReadingUser user(s.db.dialogs);
    QSignalSpy ended(&*s.station, &RunStation::runEnded);
    QTimer::singleShot(300, &gauge.sim, [&] { gauge.timer.stop(); gauge.sim.hangUp(); });
    s.station->measure(nullptr);
    QVERIFY(ended.wait(20000));
    QTest::qWait(3000);                     // a box that would follow has come
    QCOMPARE(user.shown.size(), 1);
    QCOMPARE(user.mostOpen, 1);
    QVERIFY(user.shown.front().endsWith(msgText(Msg::DeviceLost).arg(ComA)));
}

void TestRunPty::stopSendsOnlyTheStopCommand_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Stop button") << 0;
    QTest::newRow("Esc") << 1;
    QTest::newRow("hard stop") << 2;
}

void TestRunPty::stopSendsOnlyTheStopCommand()
{
    QFETCH(int, how);
    ForceGauge gauge;
    gauge.timer.setInterval(5);            // slow rise: the curve is still going at Stop
    MotorSimulator motorSim(1);
    qputenv("VG_COM_44", motorSim.slavePath().toLocal8Bit());
    Station s(MotorWindow::Manual);
    s.db.execute({"UPDATE MessArt SET KraftModus = 1, Speed = 20, MessTakt = 50, Step = 50, StopKraft = 1e9"});
    s.db.dm->TabMessArt->refresh();
    s.motorWindow->setHooks({.preparePlanEditor = [] {}, .directionTexts = [] { return QStringList{"+", "-"}; }});
    s.motorService.setConnectionSource([] { return MotorConnection{.stepsPerMM = 20, .com = ComMotor, .motorTyp = 1}; });
    settable::MotorConnected = globals::FlagTrue;
    QSignalSpy ended(&*s.station, &RunStation::runEnded);
    s.station->measure(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(motorSim.isMoving(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(s.station->window().engine().statusSlot() == TextSlot::Recording, 10000);
    // Stop comes once the curve has points (the run window shows the point number), so the
    // run keeps its measurement.
    const QLabel *pointNo = s.station->window().findChild<QLabel *>(QStringLiteral("Label1"));
    QTRY_VERIFY_WITH_TIMEOUT(pointNo->text().toInt() >= 3, 10000);
    motorSim.clearLog();
    TFormComTest &window = s.station->window();
    if (how == 0)
        window.findChild<QPushButton *>(QStringLiteral("SpStopButt"))->click();
    else if (how == 1)
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        QTest::mouseClick(window.findChild<QLabel *>(QStringLiteral("StaticText7")), Qt::LeftButton);
    QVERIFY(ended.count() == 1 || ended.wait(10000));
    QTest::qWait(300);                      // anything still on its way arrives
    settable::MotorConnected = globals::FlagFalse;
    QCOMPARE(motorSim.received(), QByteArray("\x1B"));
    if (how != 2)   // Stop and Esc keep the curve recorded so far as the measurement
        QVERIFY(s.count("SELECT COUNT(*) FROM werte") >= 2);
}

void TestRunPty::stopDuringTheWaitBetweenCycles_data()
{
    addStopAndEscRows();
}

// The pause between cycles is a timer, not a loop: Stop and Esc end the run during it, and
// only the stop command reaches the motor.
void TestRunPty::stopDuringTheWaitBetweenCycles()
{
    QFETCH(bool, escape);
    MotorRun run("UPDATE MessArt SET Num3 = 2, Int3 = 10, MaxWerte = 20");
    QSignalSpy ended(&*run.s->station, &RunStation::runEnded);
    run.s->station->measure(nullptr);
    TFormComTest &window = run.s->station->window();
    QTRY_VERIFY_WITH_TIMEOUT(window.engine().state() == RunEngine::State::Waiting, 20000);
    QTest::qWait(200);                      // the standstill polls before the pause are over
    run.motorSim.clearLog();
    pressStop(window, escape);
    QVERIFY(ended.count() == 1 || ended.wait(2000));
    QTest::qWait(300);                      // anything still on its way arrives
    QCOMPARE(run.motorSim.received(), QByteArray("\x1B"));
    QCOMPARE(run.s->count("SELECT COUNT(*) FROM StatMat"), 1);
    QCOMPARE(run.s->count("SELECT COUNT(*) FROM werte"), 20);
}

// The motor's own Stop (the main window's motor-stop button) pressed while the run records
// ends the run; the run does not lift it: no reference run, no reset of the abort, nothing
// but stop commands on the wire afterwards.
void TestRunPty::motorStopOutsideTheRunIsNeverLifted()
{
    // AutoZeroBack (position 13): the end of a curve would drive back to the reference.
    MotorRun run("UPDATE MessArt SET MaxWerte = 60, KurveNach = substr(KurveNach, 1, 12) || '1' || substr(KurveNach, 14)");
    QSignalSpy ended(&*run.s->station, &RunStation::runEnded);
    run.s->station->measure(nullptr);
    TFormComTest &window = run.s->station->window();
    QTRY_VERIFY_WITH_TIMEOUT(window.engine().statusSlot() == TextSlot::Recording, 10000);
    const QLabel *pointNo = window.findChild<QLabel *>(QStringLiteral("Label1"));
    QTRY_VERIFY_WITH_TIMEOUT(pointNo->text().toInt() >= 3, 10000);
    run.motorSim.clearLog();
    run.s->motorWindow->BitBtnStopClick();
    QVERIFY(ended.count() == 1 || ended.wait(10000));
    QTest::qWait(500);                      // anything still on its way arrives
    QByteArray others = run.motorSim.received();
    QVERIFY(others.contains('\x1B'));
    others.replace('\x1B', QByteArray()).replace(' ', QByteArray());   // brake and reset
    QCOMPARE(others, QByteArray());
    QVERIFY(run.s->motor.isStopped());
    QVERIFY(run.s->count("SELECT COUNT(*) FROM werte") >= 2);
}

void TestRunPty::stopOnTheWayBackToTheReference_data()
{
    addStopAndEscRows();
}

// The way back to the reference after a curve is the motor commands' reference run, and the
// run waits for its standstill: Stop and Esc while the motor drives back end the motion at
// once, and only the stop command reaches the motor.
void TestRunPty::stopOnTheWayBackToTheReference()
{
    QFETCH(bool, escape);
    // AutoZeroBack (position 13): the end of a curve drives back to the reference.
    MotorRun run("UPDATE MessArt SET MaxWerte = 30, KurveNach = substr(KurveNach, 1, 12) || '1' || substr(KurveNach, 14)");
    TFormComTest &window = run.s->station->window();
    bool referenceGiven = false;
    connect(&run.motorSim, &MotorSimulator::commandReceived, &window, [&](const QByteArray &command) {
        referenceGiven = referenceGiven || command == "R0";
    });
    // The run waits for the standstill inside its pass: Stop comes from a timer, as a click would.
    bool stopped = false;
    bool waitingAtStop = false;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, &window, [&] {
        if (stopped || !referenceGiven || !run.motorSim.isMoving()
            || window.engine().statusSlot() != TextSlot::MovingToReference)
            return;
        stopped = true;
        // What the standstill poll sent has arrived once the input is quiet.
        for (qsizetype seen = -1; seen != run.motorSim.received().size();) {
            seen = run.motorSim.received().size();
            QTest::qWait(40);
        }
        run.motorSim.clearLog();
        waitingAtStop = run.s->motor.isBusy();
        pressStop(window, escape);
    });
    watcher.start(10);
    QSignalSpy ended(&*run.s->station, &RunStation::runEnded);
    run.s->station->measure(nullptr);
    QVERIFY(ended.count() == 1 || ended.wait(20000));
    watcher.stop();
    QVERIFY(stopped);
    QVERIFY(waitingAtStop);
    // Braked on the way: standing before the reference it was driving to.
    QTRY_VERIFY_WITH_TIMEOUT(!run.motorSim.isMoving(), 200);
    QVERIFY(run.motorSim.positionSteps() != 0.0);
    QTest::qWait(300);                      // anything still on its way arrives
    QCOMPARE(run.motorSim.received(), QByteArray("\x1B"));
    // The curve stays stored; as after every Stop, without its last point.
    QCOMPARE(run.s->count("SELECT COUNT(*) FROM StatMat"), 1);
    QCOMPARE(run.s->count("SELECT COUNT(*) FROM werte"), 29);
}

QTEST_MAIN(TestRunPty)
#include "tst_runpty.moc"
