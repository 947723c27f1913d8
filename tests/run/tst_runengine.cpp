// The run engine on fakes with a simulated clock: start and stop criteria, motion per run mode,
// return curves, cycles, Stop, Esc, the hard stop and lost devices.
#include "messages.h"
#include "runfakes.h"

#include <QTest>

#include <vector>

namespace {

using Option = PlanOptions::Option;
using Reading = std::function<RunReading(int, long long)>;

// Builds a successful reading: main is the Y the engine records, second is the X, and the error
// text stays empty; every reading source here returns through it unless it must fail.
RunReading value(double y, double x) { return {.ok = true, .main = y, .second = x, .error = {}}; }

// Y and X as linear functions of the reading number k.
Reading ramp(double yPerRead, double xPerRead)
{
    // The channel argument is ignored, so both channels read the same line. Readings number from 1
    // (continueSeriesAppendsToStoredPoints gets 101 first from 100 + k), so ramp(10, 0) gives Y
    // 10, 20, 30 and the force row reaches a stop force of 100 at its tenth point.
    return [=](int, long long k) { return value(yPerRead * double(k), xPerRead * double(k)); };
}

// Pulls one field out of every stored point through a pointer to member, keeping store order, so a
// whole column such as x or y2 can be checked with a single QCOMPARE.
std::vector<double> column(const FakeStore::Measurement &m, double FakeStore::Point::*field)
{
    std::vector<double> out;
    for (const auto &p : m.points)
        out.push_back(p.*field);
    return out;
}

}

// Qt Test object: each private slot is one test, run in declaration order against a fresh RunBench
// it builds itself.
class TestRunEngine : public QObject
{
    Q_OBJECT

private slots:
    // A slot ending in _data only fills rows; Qt Test then calls the slot of the same name once
    // per row, and that slot reads the columns back with QFETCH.
    void stopCriteria_data();
    void stopCriteria();
    void startDistanceCutToThreeDecimals();
    void statusSequence_data();
    void statusSequence();
    void notestRecordsAtOnceAndStopsOnlyByStop();
    void motorTrace_data();
    void motorTrace();
    void motorOffSendsNothing();
    void badMicroStepTakesDefault_data();
    void badMicroStepTakesDefault();
    void returnCurveAfterStop();
    void returnCurveAfterReversal();
    void returnCurveBesideItsForwardCurve();
    void reversedReturnEndsOnce();
    void cycles_data();
    void cycles();
    void overloadInCycle2Of10();
    void stepPerCycleSingleStoresTwice();
    void continueSeriesAppendsToStoredPoints();
    void peakAboveActiveLimit();
    void conversionsAndCalibration_data();
    void conversionsAndCalibration();
    void rotaryDrivePreparation();
    void switchContactsAfterTenPoints();
    void cycleStopByFrame();
    void waitsBetweenCycles_data();
    void waitsBetweenCycles();
    void stop_data();
    void stop();
    void hardStopKeepsEarlierCycles();
    void stopBetweenCyclesStoresNothingTwice();
    void startSwitchWaitEnds_data();
    void startSwitchWaitEnds();
    void deviceLostKeepsPoints_data();
    void deviceLostKeepsPoints();
    void channelThatDoesNotOpenStartsNothing();
    void referenceForceRefusesStart();
    void runModes_data();
    void runModes();
    void negativeForceStartsRecording();
    void motorSpeedReachesTheFinish_data();
    void motorSpeedReachesTheFinish();
    void nextPassFollowsTheState();
    void pointsReachTheStoreWhileRecording();
    void storeFailureEndsTheRunLikeALostDevice_data();
    void storeFailureEndsTheRunLikeALostDevice();
    void motorStopFromOutsideEndsTheRun_data();
    void motorStopFromOutsideEndsTheRun();
    void finishNotesShownAfterTheRun();
};

// Each row gives a plan, the reading source, the number of points the store must hold at the end
// and the stop rows the panel must mark.
void TestRunEngine::stopCriteria_data()
{
    QTest::addColumn<RunSettings>("plan");
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<int>("points");
    QTest::addColumn<RunStopMarks>("marks");

    RunSettings plan = openPlan();
    // Copies the base plan before changing it, so a change made for one row never leaks into the
    // rows after it.
    auto with = [&](auto change) { RunSettings s = plan; change(s); return s; };

    QTest::newRow("force") << with([](RunSettings &s) { s.StopKraft = 100; }) << ramp(10, 0) << 10
                           << RunStopMarks{.y = true};
    QTest::newRow("negative force by magnitude") << with([](RunSettings &s) { s.StopKraft = 100; })
                                                 << ramp(-10, 0) << 10 << RunStopMarks{.y = true};
    // X grows 0.5 a reading, so the stop travel of 3 is reached at reading 6 and the run holds 6
    // points.
    QTest::newRow("distance") << with([](RunSettings &s) { s.StopWeg = 3; }) << ramp(0, 0.5) << 6
                              << RunStopMarks{.x = true};
    // Readings 1 and 2 give 9.0; reading 3 gives 10.0004, which is past 10 in the normal direction
    // and ends the run with 3 points.
    QTest::newRow("distance 10.0004 stops normal direction")
        << with([](RunSettings &s) { s.StopWeg = 10; })
        << Reading([](int, long long k) { return value(0, k < 3 ? 9.0 : 10.0004); }) << 3 << RunStopMarks{.x = true};
    // Start 12 and stop 10 make the run go downwards; 10.0009 cut to three decimals is 10.000,
    // which already meets the stop, so the fourth point is the last.
    QTest::newRow("reversed distance cut to 3 decimals")
        << with([](RunSettings &s) { s.StartWeg = 12; s.StopWeg = 10; })
        << Reading([](int, long long k) { return value(0, k < 4 ? 11.0 : 10.0009); }) << 4 << RunStopMarks{.x = true};
    // At 100 ms a pass the stop time of 1 s spans eleven recorded readings, the first and the one
    // at 1 s both included.
    QTest::newRow("time: 1 s at 100 ms a pass") << with([](RunSettings &s) { s.StopZeit = 1; }) << ramp(1, 0) << 11
                                                << RunStopMarks{.time = true};
    QTest::newRow("point count") << with([](RunSettings &s) { s.MaxWerte = 5; }) << ramp(1, 0) << 5
                                 << RunStopMarks{.count = true};
    // The unchanged plan carries a negative point count, so only the point buffer's capacity ends
    // the run.
    QTest::newRow("negative count stops at buffer capacity") << plan << ramp(0.001, 0) << RunPoints::Capacity
                                                              << RunStopMarks{.count = true};
    // The count asks for more than the buffer holds; the run still stops at capacity, and the test
    // body skips the mark check for this row.
    QTest::newRow("count above capacity stops at capacity") << with([](RunSettings &s) { s.MaxWerte = 20000; })
                                                            << ramp(0.001, 0) << RunPoints::Capacity << RunStopMarks{};
    // Recording waits until Y reaches 30 (reading 3) and stops at 100 (reading 10): readings 3 to
    // 10 make 8 points.
    QTest::newRow("start force") << with([](RunSettings &s) { s.StartKraft = 30; s.StopKraft = 100; })
                                 << ramp(10, 0) << 8 << RunStopMarks{.y = true};
    // Channel 2's stop limit of 50 is met at 5 × 10, so 10 points are stored long before the count
    // of 30, and no stop row is marked.
    QTest::newRow("channel 2 stop limit") << with([](RunSettings &s) { s.UseCom2 = true; s.Y2Stop = 50; s.MaxWerte = 30; })
                                          << ramp(5, 0) << 10 << RunStopMarks{};
    QTest::newRow("channel 2 on without limits does not stop at once")
        << with([](RunSettings &s) { s.UseCom2 = true; s.MaxWerte = 5; }) << ramp(5, 0) << 5 << RunStopMarks{.count = true};
    // A start limit of 20 on channel 2 does not shorten the curve here: the count of 6 ends it and
    // is marked.
    QTest::newRow("channel 2 start limit") << with([](RunSettings &s) { s.UseCom2 = true; s.Y2Start = 20; s.MaxWerte = 6; })
                                           << ramp(5, 0) << 6 << RunStopMarks{.count = true};
    // The second reading, 100000, is over the overload limit, so the run ends with two points and
    // the overload message; the test body checks that message for this row only.
    QTest::newRow("overload") << plan << ramp(50000, 0) << 2 << RunStopMarks{.count = true};
    // Mode 9 runs the standstill test: twelve equal readings of 5 end the run before its count of
    // 40.
    QTest::newRow("standstill: 12 equal readings") << with([](RunSettings &s) { s.KraftModus = runModeOf(9); s.MaxWerte = 40; })
                                                   << Reading([](int, long long) { return value(5, 0); }) << 12
                                                   << RunStopMarks{};   // marks compare the plan's time
    // Eleven equal readings are not enough; from reading 12 Y rises again and the count of 20 ends
    // the run.
    QTest::newRow("standstill: 11 equal readings go on")
        << with([](RunSettings &s) { s.KraftModus = runModeOf(9); s.MaxWerte = 20; })
        << Reading([](int, long long k) { return value(k <= 11 ? 5.0 : double(k), 0); }) << 20 << RunStopMarks{.count = true};
}

