// The run window offscreen over the engine on fakes: value rows, status line, Stop, Esc, the
// hard stop and the refused close while a run goes on.
#include "formcomtest.h"
#include "globals.h"
#include "runfakes.h"
#include "scripteddialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

class TestFormComTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void runShowsValuesAndEnds();
    void userStops_data();
    void userStops();
    void hardStopByTimeLabel();
    void closeRefusedWhileRunning();
    void lostDeviceSaysWhichPort();
    void waitBetweenCyclesSleepsAndStops_data();
    void waitBetweenCyclesSleepsAndStops();

private:
    // Bundles the fakes with the form. The form is declared last because it takes every other
    // member by reference, and members are constructed in declaration order.
    struct Window {
        FakeInstruments instruments;
        FakeMotor motor;
        FakeRotaryDrive rotary;
        FakeClock clock;
        FakeStore store;
        FakeView view;
        OverloadCheck overload;
        // SpeedCheck gets the time as the fake clock's now divided by 1000. The lambda reads
        // clock.now on each call, so the check follows whatever value the run gives the clock.
        SpeedCheck speed{[this] { return clock.now / 1000.0; }};
        TFormComTest form{instruments, motor, rotary, clock, store, overload, speed, &view};
    };
    // Each test object gets its own temporary directory, and QTemporaryDir removes it on
    // destruction. Nothing the form writes under AppDir is left behind.
    QTemporaryDir m_appDir;
    ScriptedDialogs m_dialogs;
};

// Qt Test calls init before every test function. AppDir is pointed at the temporary directory, and
// the recorded dialogs are emptied so the dialog count in lostDeviceSaysWhichPort starts at zero.
void TestFormComTest::init()
{
    globals::AppDir = m_appDir.path();
    m_dialogs.shown.clear();
}

void TestFormComTest::runShowsValuesAndEnds()
{
    Window w;
    RunSettings plan = openPlan();
    // MaxWerte 25 ends the run by itself after 25 values. runEnded is then emitted without a user
    // stop, and the store holds 25 points.
    plan.MaxWerte = 25;
    plan.UseCom2 = true;
    QSignalSpy ended(&w.form, &TFormComTest::runEnded);
    w.form.startRun(plan, {.xType = "Weg", .yType = "Kraft", .xUnit = "mm", .yUnit = "N", .stopWeg = 5});
    QVERIFY(w.form.running());
    // The run advances on the event loop. QSignalSpy::wait spins that loop for up to 10 s until
    // runEnded arrives.
    QVERIFY(ended.wait(10000));
    QVERIFY(!w.form.running());
    QCOMPARE(w.form.findChild<QLabel *>("Label5")->text(), QStringLiteral("250.0000"));
    QCOMPARE(w.form.findChild<QLabel *>("Label1")->text(), QStringLiteral("25"));
    // StaticText6 shows the yUnit "N" from the start arguments, wrapped in brackets.
    QCOMPARE(w.form.findChild<QLabel *>("StaticText6")->text(), QStringLiteral("[N]"));
    QVERIFY(w.form.findChild<QWidget *>("Panel8")->isVisibleTo(&w.form));
    QCOMPARE(w.store.current().points.size(), size_t(25));
    // At the natural end both the value counter and the status bar turn red.
    QCOMPARE(w.form.findChild<QLabel *>("Label1")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QCOMPARE(w.form.findChild<QStatusBar *>("StatusBar1")->palette().color(QPalette::Window), QColor(Qt::red));
}

void TestFormComTest::userStops_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Stop button") << false;
    QTest::newRow("Esc key") << true;
}

void TestFormComTest::userStops()
{
    QFETCH(bool, escape);
    Window w;
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(1);
    plan.MotorConnected = true;
    QSignalSpy ended(&w.form, &TFormComTest::runEnded);
    w.form.startRun(plan, {});
    // The test waits until the fake view's entry 1 holds at least 10 points, so the stop falls in
    // the middle of a running measurement.
    QTRY_VERIFY_WITH_TIMEOUT(w.view.points[1] >= 10, 10000);
    if (escape)
        QTest::keyClick(&w.form, Qt::Key_Escape);
    else
        w.form.findChild<QPushButton *>("SpStopButt")->click();
    // No wait comes before this count, so the Stop button and Esc must emit runEnded
    // synchronously.
    QCOMPARE(ended.size(), 1);
    // The first three motor commands are not checked. After them only "brk" may appear, so
    // stopping sends exactly the brake command and nothing else.
    QCOMPARE(w.motor.trace.mid(3), QStringList{"brk"});
    QVERIFY(w.store.current().points.size() >= 10);
    // A user stop keeps the points measured so far and marks the measurement as finished.
    QCOMPARE(w.store.current().finished, 1);
}