// Drives one row to its end and checks what every ending shares: the finished flag, the point
// count, the first two statuses and the finished status somewhere after them.
void TestRunEngine::stopCriteria()
{
    QFETCH(RunSettings, plan);
    QFETCH(Reading, reading);
    QFETCH(int, points);
    QFETCH(RunStopMarks, marks);

    RunBench b;
    b.instruments.source = reading;
    b.engine.start(plan);
    // Rows whose tag starts with "time" advance the clock 100 ms a pass so the stop time is
    // reached in few passes; the others step 1 ms, and 30000 passes bound any row that never
    // stops.
    b.run(30000, QByteArray(QTest::currentDataTag()).startsWith("time") ? 100 : 1);
    QVERIFY(b.engine.finished());
    QCOMPARE(int(b.store.current().points.size()), points);
    QCOMPARE(b.store.current().finished, 1);
    QCOMPARE(b.panel.statuses.mid(0, 2), (QList<TextSlot>{TextSlot::Connecting, TextSlot::CheckInstrument}));
    QVERIFY(b.panel.statuses.contains(TextSlot::MeasurementFinished));
    // A plan without a point count (MaxWerte < 0) marks the count row on every stop.
    RunStopMarks want = marks;
    want.count = want.count || plan.MaxWerte < 0;
    // With a count above capacity the marks are left unchecked.
    if (QByteArray(QTest::currentDataTag()) != "count above capacity stops at capacity")
        QCOMPARE(b.panel.marks, want);
    if (QByteArray(QTest::currentDataTag()) == "overload")
        QCOMPARE(b.panel.messageSlots, QList<std::optional<TextSlot>>{TextSlot::OverloadMessage});
}

// The motor adds two statuses: the wait for the start switch before the start force and the move
// to the reference after the finish.
void TestRunEngine::statusSequence_data()
{
    QTest::addColumn<bool>("motor");
    using S = TextSlot;
    QTest::addColumn<QList<TextSlot>>("statuses");
    QTest::newRow("no motor") << false
                              << QList<TextSlot>{S::Connecting, S::CheckInstrument, S::WaitingForStart, S::Recording,
                                                 S::MeasurementFinished};
    QTest::newRow("motor with start switch")
        << true << QList<TextSlot>{S::Connecting,  S::CheckInstrument,     S::WaitingForStartSwitch, S::WaitingForStart,
                                   S::Recording,   S::MeasurementFinished, S::MovingToReference};
}

// Start force 20 and five points keep the run short; the start-switch test is on in both rows, but
// only the motor row waits for the switch.
void TestRunEngine::statusSequence()
{
    QFETCH(bool, motor);
    QFETCH(QList<TextSlot>, statuses);
    RunBench b;
    RunSettings plan = openPlan();
    plan.StartKraft = 20;
    plan.MaxWerte = 5;
    plan.MotorConnected = motor;
    plan.set(Option::SchalterTesten, 1);
    b.motor.inputs = [] { return QStringLiteral("7"); };     // start code 7: both contacts open
    b.engine.start(plan);
    b.run();
    QVERIFY(b.engine.finished());
    QCOMPARE(b.panel.statuses, statuses);
}

// A start travel of 1.235 is met only by a reading that, cut to three decimals, reaches it.
void TestRunEngine::startDistanceCutToThreeDecimals()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.StartWeg = 1.235;
    plan.MaxWerte = 3;
    // Readings 1 to 5 give 1.2349, which cuts to 1.234; from reading 6 the X is 1.235 and
    // recording starts.
    b.instruments.source = [](int, long long k) { return value(1, k <= 5 ? 1.2349 : 1.235); };
    b.engine.start(plan);
    b.run(5);
    QCOMPARE(b.panel.statuses.back(), TextSlot::WaitingForStart);   // 1.2349 cuts to 1.234: still waiting
    b.run();
    // The first stored point is the first reading that met the start travel, not one of the
    // waiting readings.
    QCOMPARE(b.store.current().points.size(), size_t(3));
    QCOMPARE(b.store.current().points.front().x, 1.235);
}

// With Notest the start force is ignored, so recording begins on the first pass, and the stop
// force no longer ends the run; only stop() does.
void TestRunEngine::notestRecordsAtOnceAndStopsOnlyByStop()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.StartKraft = 1e6;       // never met
    plan.StopKraft = 1;          // would stop every point without Notest
    plan.set(Option::Notest, 1);
    b.engine.start(plan);
    b.run(20);
    QVERIFY(!b.engine.finished());
    // After 20 passes the view's second counter is 20, one point a pass from the first pass on.
    QCOMPARE(b.view.points[1], 20);
    b.engine.stop();
    QVERIFY(b.engine.finished());
    QCOMPARE(b.store.current().points.size(), size_t(20));
}

// Expected motor commands per run mode. Every mode ends with the same four commands: brk, startCom
// and two afterMove.
void TestRunEngine::motorTrace_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("trace");

    const QStringList end{"brk", "startCom", "afterMove", "afterMove"};
    // Speed 50 and acceleration 20 appear in every driving row; the relative move of 10 matches
    // the plan's Step.
    const QStringList drive{"setSpeed 50", "setAccel 20", "goRelNoWait 10"};
    for (int mode : {1, 2, 3, 9, 10})
        QTest::addRow("mode %d", mode) << mode << 1 << drive + end;
    // MessRichtung -1 only changes the sign of the move.
    QTest::newRow("mode 1 reversed direction") << 1 << -1
                                               << QStringList{"setSpeed 50", "setAccel 20", "goRelNoWait -10"} + end;
    // Micro-step modes set speed 1 and move one micro-step of 0.25 (the plan's MicroStepMM) on
    // each of three passes.
    QTest::newRow("mode 4 micro-steps on passes 3..5")
        << 4 << 1 << QStringList{"setSpeed 1", "microstep 0.25", "microstep 0.25", "microstep 0.25"} + end;
    QTest::newRow("mode 5 reversed micro-steps")
        << 5 << -1 << QStringList{"setSpeed 1", "microstep -0.25", "microstep -0.25", "microstep -0.25"} + end;
    // Modes 6, 7 and 11 send no drive commands, only the ending.
    for (int mode : {6, 7, 11})
        QTest::addRow("mode %d no drive", mode) << mode << 1 << end;
    // Mode 8 sets speed 7 from Num4, zeroes the position, makes one waiting move of Step and two
    // afterMove calls for its single point before the common ending.
    QTest::newRow("mode 8 zeroes on a new plan, one point")
        << 8 << 1 << QStringList{"setSpeed 7", "zero", "goRel 10", "afterMove", "afterMove"} + end;
}

// Step is 1.0 and the count 50 for the micro-step modes, 10.0 and 4 for the others; Num4 7 and
// Code 3 only show in mode 8's trace and plan code.
void TestRunEngine::motorTrace()
{
    QFETCH(int, mode);
    QFETCH(int, direction);
    QFETCH(QStringList, trace);

    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(mode);
    plan.MessRichtung = direction;
    plan.MotorConnected = true;
    plan.Num4 = 7;
    plan.Code = 3;
    plan.MicroStepMM = 0.25;
    plan.Step = mode == 4 || mode == 5 ? 1.0 : 10.0;
    plan.MaxWerte = mode == 4 || mode == 5 ? 50 : 4;
    b.engine.start(plan);
    b.run();
    QVERIFY(b.engine.finished());
    QCOMPARE(b.motor.trace, trace);
    // Mode 8 keeps the plan's Code (3) as the last motor plan code.
    if (mode == 8)
        QCOMPARE(b.engine.lastMotorPlanCode(), 3);
}

// The plan here leaves MotorConnected unset; across all eleven modes, with switch test and switch
// contacts on, no command may reach the motor.
void TestRunEngine::motorOffSendsNothing()
{
    for (int mode = 1; mode <= 11; ++mode) {
        RunBench b;
        RunSettings plan = openPlan();
        plan.KraftModus = runModeOf(mode);
        plan.MaxWerte = 4;
        plan.Step = 1.0;
        plan.set(Option::SchalterTesten, 1);     // no start-switch wait without the motor
        plan.set(Option::Schaltkontakt, 1);
        b.engine.start(plan);
        b.run(1000);
        // The failure text names the mode, since one loop covers every mode.
        QVERIFY2(b.engine.finished(), qPrintable(QString::number(mode)));
        QVERIFY2(b.motor.trace.isEmpty(), qPrintable(b.motor.trace.join(',')));
    }
}

// Micro-step sizes that are zero, negative or not a number all fall back to 0.005.
void TestRunEngine::badMicroStepTakesDefault_data()
{
    QTest::addColumn<double>("microStep");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -1.0;
    QTest::newRow("not a number") << std::nan("");
}

// With Step 0.015 the trace must show speed 1 and then micro-steps of 0.005, the fallback size,
// not the plan's value.
void TestRunEngine::badMicroStepTakesDefault()
{
    QFETCH(double, microStep);
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(4);
    plan.MotorConnected = true;
    plan.MicroStepMM = microStep;
    plan.Step = 0.015;
    b.engine.start(plan);
    b.run(1000);
    QVERIFY(b.engine.finished());
    QCOMPARE(b.motor.trace.mid(0, 3), (QStringList{"setSpeed 1", "microstep 0.005", "microstep 0.005"}));
}

// Mode 3 with two series records a return curve after the stop travel of 5; MotorTyp 1 and Int4 2
// add the pause and the 2 s wait shown in the suffix.
void TestRunEngine::returnCurveAfterStop()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(3);
    plan.Reihen = 2;
    plan.StopWeg = 5;
    plan.StopKraft = 1000;
    plan.MotorConnected = true;
    plan.MotorTyp = 1;
    plan.Int4 = 2;
    // X rises 1 a reading to 5 at reading 5, then falls as 10 - k: 4, 3, 2 and so on; Y is ten
    // times X.
    b.instruments.source = [](int, long long k) {
        const double x = k <= 5 ? double(k) : double(10 - k);
        return value(10 * x, x);
    };
    b.engine.start(plan);
    const long long passes = b.run();
    QVERIFY(b.engine.finished());
    QVERIFY(passes > 300);   // 1 s pause and 2 s before the return curve at 10 ms a pass
    const auto &m = b.store.current();
    // The forward curve ends at the stop travel of 5, five points.
    QCOMPARE(column(m, &FakeStore::Point::x), (std::vector<double>{1, 2, 3, 4, 5}));
    // The return values are stored so that x2 ascends like x, each one a step behind its slot's x;
    // y2 stays ten times x2.
    QCOMPARE(column(m, &FakeStore::Point::x2), (std::vector<double>{0, 1, 2, 3, 4}));
    QCOMPARE(column(m, &FakeStore::Point::y2), (std::vector<double>{0, 10, 20, 30, 40}));
    QCOMPARE(b.view.points[2], 5);
    // The drive's three commands, two brakes, the move to zero for the return, then the brake and
    // the common ending.
    QCOMPARE(b.motor.trace, (QStringList{"setSpeed 50", "setAccel 20", "goRelNoWait 10", "brk", "brk", "goZero",
                                         "brk", "startCom", "afterMove", "afterMove"}));
    QVERIFY(b.panel.statuses.contains(TextSlot::RecordingReturnCurve));
    QVERIFY(b.panel.suffixes.contains("    2 [s] "));
}

// Mode 3 with two series and Prozent 20: the curve reverses when X falls back, without any stop
// travel set.
void TestRunEngine::returnCurveAfterReversal()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(3);
    plan.Reihen = 2;
    plan.Prozent = 20;
    // X rises to 8 at reading 8; from reading 9 it falls as 15 - k (6, 5, 4 ...), so the forward
    // curve keeps X 1 to 8.
    b.instruments.source = [](int, long long k) {
        const double x = k <= 8 ? double(k) : double(15 - k);
        return value(1, x);
    };
    b.engine.start(plan);
    b.run();
    QVERIFY(b.engine.finished());
    const auto &m = b.store.current();
    QCOMPARE(column(m, &FakeStore::Point::x), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Return point n (from 0) sits in slot 7 - n; all slots stay inside the curve.
    QCOMPARE(column(m, &FakeStore::Point::x2), (std::vector<double>{-1, 0, 1, 2, 3, 4, 5, 6}));
}