void TestFormComTest::hardStopByTimeLabel()
{
    Window w;
    RunSettings plan = openPlan();
    plan.MotorConnected = true;
    QSignalSpy ended(&w.form, &TFormComTest::runEnded);
    w.form.startRun(plan, {});
    QTRY_VERIFY_WITH_TIMEOUT(w.view.points[1] >= 5, 10000);
    // Clicking the time label is the hard stop. Unlike Stop and Esc, the motor gets only "brk",
    // the measurement is not stored and the window hides.
    QTest::mouseClick(w.form.findChild<QLabel *>("StaticText7"), Qt::LeftButton);
    QCOMPARE(ended.size(), 1);
    QCOMPARE(w.motor.trace, QStringList{"brk"});
    QVERIFY(w.store.measurements.empty());     // nothing of the curve set was stored
    QVERIFY(!w.form.isVisible());
}

void TestFormComTest::closeRefusedWhileRunning()
{
    Window w;
    QSignalSpy ended(&w.form, &TFormComTest::runEnded);
    w.form.startRun(openPlan(), {});
    // close() returns false while the run goes on, and the window stays visible.
    QVERIFY(!w.form.close());
    QVERIFY(w.form.isVisible());
    // EndBreakClickClick ends the run synchronously, so runEnded has fired once before the next
    // close is accepted.
    w.form.EndBreakClickClick();
    QCOMPARE(ended.size(), 1);
    QVERIFY(w.form.close());
}

void TestFormComTest::lostDeviceSaysWhichPort()
{
    Window w;
    // The fake source succeeds while k is below 6 and then returns a failed reading with the error
    // text "hang-up". That failure ends the run and produces exactly one dialog.
    w.instruments.source = [](int, long long k) {
        return k < 6 ? RunReading{.ok = true, .main = 1, .second = 0, .error = {}}
                     : RunReading{.ok = false, .main = 0, .second = 0, .error = "hang-up"};
    };
    QSignalSpy ended(&w.form, &TFormComTest::runEnded);
    w.form.startRun(openPlan(), {});
    QVERIFY(ended.wait(10000));
    QCOMPARE(m_dialogs.shown.size(), 1);
    // The dialog text joins the device number, its port and the error text taken from the source.
    QCOMPARE(m_dialogs.shown.front().text, QStringLiteral("device 1 on COM3: hang-up"));
    QCOMPARE(w.store.current().points.size(), size_t(5));
}

void TestFormComTest::waitBetweenCyclesSleepsAndStops_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Stop button") << false;
    QTest::newRow("Esc key") << true;
}

// Between cycles the window's timer waits for the end of the pause instead of passing the
// engine again and again; Stop and Esc still end the run at once with only the stop command.
void TestFormComTest::waitBetweenCyclesSleepsAndStops()
{
    // With MaxWerte 3 the first cycle fills three points and then the engine waits before the next
    // cycle. The stop during that wait must leave one stored measurement of three points.
    QFETCH(bool, escape);
    Window w;
    RunSettings plan = openPlan();
    plan.KraftModus = RunMode::km1Drive;
    plan.MotorConnected = true;
    plan.Num3 = 2;
    plan.Int3 = 10;
    plan.MaxWerte = 3;
    QSignalSpy ended(&w.form, &TFormComTest::runEnded);
    w.form.startRun(plan, {});
    // QTRY_VERIFY polls with its default timeout until the engine reports Waiting, meaning the
    // first cycle is done.
    QTRY_VERIFY(w.form.engine().state() == RunEngine::State::Waiting);
    // The test clock stands still: the whole pause of 10 s lies ahead of the next pass.
    const QTimer *pass = w.form.findChild<QTimer *>(QStringLiteral("PassTimer"));
    QVERIFY(pass->isActive());
    // QVERIFY2 prints the actual remaining time when the check fails.
    QVERIFY2(pass->remainingTime() > 9000, qPrintable(QString::number(pass->remainingTime())));
    // The length of the motor trace is recorded before the stop, so only the commands caused by
    // the stop are compared.
    const int before = int(w.motor.trace.size());
    if (escape)
        QTest::keyClick(&w.form, Qt::Key_Escape);
    else
        w.form.findChild<QPushButton *>("SpStopButt")->click();
    QCOMPARE(ended.count(), 1);
    QVERIFY(!w.form.running());
    // PassTimer must be stopped along with the run, otherwise a pass would still fire on an engine
    // whose run has ended.
    QVERIFY(!pass->isActive());
    QCOMPARE(w.motor.trace.mid(before), QStringList{"brk"});
    QCOMPARE(w.store.measurements.size(), size_t(1));
    QCOMPARE(w.store.current().points.size(), size_t(3));
}

QTEST_MAIN(TestFormComTest)
#include "tst_formcomtest.moc"