// A tensile bench: channel A the force, channel B the travel, which is the curve's X. The
// crosshead moves on after the break, and the return curve ends at the stop travel, shorter
// than the forward curve. The second columns hold the return curve alone, on the forward
// curve's axes (travel, force): channel B, being the X, is no second Y beside each point.
void TestRunEngine::returnCurveBesideItsForwardCurve()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = RunMode::km2DriveY;
    plan.Reihen = 2;
    plan.UseCom2 = true;
    // Channel B's main value is taken as the curve's X.
    plan.X1kanalCode = XSource::ChannelBMain;
    plan.Prozent = 50;
    // The return curve ends when the travel reaches 3.0, the twelfth reading at 0.25 mm each.
    plan.StopWeg = 3.0;
    // Travel 0.25 mm a reading; the force rises 100 N a millimetre and falls to a rest of
    // 4 N when the specimen breaks at 2.25 mm (the ninth reading).
    b.instruments.source = [](int channel, long long k) {
        // Channel B reads the travel, channel A the force; both follow the same reading number.
        const double travel = 0.25 * double(k);
        if (channel == ChannelB)
            return value(travel, 0.0);
        return value(k >= 9 ? 4.0 : 100.0 * travel, 0.0);
    };
    b.engine.start(plan);
    b.run();
    QVERIFY(b.engine.finished());
    const auto &m = b.store.current();
    // Eight forward points up to 2 mm; the ninth reading, the break, is not among them.
    QCOMPARE(column(m, &FakeStore::Point::x), (std::vector<double>{0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2}));
    // The return points from the break to the stop travel, beside the last forward points;
    // none beside the first ones.
    QCOMPARE(column(m, &FakeStore::Point::x2), (std::vector<double>{0, 0, 0, 0, 3, 2.75, 2.5, 2.25}));
    QCOMPARE(column(m, &FakeStore::Point::y2), (std::vector<double>{0, 0, 0, 0, 4, 4, 4, 4}));
}

// A downward run from 12 to 10 with two series: X falls 0.25 a reading to 10.0 at reading 4 and
// then stays there.
void TestRunEngine::reversedReturnEndsOnce()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(3);
    plan.Reihen = 2;
    plan.StartWeg = 12;
    plan.StopWeg = 10;
    b.instruments.source = [](int, long long k) { return value(1, k <= 4 ? 11.0 - 0.25 * double(k) : 10.0); };
    b.engine.start(plan);
    // The pass limit of 2000 is what bounds the run if the return end never came.
    b.run(2000);
    QVERIFY(b.engine.finished());
    // Four forward points: 10.75, 10.5, 10.25 and 10.0, the last meeting the stop travel.
    QCOMPARE(b.store.current().points.size(), size_t(4));
    // The view's third counter stays at 4 although X keeps reading 10 after the end.
    QCOMPARE(b.view.points[2], 4);
}

// Rows give the cycle count, SaveEachLast, the divisor Int2 and the cycle numbers whose
// measurements must be kept.
void TestRunEngine::cycles_data()
{
    QTest::addColumn<int>("cycles");
    QTest::addColumn<int>("saveEachLast");
    QTest::addColumn<int>("int2");
    QTest::addColumn<QList<long long>>("kept");

    // With a divisor of 2 over five cycles, cycle 3 is the only one not kept.
    QTest::newRow("every 2nd of 5") << 5 << 0 << 2 << QList<long long>{1, 2, 4, 5};
    // The sign of the divisor makes no difference: -2 keeps the same cycles as 2.
    QTest::newRow("every 2nd, negative divisor") << 5 << 0 << -2 << QList<long long>{1, 2, 4, 5};
    QTest::newRow("divisor 0 keeps all") << 3 << 0 << 0 << QList<long long>{1, 2, 3};
    QTest::newRow("first and last 2 of 6") << 6 << 1 << 2 << QList<long long>{1, 2, 4, 5, 6};
    QTest::newRow("first and last 1 of 5") << 5 << 1 << 1 << QList<long long>{1, 2, 4, 5};
}

// Each kept cycle is a separate measurement with three points and the finished flag set.
void TestRunEngine::cycles()
{
    QFETCH(int, cycles);
    QFETCH(int, saveEachLast);
    QFETCH(int, int2);
    QFETCH(QList<long long>, kept);

    RunBench b;
    RunSettings plan = openPlan();
    plan.Num3 = cycles;
    plan.Int2 = int2;
    plan.set(Option::SaveEachLast, saveEachLast);
    plan.MaxWerte = 3;
    b.engine.start(plan);
    b.run();
    QVERIFY(b.engine.finished());
    QList<long long> got;
    for (const auto &m : b.store.measurements) {
        got << m.cycle;
        QCOMPARE(m.points.size(), size_t(3));
        QCOMPARE(m.finished, 1);
    }
    QCOMPARE(got, kept);
}

// Ten cycles of five points; readings with k % 5 == 3 carry 120000 only while cycleNo() is 2, so
// cycle 1 finishes normally.
void TestRunEngine::overloadInCycle2Of10()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.Num3 = 10;
    plan.MaxWerte = 5;
    // The source captures the bench by reference to read the engine's current cycle on every
    // reading.
    b.instruments.source = [&b](int, long long k) {
        return value(b.engine.cycleNo() == 2 && k % 5 == 3 ? 120000.0 : 1.0, 0);
    };
    b.engine.start(plan);
    b.run();
    QVERIFY(b.engine.finished());
    // The overload in cycle 2 ends the whole run; cycles 3 to 10 never start.
    QCOMPARE(b.engine.cycleNo(), 2);
    QCOMPARE(b.store.measurements.size(), size_t(2));
    QCOMPARE(b.store.measurements[1].finished, 1);
    QCOMPARE(b.panel.messageSlots, QList<std::optional<TextSlot>>{TextSlot::OverloadMessage});
    // The check the device set-up window shares was raised by the run and re-arms at the next.
    QCOMPARE(b.overload.limit(), OverloadCheck::DefaultLimit * OverloadCheck::RaiseFactor);
    // A new start of a plain plan puts the shared limit back to its default.
    b.engine.start(openPlan());
    QCOMPARE(b.overload.limit(), OverloadCheck::DefaultLimit);
}

// Mode 8 with X axis type 3 and a single cycle stores two points with the same Y.
void TestRunEngine::stepPerCycleSingleStoresTwice()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(8);
    plan.XaxTypeCode = axisTypeOf(3);
    b.engine.start(plan);
    b.run();
    const auto &m = b.store.current();
    QCOMPARE(m.points.size(), size_t(2));
    QCOMPARE(m.points[0].y, m.points[1].y);

    RunBench several;
    // Four cycles in mode 8 gather their points into one measurement, one point a cycle, X 1 to 4.
    plan.Num3 = 4;
    several.engine.start(plan);
    several.run();
    QCOMPARE(several.store.measurements.size(), size_t(1));
    QCOMPARE(column(several.store.current(), &FakeStore::Point::x), (std::vector<double>{1, 2, 3, 4}));
}

// Three points are already in the store before start; with ContinueSeries the count of 6 includes
// them, so only three readings are added.
void TestRunEngine::continueSeriesAppendsToStoredPoints()
{
    RunBench b;
    b.store.current().points = {{1, 10, 0, 0}, {2, 20, 0, 0}, {3, 30, 0, 0}};
    RunSettings plan = openPlan();
    plan.ContinueSeries = true;
    plan.MaxWerte = 6;
    // Readings give Y 100 + k and X 3 + k, so the new points continue at X 4, 5, 6 with Y 101 to
    // 103.
    b.instruments.source = [](int, long long k) { return value(100.0 + double(k), 3.0 + double(k)); };
    b.engine.start(plan);
    b.run();
    QVERIFY(b.engine.finished());
    QCOMPARE(column(b.store.current(), &FakeStore::Point::x), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(column(b.store.current(), &FakeStore::Point::y), (std::vector<double>{10, 20, 30, 101, 102, 103}));
    QCOMPARE(b.engine.points().number[3], 4);   // numbering goes on from the stored points
}

// Peaks are reported only for points above ActiveLimitU 50; with eight points the view lists 60,
// 70 and 80.
void TestRunEngine::peakAboveActiveLimit()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.ActiveLimitU = 50;
    plan.MaxWerte = 8;
    b.engine.start(plan);
    b.run();
    QCOMPARE(b.view.peaks, (std::vector<double>{60, 70, 80}));

    RunBench below;
    // With the limit at 500 no point of the same run goes above it, so no peak is reported.
    plan.ActiveLimitU = 500;
    below.engine.start(plan);
    below.run();
    QVERIFY(below.view.peaks.empty());
}

// Each row: plan, reading source, and the Y column the store must end with after three points.
void TestRunEngine::conversionsAndCalibration_data()
{
    QTest::addColumn<RunSettings>("plan");
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<std::vector<double>>("ys");

    RunSettings plan = openPlan();
    plan.MaxWerte = 3;
    auto with = [&](auto change) { RunSettings s = plan; change(s); return s; };
    // Y is -k, so the unchanged row stores -1, -2, -3.
    const Reading minus = [](int, long long k) { return value(-double(k), 0); };
    QTest::newRow("Y unchanged") << plan << minus << std::vector<double>{-1, -2, -3};
    // WertumwandlungY 1 and 2 both turn these negative readings positive.
    QTest::newRow("Y absolute") << with([](RunSettings &s) { s.set(Option::WertumwandlungY, 1); }) << minus
                                << std::vector<double>{1, 2, 3};
    QTest::newRow("Y inverted") << with([](RunSettings &s) { s.set(Option::WertumwandlungY, 2); }) << minus
                                << std::vector<double>{1, 2, 3};
    // Device code 37 multiplies by the calibration value 2; odd readings give 0.00001 and are
    // skipped, so readings 2, 4 and 6 become 4, 8 and 12.
    QTest::newRow("amplifier: calibrated, near-zero readings skipped")
        << with([](RunSettings &s) { s.CodeGeraet = 37; s.SensorKalibrierwert1 = 2; })
        << Reading([](int, long long k) { return value(k % 2 ? 0.00001 : double(k), 0); })
        << std::vector<double>{4, 8, 12};
    // Device code 21 with ResetKraft subtracts the rotary drive's reference force of 3: reading 1
    // gives 11 - 3 = 8.
    QTest::newRow("tare subtracted with ResetKraft")
        << with([](RunSettings &s) { s.CodeGeraet = 21; s.set(Option::ResetKraft, 1); s.StopKraft = 1e9; })
        << Reading([](int, long long k) { return value(10.0 + double(k), 0); }) << std::vector<double>{8, 9, 10};
}

void TestRunEngine::conversionsAndCalibration()
{
    QFETCH(RunSettings, plan);
    QFETCH(Reading, reading);
    QFETCH(std::vector<double>, ys);
    RunBench b;
    // Only the rows with device code 21 read this force.
    b.rotary.force = 3;          // the rotary drive's reference force
    b.instruments.source = reading;
    b.engine.start(plan);
    b.run(1000);
    QVERIFY(b.engine.finished());
    QCOMPARE(column(b.store.current(), &FakeStore::Point::y), ys);
}

// Device code 21 with MotorCapType 2 prepares the rotary drive before the run; CountsPerDegree 2
// turns counts into degrees for the X.
void TestRunEngine::rotaryDrivePreparation()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(1);
    plan.CodeGeraet = 21;
    plan.MotorCapType = 2;
    plan.StopKraft = 30;
    plan.MaxWerte = 3;
    plan.CountsPerDegree = 2;
    b.engine.start(plan);
    b.run(1000);
    QVERIFY(b.engine.finished());
    // Limits in the drive's decimals (1): the stop force on the driving side, the drive's own
    // limit (50.0) on the other; then the angle of the step.
    QCOMPARE(b.rotary.trace, (QStringList{"v50", "a20", "limit R 300", "limit L 500", "limitMode 5", "go 10"}));
    // The instruments are tared before recording.
    QVERIFY(b.instruments.trace.contains("tare 1"));
    QCOMPARE(column(b.store.current(), &FakeStore::Point::x), (std::vector<double>{0.5, 1.0, 1.5}));   // counts / 2
}

// Switch contacts are watched in mode 1 with the motor; the input callback counts each query so
// the test can see when watching begins.
void TestRunEngine::switchContactsAfterTenPoints()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(1);
    plan.MotorConnected = true;
    plan.MaxWerte = 20;
    plan.set(Option::Schaltkontakt, 1);
    int calls = 0;
    // Open, open, open, then closed for three readings, then open again: two changes.
    b.motor.inputs = [&calls] { ++calls; return calls >= 4 && calls <= 6 ? QStringLiteral("5") : QStringLiteral("7"); };
    b.engine.start(plan);
    b.run();
    // The inputs are read only from point 11 on, one query a point, so twenty points make ten
    // calls.
    QCOMPARE(calls, 10);                          // points 11..20 only
    // Codes 7, 7, 7, 5, 5, 5, 7: open to closed and closed to open are the two changes stored.
    QCOMPARE(b.store.current().switchRows, 2);
}

// StopZyklus with the limit frame on and a store whose frame check fails ends the cycles after the
// first.
void TestRunEngine::cycleStopByFrame()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.Num3 = 5;
    plan.MaxWerte = 3;
    plan.set(Option::StopZyklus, 1);
    plan.set(Option::UseLimitFrame, 1);
    // The frame check fails from the start, so cycle 1 is already cut short.
    b.store.frameOk = false;
    b.engine.start(plan);
    b.run();
    QVERIFY(b.engine.finished());
    // The text says that no further cycles follow: told, not asked.
    QCOMPARE(b.panel.asked, 0);
    QCOMPARE(b.panel.messageSlots, QList<std::optional<TextSlot>>{TextSlot::CyclesStopped});
    QCOMPARE(b.store.measurements.size(), size_t(1));
    QCOMPARE(b.store.current().points.size(), size_t(2));   // ended as aborted: the last point is dropped
}

// Int3 is the wait between cycles in seconds; minMs and maxMs bound the passes spent waiting at 1
// ms a pass.
void TestRunEngine::waitsBetweenCycles_data()
{
    QTest::addColumn<int>("int3");
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    QTest::newRow("2 s") << 2 << 2000 << 2200;
    // A negative wait is treated as no wait at all.
    QTest::newRow("negative waits nothing") << -5 << 0 << 200;
}

void TestRunEngine::waitsBetweenCycles()
{
    QFETCH(int, int3);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    RunBench b;
    RunSettings plan = openPlan();
    plan.Num3 = 2;
    plan.MaxWerte = 3;
    plan.Int3 = int3;
    b.engine.start(plan);
    // At 1 ms a pass the returned pass count measures elapsed milliseconds.
    const long long passes = b.run(100000, 1);
    QVERIFY(b.engine.finished());
    // Six passes belong to recording, three points in each of two cycles; the rest is the wait,
    // allowed up to 200 ms over.
    QVERIFY2(passes - 6 >= minMs && passes - 6 <= maxMs, qPrintable(QString::number(passes)));
}

// insideRead calls stop() from within a reading instead of between passes; clicks checks that a
// second stop() changes nothing.
void TestRunEngine::stop_data()
{
    QTest::addColumn<bool>("insideRead");
    QTest::addColumn<int>("clicks");
    QTest::newRow("between passes") << false << 1;
    QTest::newRow("twice") << false << 2;
    QTest::newRow("from inside a reading") << true << 1;
}

void TestRunEngine::stop()
{
    QFETCH(bool, insideRead);
    QFETCH(int, clicks);
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(1);
    plan.MotorConnected = true;
    // The callback runs inside the sixth reading, so stop() arrives while a reading is in
    // progress.
    if (insideRead)
        b.instruments.onRead = [&b](int, long long k) { if (k == 6) b.engine.stop(); };
    b.engine.start(plan);
    b.run(insideRead ? 100 : 5);
    for (int i = 0; i < clicks; ++i)
        b.engine.stop();
    QVERIFY(b.engine.finished());
    // The first three trace entries are the drive's speed, acceleration and move; after them only
    // the brake may follow.
    const int moves = 3;
    QCOMPARE(b.motor.trace.mid(moves), QStringList{"brk"});
    QCOMPARE(b.store.current().points.size(), size_t(5));   // the last point is dropped
    QCOMPARE(b.store.current().finished, 1);
    QCOMPARE(b.panel.statuses.back(), TextSlot::MeasurementFinished);
    // The read on channel 1 is cancelled by the stop.
    QVERIFY(b.instruments.cancelled[1]);
}

// Three cycles of four points; the loop steps one pass at a time until cycle 2 is running and the
// view's counter has reached 6.
void TestRunEngine::hardStopKeepsEarlierCycles()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.Num3 = 3;
    plan.MaxWerte = 4;
    plan.MotorConnected = true;
    b.engine.start(plan);
    while (b.engine.cycleNo() < 2 || b.view.points[1] < 6)
        b.run(1);
    const int before = int(b.motor.trace.size());
    // Unlike stop(), hardStop() is called here while cycle 2 is mid-curve.
    b.engine.hardStop();
    QVERIFY(b.engine.finished());
    // Only the brake goes out after the hard stop.
    QCOMPARE(b.motor.trace.mid(before), QStringList{"brk"});
    QCOMPARE(b.store.measurements.size(), size_t(1));     // the cycle-2 record held no points
    QCOMPARE(b.store.current().cycle, 1);
    QCOMPARE(b.store.current().finished, 1);
}

// Three cycles with a 5 s wait; the stop comes while the engine waits after cycle 1.
void TestRunEngine::stopBetweenCyclesStoresNothingTwice()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.Num3 = 3;
    plan.MaxWerte = 3;
    plan.Int3 = 5;
    b.engine.start(plan);
    while (b.engine.state() != RunEngine::State::Waiting)
        b.run(1);
    b.engine.stop();
    QVERIFY(b.engine.finished());
    // Cycle 1's curve is pasted once; stopping in the wait must not paste it again.
    QCOMPARE(b.store.pastes, 1);                          // cycle 1 only
    QCOMPARE(b.store.measurements.size(), size_t(1));     // the empty record of cycle 2 is gone
    QCOMPARE(b.store.current().points.size(), size_t(3));
    QCOMPARE(b.store.current().finished, 1);
}

// The three ways the start-switch wait can end: the switch code, Stop, or the motor driver
// reporting an abort.
void TestRunEngine::startSwitchWaitEnds_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("start code arrives") << 0;
    QTest::newRow("Stop") << 1;
    QTest::newRow("motor aborted") << 2;
}

void TestRunEngine::startSwitchWaitEnds()
{
    QFETCH(int, how);
    RunBench b;
    RunSettings plan = openPlan();
    // Mode 6 sends no drive commands, so the trace holds only what the start-switch wait and its
    // end produce.
    plan.KraftModus = runModeOf(6);
    plan.MotorConnected = true;
    plan.MaxWerte = 3;
    plan.set(Option::SchalterTesten, 1);
    plan.set(Option::StartS1, 1);            // start code 5
    b.engine.start(plan);
    // Inputs read 7 here, not the wanted code 5, so after ten passes the engine still waits for
    // the switch.
    b.run(10);
    QCOMPARE(b.engine.state(), RunEngine::State::WaitStartSwitch);
    QCOMPARE(b.panel.statuses.back(), TextSlot::WaitingForStartSwitch);
    if (how == 0)
        b.motor.inputs = [] { return QStringLiteral("5"); };
    if (how == 1)
        b.engine.stop();
    if (how == 2)
        b.motor.setAborted(true);
    b.run(100);
    QVERIFY(b.engine.finished());
    // Only the switch code lets the run record; Stop and the abort end it with nothing stored.
    QCOMPARE(b.store.measurements.size(), size_t(how == 0 ? 1 : 0));
    // The abort seen from the driver is not written back as an ABORTED command.
    QVERIFY(!b.motor.trace.join(',').contains("ABORTED"));
}

// The failing channel: 1 for channel A, 2 for channel B, both with UseCom2 on.
void TestRunEngine::deviceLostKeepsPoints_data()
{
    QTest::addColumn<int>("channel");
    QTest::newRow("channel A hang-up") << 1;
    QTest::newRow("channel B read error") << 2;
}

// The run tells the loss once, naming device and port, after the stop command went out.
void TestRunEngine::deviceLostKeepsPoints()
{
    QFETCH(int, channel);
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(1);
    plan.UseCom2 = true;
    plan.MotorConnected = true;
    // Only the chosen channel fails, and only on reading 8; every other reading succeeds with Y
    // equal to k.
    b.instruments.source = [channel](int ch, long long k) {
        if (ch == channel && k == 8)
            return RunReading{.ok = false, .main = 0, .second = 0, .error = "device lost"};
        return value(double(k), 0);
    };
    b.engine.start(plan);
    b.run(100);
    QVERIFY(b.engine.finished());
    // Readings 1 to 7 are kept; the failed eighth adds nothing.
    QCOMPARE(b.store.current().points.size(), size_t(7));
    QCOMPARE(b.store.current().finished, 1);
    QCOMPARE(b.motor.trace.mid(3), QStringList{"brk"});
    // The port number is the channel plus 2 on this bench: COM3 for channel 1, COM4 for channel 2.
    const QString detail = QStringLiteral("device %1 on COM%2: device lost").arg(channel).arg(channel + 2);
    QCOMPARE(b.panel.messages, QStringList{detail});
    QCOMPARE(b.panel.suffixes, QStringList{"  " + detail});
    // The message event comes right after the stopped event, so the brake has gone out before the
    // user is told.
    QCOMPARE(b.panel.events.mid(b.panel.events.indexOf("message") - 1, 2), (QStringList{"stopped", "message"}));
}

// Channel 2 fails to open, so start() ends the run at once, without a single pass.
void TestRunEngine::channelThatDoesNotOpenStartsNothing()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = runModeOf(1);
    plan.UseCom2 = true;
    plan.MotorConnected = true;
    // openError is keyed by channel; the text is shown as it stands.
    b.instruments.openError[2] = "COM4: no such port";
    b.engine.start(plan);
    QVERIFY(b.engine.finished());
    QVERIFY(b.motor.trace.isEmpty());
    QCOMPARE(b.panel.messages, QStringList{"COM4: no such port"});
    QVERIFY(b.store.measurements.empty());
}

// With device code 21 a reference force of 6 already above the stop force of 5 refuses the start.
void TestRunEngine::referenceForceRefusesStart()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.CodeGeraet = 21;
    plan.StopKraft = 5;
    b.rotary.force = 6;
    b.engine.start(plan);
    QVERIFY(b.engine.finished());
    QCOMPARE(b.panel.messageSlots, QList<std::optional<TextSlot>>{TextSlot::ForceAtStopBeforeStart});
    // The refused start never moves the rotary drive.
    QVERIFY(!b.rotary.trace.join(',').contains("go "));
}

// The run modes of the plan table: which motion, which reversal reference, which tests.
void TestRunEngine::runModes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("traits");   // d drive once, m micro-steps, p one point a cycle, y/x reversal
                                           // reference, r return after the stop, s standstill, w switches
    QTest::newRow("1 drive") << 1 << "d w";
    QTest::newRow("2 drive, Y") << 2 << "d y w";
    QTest::newRow("3 drive, X") << 3 << "d x r w";
    QTest::newRow("4 micro-steps, Y") << 4 << "m y r w";
    QTest::newRow("5 micro-steps, X") << 5 << "m x r w";
    QTest::newRow("6 no drive") << 6 << "";
    QTest::newRow("7 no drive") << 7 << "";
    QTest::newRow("8 a point a cycle") << 8 << "p";
    QTest::newRow("9 drive, standstill") << 9 << "d y s";
    QTest::newRow("10 counter") << 10 << "d y";
    QTest::newRow("11 limit depth") << 11 << "";
    QTest::newRow("unknown code") << 12 << "";
}

// Builds the trait string from the runmode predicates in the fixed order d m p y x r s w, so each
// expected string lists its letters in that order, and code 12 yields none.
void TestRunEngine::runModes()
{
    QFETCH(int, code);
    QFETCH(QString, traits);
    const RunMode m = runModeOf(code);
    QStringList got;
    const std::pair<bool, const char *> all[] = {
        {runmode::drivesOnce(m), "d"},      {runmode::microsteps(m), "m"},      {runmode::stepPerCycle(m), "p"},
        {runmode::reversalByY(m), "y"},     {runmode::reversalByX(m), "x"},     {runmode::returnsAfterStop(m), "r"},
        {runmode::standstillTest(m), "s"},  {runmode::watchesSwitches(m), "w"},
    };
    for (const auto &[on, name] : all)
        if (on)
            got << QString::fromLatin1(name);
    QCOMPARE(got.join(' '), traits);
}

// |Y| reaches the start force: a test pushing in the negative direction records.
void TestRunEngine::negativeForceStartsRecording()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.StartKraft = 30;
    plan.MaxWerte = 4;
    b.instruments.source = ramp(-10, 0);
    b.engine.start(plan);
    b.run(1000);
    QVERIFY(b.engine.finished());
    QCOMPARE(column(b.store.current(), &FakeStore::Point::y), (std::vector<double>{-30, -40, -50, -60}));
}

// The speed of the move, measured from 10 % to 60 % (motor) or 90 % (rotary drive) of the
// stop distance while recording, goes with the finished measurement into its plan copy.
void TestRunEngine::motorSpeedReachesTheFinish_data()
{
    QTest::addColumn<bool>("rotaryDrive");
    QTest::addColumn<bool>("motor");
    QTest::addColumn<double>("speed");
    // Motor: 0.5 mm a pass, 100 ms a pass; start mark at 1.5 mm, stop mark at 6.5 mm: 5 mm/s.
    QTest::newRow("motor position") << false << true << 5.0;
    // Rotary drive: 1 count a pass at 2 counts a degree; marks at 1.5 and 9.5 degrees.
    QTest::newRow("rotary drive angle") << true << true << 5.0;
    QTest::newRow("no motor, no speed") << false << false << 0.0;
}

// The speed check covers a motor position as X, a rotary angle as X, and a run without motor that
// must report speed 0.
void TestRunEngine::motorSpeedReachesTheFinish()
{
    QFETCH(bool, rotaryDrive);
    QFETCH(bool, motor);
    QFETCH(double, speed);
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = RunMode::km1Drive;
    plan.StopWeg = 10;
    plan.MaxWerte = 25;
    plan.MotorConnected = motor;
    if (rotaryDrive) {
        plan.CodeGeraet = 21;
        plan.CountsPerDegree = 2;
        plan.X1kanalCode = XSource::PointNumber;
        // One count a reading; at 2 counts a degree the angle grows 0.5 degrees a pass.
        b.instruments.source = [](int, long long k) { return value(1, double(k)); };
    } else {
        plan.X1kanalCode = XSource::MotorPosition;
        plan.useMotorPos = true;
        double travel = 0.0;
        // The lambda keeps its own copy of travel and, being mutable, adds 0.5 on each call, so
        // each position query moves 0.5 mm further.
        b.motor.positions = [travel]() mutable { return travel += 0.5; };
    }
    b.engine.start(plan);
    // 100 ms a pass turns the distance between the marks into a speed per second.
    b.run(1000, 100);
    QVERIFY(b.engine.finished());
    QCOMPARE(b.store.current().finished, 1);
    QCOMPARE(b.store.current().motorSpeed, speed);
}

// The window's timer follows the engine: at once while acquiring, the time left while
// waiting between cycles, a poll period while watching the start switch, nothing after.
void TestRunEngine::nextPassFollowsTheState()
{
    // Two cycles, a 3 s wait and a start switch wanting code 5; the test steps the engine and the
    // clock by hand instead of through run().
    RunBench b;
    RunSettings plan = openPlan();
    plan.Num3 = 2;
    plan.MaxWerte = 3;
    plan.Int3 = 3;
    plan.MotorConnected = true;
    plan.set(Option::SchalterTesten, 1);
    plan.set(Option::StartS1, 1);            // start code 5
    b.motor.inputs = [] { return QStringLiteral("7"); };
    b.engine.start(plan);
    QCOMPARE(b.engine.state(), RunEngine::State::WaitStartSwitch);
    // While the switch is open the engine asks to be called again after the poll period.
    QCOMPARE(b.engine.nextPassMs(), RunEngine::SwitchPollMs);
    b.motor.inputs = [] { return QStringLiteral("5"); };
    // With code 5 present one step leaves the switch wait, and acquiring wants the next pass at
    // once.
    b.engine.step();
    QCOMPARE(b.engine.nextPassMs(), 0);
    while (b.engine.state() != RunEngine::State::Waiting) {
        // The clock moves 10 ms between steps while cycle 1 records, until the engine enters the
        // wait.
        b.clock.now += 10;
        b.engine.step();
    }
    // The 3 s wait reports 3001 ms, one millisecond past the wait itself.
    QCOMPARE(b.engine.nextPassMs(), 3001);
    b.clock.now += 1000;
    // After 1000 ms of the wait, 2001 ms are left.
    QCOMPARE(b.engine.nextPassMs(), 2001);
    b.engine.step();                         // early: still waiting
    QCOMPARE(b.engine.state(), RunEngine::State::Waiting);
    // Once the time left is used up, the next pass is due at once and the step starts cycle 2 with
    // a new switch wait.
    b.clock.now += 2001;
    QCOMPARE(b.engine.nextPassMs(), 0);
    b.engine.step();
    QCOMPARE(b.engine.state(), RunEngine::State::WaitStartSwitch);
    b.engine.stop();
    // After stop() no further pass is wanted: -1.
    QCOMPARE(b.engine.nextPassMs(), -1);
}

// Points reach the store while the curve is recorded, at least every half second of the
// run's clock, and the end leaves exactly what a paste of the whole curve would.
void TestRunEngine::pointsReachTheStoreWhileRecording()
{
    // A count of 100 keeps the run recording through the three seconds checked below.
    RunBench b;
    RunSettings plan = openPlan();
    plan.MaxWerte = 100;
    b.engine.start(plan);
    // start() marks the store before any point arrives.
    QVERIFY(b.store.marked);
    b.run(30, 100);                          // 3 s of recording
    QVERIFY(!b.engine.finished());
    QCOMPARE(b.store.pastes, 0);
    // At least 25 of the 30 points are already in the store while recording, with no paste.
    QVERIFY2(b.store.current().points.size() >= 25, qPrintable(QString::number(b.store.current().points.size())));
    // Three seconds of the run's clock at one write each half second at least give five writes or
    // more.
    QVERIFY(b.store.records >= 5);
    b.engine.stop();
    QVERIFY(b.engine.finished());
    // Stop removes the marking and leaves 30 points.
    QCOMPARE(b.store.current().points.size(), size_t(30));   // the last point is dropped
    QVERIFY(!b.store.marked);
}

// A store that fails (full disk) ends the run like a lost device: stop command only, one
// message with the store's reason and what is stored, nothing more written or finished,
// and the mark stays for the next start.
void TestRunEngine::storeFailureEndsTheRunLikeALostDevice_data()
{
    QTest::addColumn<int>("cycles");
    QTest::addColumn<QStringList>("motorAfter");
    QTest::newRow("while recording") << 1 << QStringList{"brk"};
    // The curve's own stop, then the stop of the run instead of the next cycle.
    QTest::newRow("at the end of a cycle") << 3 << QStringList{"brk", "brk"};
}

// Twelve passes at 100 ms store some points first; then every store write fails with "disk full".
void TestRunEngine::storeFailureEndsTheRunLikeALostDevice()
{
    QFETCH(int, cycles);
    QFETCH(QStringList, motorAfter);
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = RunMode::km1Drive;
    plan.MotorConnected = true;
    plan.Num3 = cycles;
    plan.MaxWerte = cycles == 1 ? 1000 : 15;
    b.engine.start(plan);
    b.run(12, 100);
    const std::size_t stored = b.store.current().points.size();
    QVERIFY(stored > 0);
    b.store.failWith = QStringLiteral("disk full");
    // Commands already sent are skipped; only those after the failure are compared.
    const int moves = int(b.motor.trace.size());
    b.run(1000, 100);
    QVERIFY(b.engine.finished());
    QCOMPARE(b.motor.trace.mid(moves), motorAfter);
    QCOMPARE(b.panel.messages,
             QStringList{msgText(Msg::RunStorageFailed).arg("disk full", QStringLiteral("%1 stored").arg(stored))});
    QCOMPARE(b.store.current().points.size(), stored);
    // The measurement is not finished, and the engine reports the last measurement as unfinished
    // too.
    QCOMPARE(b.store.current().finished, 0);
    QVERIFY(b.store.marked);
    QVERIFY(!b.engine.lastMeasurementFinished());
}

// A Stop given on the motor outside the run (the main window's motor stop) or an abort of
// the driver ends the run as its own Stop does; the run never lifts it: no reference run,
// no further cycle, nothing but the stop command goes out.
void TestRunEngine::motorStopFromOutsideEndsTheRun_data()
{
    QTest::addColumn<bool>("abort");
    QTest::addColumn<bool>("betweenCycles");
    QTest::newRow("Stop while recording") << false << false;
    QTest::newRow("abort while recording") << true << false;
    QTest::newRow("Stop between cycles") << false << true;
}

// Three cycles of ten points with a 5 s wait and AutoZeroBack; the motor is stopped or aborted
// from outside, either mid-curve or in the wait.
void TestRunEngine::motorStopFromOutsideEndsTheRun()
{
    QFETCH(bool, abort);
    QFETCH(bool, betweenCycles);
    RunBench b;
    RunSettings plan = openPlan();
    plan.KraftModus = RunMode::km1Drive;
    plan.MotorConnected = true;
    plan.Num3 = 3;
    plan.Int3 = 5;
    plan.MaxWerte = 10;
    // AutoZeroBack is on so that a reference move would show in the trace if the run made one.
    plan.set(Option::AutoZeroBack, 1);
    b.engine.start(plan);
    if (betweenCycles) {
        while (b.engine.state() != RunEngine::State::Waiting)
            b.run(1);
    } else {
        b.run(5);
    }
    const int before = int(b.motor.trace.size());
    (abort ? b.motor.isAborted : b.motor.isStopped) = true;
    b.run(1000);
    QVERIFY(b.engine.finished());
    QCOMPARE(b.motor.trace.mid(before), QStringList{"brk"});
    // The flag set from outside stays set after the run.
    QVERIFY(abort ? b.motor.isAborted : b.motor.isStopped);
    QCOMPARE(b.store.measurements.size(), size_t(1));
    // Stopped mid-curve the run keeps the five points of five passes; stopped in the wait it keeps
    // cycle 1's full ten.
    QCOMPARE(b.store.current().points.size(), betweenCycles ? size_t(10) : size_t(5));
}

// What the finish has to say (statistics messages) comes after the run's own work, once.
void TestRunEngine::finishNotesShownAfterTheRun()
{
    RunBench b;
    RunSettings plan = openPlan();
    plan.MaxWerte = 3;
    // The store hands back one finish note, which must come out as the run's only message.
    b.store.finishNotes = {QStringLiteral("mean is 0")};
    b.engine.start(plan);
    b.run();
    QVERIFY(b.engine.finished());
    QCOMPARE(b.panel.messages, QStringList{"mean is 0"});
}

// Builds main() on a QCoreApplication, as no test needs widgets; the moc include supplies the
// Q_OBJECT code for the test class declared in this .cpp.
QTEST_GUILESS_MAIN(TestRunEngine)
#include "tst_runengine.moc"
