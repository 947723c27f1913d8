// The motor driver's behaviour against the motor-controller simulator: guards, standstill
// waits and their end on abort, hang-up and quit, position reads and re-reads, the brake
// watchdog and its place after a read, the busy state, switch inputs, the type-3 programs,
// the port files and an open failure.
#include "globals.h"
#include "globalsfixture.h"
#include "motorbench.h"
#include "motorini.h"
#include "scripteddialogs.h"
#include "serialline.h"
#include "settableglobals.h"
#include "uitexts.h"
#include "waitloop.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A move and the standstill wait after it. A type-5 move does not wait itself: the wait
// follows it, as the run waits.
void moveAndWait(TMotor1 &motor, double mm)
{
    if (motor.FMotorTyp != MotorTyp5) {
        motor.MotorGoA(mm);
        return;
    }
    motor.MotorGoANoAM(mm);
    motor.MotorAfterMove();
}

} // namespace

class TestMotor1 : public GlobalsFixture
{
    Q_OBJECT

protected:
    void initTest() override
    {
        QVERIFY(m_appDir.isValid());
        globals::AppDir = m_appDir.path();
        MotorSettings = MotorIniValues();
        settable::MotorConnected = globals::FlagFalse;
        globals::ComError = globals::FlagFalse;
        setUiText(TextSlot::MotorPortCannotOpen, QStringLiteral("Motor port cannot be opened"));
    }

private slots:
    void zeroStepsBecomeTwenty()
    {
        MotorBench b(1, 0.0);
        QCOMPARE(b.motor.FStepsPerMM, 20.0);
    }

    void openFailureSetsComError()
    {
        ScriptedDialogs dialogs;
        qputenv("VG_COM_9", "/nonexistent/motor-port");
        TMotor1 motor;
        motor.FMotorTyp = 1;
        motor.setFOnline(true);
        motor.MotorOpen(9);
        QVERIFY(globals::isSet(globals::ComError));
        QVERIFY(motor.FAbort());
        QVERIFY(!motor.FOnline());
        // Told once the exchange is over, not inside it.
        QVERIFY(dialogs.shown.isEmpty());
        QTRY_COMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().text, uiText(TextSlot::MotorPortCannotOpen));
        motor.MotorGoA(1.0);
        motor.SetSpeed(10);
        QVERIFY(!motor.port().isOpen());
    }

    void offlineAndAbortedSendNothing()
    {
        MotorBench b(1);
        b.motor.setFAbort(true);
        b.motor.SetSpeed(10);
        b.motor.MotorSendLine("V 1");
        b.motor.setFAbort(false);
        b.motor.setFOnline(false);
        b.motor.motorGoZero();
        QTest::qWait(60);
        QCOMPARE(b.sim.received(), QByteArray());
    }

    void standstillWaitEndsOnStatus_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("type 0 :MS") << 0;
        QTest::newRow("type 1 ^") << 1;
        QTest::newRow("type 6 smstat") << 6;
        QTest::newRow("type 7 PR MV") << 7;
    }
    void standstillWaitEndsOnStatus()
    {
        QFETCH(int, type);
        MotorBench b(type, 100);
        QElapsedTimer clock;
        clock.start();
        b.motor.MotorGoA(12.0);   // 1200 steps at 2000 steps/s
        QVERIFY(clock.elapsed() >= 550);
        QVERIFY(!b.sim.isMoving());
        QVERIFY(!b.motor.FAbort());
        if (type == 0)
            QCOMPARE(b.motor.MotorStandstill, 1);
    }

    void standstillWaitOfType5SwitchesModeSix()
    {
        MotorBench b(5);
        b.motor.MotorAfterMove();
        QTRY_VERIFY(b.sim.commands().contains("#1!6"));
        QCOMPARE(b.sim.commands().first(), QByteArray("#1$"));
    }

    void standstillWaitEndsOnAbort_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("lastPoll");   // what the wait sent last
        QTest::newRow("type 0") << 0 << QByteArray(":MS\r");
        QTest::newRow("type 1") << 1 << QByteArray("^\r");
        QTest::newRow("type 5 sends no mode after it") << 5 << QByteArray("#1$\r");
        QTest::newRow("type 6") << 6 << QByteArray("smstat\r");
        QTest::newRow("type 7") << 7 << QByteArray("PR MV\r");
    }
    void standstillWaitEndsOnAbort()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, lastPoll);
        MotorBench b(type, 100);
        QTimer::singleShot(700, &b.motor, [&b] { b.motor.setFAbort(true); });
        QElapsedTimer clock;
        clock.start();
        moveAndWait(b.motor, 100.0);   // ten seconds of travel
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(b.sim.isMoving());
        QTest::qWait(600);   // longer than a standstill poll period
        QVERIFY2(b.sim.received().endsWith(lastPoll), b.sim.received().constData());
    }

    // A type-0 controller that answers the standstill query within the pause after it: the
    // answer is kept, so the wait ends instead of waiting for an answer already thrown away.
    void type0QuickStandstillAnswerEndsTheWait()
    {
        MotorBench b(0);
        b.sim.setReplyDelayMs(2);
        QTimer::singleShot(3000, &b.motor, [&b] { b.motor.setFAbort(true); });
        b.motor.MotorGoA(0.0);
        QCOMPARE(b.motor.MotorStandstill, 1);
        QVERIFY(!b.motor.FAbort());
    }

    void hangUpMidMoveEndsWithMessage_data()
    {
        QTest::addColumn<int>("type");
        for (const int type : {0, 1, 5, 6, 7})   // the types with a standstill wait
            QTest::addRow("type %d", type) << type;
    }
    void hangUpMidMoveEndsWithMessage()
    {
        QFETCH(int, type);
        ScriptedDialogs dialogs;
        MotorBench b(type, 100);
        QTimer::singleShot(700, &b.sim, [&b] { b.sim.hangUp(); });
        QElapsedTimer clock;
        clock.start();
        moveAndWait(b.motor, 100.0);
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(b.motor.FAbort());
        QVERIFY(!b.motor.FOnline());
        // Told once the exchange is over, not inside it.
        QVERIFY(dialogs.shown.isEmpty());
        QTRY_COMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, UserDialogs::Kind::Error);
    }

    void positionRead_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("simSteps");
        QTest::addColumn<double>("mm");
        QTest::newRow("type 1 zero-padded") << 1 << 1234.0 << 61.7;
        QTest::newRow("type 1 negative") << 1 << -50.0 << -2.5;
        QTest::newRow("type 4 signed hex") << 4 << -7200.0 << -360.0;
        QTest::newRow("type 5 after C") << 5 << 300.0 << 15.0;
        QTest::newRow("type 6 plain") << 6 << 42.0 << 2.1;
    }
    void positionRead()
    {
        QFETCH(int, type);
        QFETCH(double, simSteps);
        QFETCH(double, mm);
        MotorBench b(type);
        b.sim.setPositionSteps(simSteps);
        double pos = 0.0;
        bool changed = false;
        QVERIFY(b.motor.TT3GetVal(type, pos, changed));
        QCOMPARE(pos, mm);
        QVERIFY(changed);
        QVERIFY(b.motor.TT3GetVal(type, pos, changed));
        QCOMPARE(pos, mm);
        QVERIFY(!changed);
    }

    void positionReplySplitOverTwoBlocks_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("type 1") << 1;
        QTest::newRow("type 4") << 4;
        QTest::newRow("type 5 keeps every digit") << 5;
        QTest::newRow("type 6") << 6;
    }
    void positionReplySplitOverTwoBlocks()
    {
        QFETCH(int, type);
        MotorBench b(type);
        b.sim.setPositionSteps(123456);
        b.sim.setSplitReplies(true);
        double pos = 0.0;
        bool changed = false;
        QVERIFY(b.motor.TT3GetVal(type, pos, changed));
        QCOMPARE(pos, 6172.8);
    }

    void staleReplyIsNotTakenForANewRead()
    {
        MotorBench b(1);
        double pos = 0.0;
        bool changed = false;
        b.sim.setPositionSteps(100);
        QVERIFY(b.motor.TT3GetVal(1, pos, changed));
        // A position request sent as a plain command (as motorZero does) is answered
        // while replies are collected; that answer must not serve the next read.
        b.motor.MotorSendLine("Z");
        QTest::qWait(100);
        b.sim.setPositionSteps(200);
        QVERIFY(b.motor.TT3GetVal(1, pos, changed));
        QCOMPARE(pos, 10.0);
    }

    void positionReplyThatDoesNotConvertIsReadAgain_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("type 1 letters only") << 1 << QByteArray("ERR\r\n") << QByteArray("Z");
        QTest::newRow("type 6 empty") << 6 << QByteArray("\r") << QByteArray("smgap");
        QTest::newRow("type 5 no C") << 5 << QByteArray("?\r") << QByteArray("#1C");
        QTest::newRow("type 4 short hex") << 4 << QByteArray("!12]") << QByteArray("1PA");
    }
    void positionReplyThatDoesNotConvertIsReadAgain()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, bad);
        QFETCH(QByteArray, request);
        MotorBench b(type);
        b.sim.setPositionSteps(40);
        b.sim.queueRawReply(bad);
        double pos = 0.0;
        bool changed = false;
        QVERIFY(b.motor.TT3GetVal(type, pos, changed));
        QCOMPARE(pos, 2.0);
        QCOMPARE(b.sim.commands().count(request), 2);
    }

    void positionReadEndsOnAbort()
    {
        MotorBench b(1);
        b.sim.setSilent(true);
        QTimer::singleShot(300, &b.motor, [&b] { b.motor.setFAbort(true); });
        double pos = 5.0;
        bool changed = false;
        QVERIFY(!b.motor.TT3GetVal(1, pos, changed));
        QCOMPARE(pos, 5.0);
    }

    void positionReadOnAClosedPortEnds()
    {
        TMotor1 motor;
        motor.FStepsPerMM = 20;
        QElapsedTimer clock;
        clock.start();
        double pos = 5.0;
        bool changed = false;
        QVERIFY(!motor.TT3GetVal(1, pos, changed));
        QCOMPARE(pos, 5.0);
        QVERIFY(clock.elapsed() < 500);
    }

    // A late reply with the motor option on: the read fails, then the brake goes out; the
    // read never takes another's bytes and nothing follows the brake. With the option off
    // the read waits on and gets its reply.
    void watchdogWhenTheReplyIsLate_data()
    {
        QTest::addColumn<bool>("motorConnected");
        QTest::addColumn<bool>("readOk");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("motor option on brakes") << true << false << QByteArray("Z\r\x1B");
        QTest::newRow("motor option off reads on") << false << true << QByteArray("Z\r");
    }
    void watchdogWhenTheReplyIsLate()
    {
        QFETCH(bool, motorConnected);
        QFETCH(bool, readOk);
        QFETCH(QByteArray, wire);
        settable::MotorConnected = globals::toFlag(motorConnected);
        MotorBench b(1);
        b.sim.setPositionSteps(100);
        b.sim.setReplyDelayMs(1300);
        double pos = 0.0;
        bool changed = false;
        QCOMPARE(b.motor.TT3GetVal(1, pos, changed), readOk);
        QCOMPARE(pos, readOk ? 5.0 : 0.0);
        QVERIFY(!b.motor.isBusy());
        QTest::qWait(600);   // past the late reply
        QCOMPARE(b.sim.received(), wire);
    }

    // The channels' watchdog asks for the brake: while a position read waits for its reply
    // the read ends cleanly and the brake follows it; an idle driver brakes at once.
    void watchdogBrakeNeverWritesIntoARead()
    {
        settable::MotorConnected = globals::FlagTrue;
        MotorBench b(5);
        b.sim.setReplyDelayMs(400);
        bool busyAtBrake = false;
        QByteArray wireAtBrake;
        connect(&b.sim, &MotorSimulator::commandReceived, &b.motor, [&](const QByteArray &command) {
            if (command != "#1C")
                return;
            busyAtBrake = b.motor.isBusy();
            b.motor.brakeFromWatchdog();
            wireAtBrake = b.sim.received();
        });
        double pos = 7.0;
        bool changed = false;
        QVERIFY(!b.motor.TT3GetVal(5, pos, changed));
        QCOMPARE(pos, 7.0);
        QVERIFY(busyAtBrake);
        QCOMPARE(wireAtBrake, QByteArray("#1C\r"));   // nothing was written into the read
        QTest::qWait(600);                               // past the reply to the read
        QCOMPARE(b.sim.received(), QByteArray("#1C\r#1S\r#1!6\r"));

        b.sim.clearLog();
        b.motor.brakeFromWatchdog();
        QTRY_COMPARE(b.sim.received(), QByteArray("#1S\r#1!6\r"));
    }

    void busyWhileAnOperationRuns()
    {
        MotorBench b(1);
        QSignalSpy busy(&b.motor, &TMotor1::busyChanged);
        bool busyInside = false;
        QTimer::singleShot(30, &b.motor, [&] { busyInside = b.motor.isBusy(); });
        b.motor.MotorGoANoAM(1.0);
        QVERIFY(busyInside);
        QVERIFY(!b.motor.isBusy());
        QCOMPARE(busy.size(), 2);
        QCOMPARE(busy.at(0).at(0).toBool(), true);
        QCOMPARE(busy.at(1).at(0).toBool(), false);
    }

    void turnsCountedOnFullRevolutions()
    {
        TMotor1 motor;
        bool changed = false;
        motor.GetUmdrehung(changed, 100.0);
        QVERIFY(changed);
        QCOMPARE(motor.MotorTurns, 0);
        motor.GetUmdrehung(changed, 360.0);
        QCOMPARE(motor.MotorTurns, 1);
        motor.GetUmdrehung(changed, 360.0);
        QVERIFY(!changed);
        motor.GetUmdrehung(changed, -719.0);
        QCOMPARE(motor.MotorTurns, 1);
        motor.GetUmdrehung(changed, 720.0);
        QCOMPARE(motor.MotorTurns, 2);
    }

    void switchInputsGiveTheSeventhCharacter()
    {
        MotorBench b(1);
        b.sim.setSwitchDigit(5);
        b.motor.ReadInputs();
        QCOMPARE(b.motor.FReply, QStringLiteral("5"));
        QCOMPARE(b.motor.MotorReplyLine, QStringLiteral("0000005"));
        QCOMPARE(b.sim.received(), QByteArray("A129\r"));
    }

    // A switch reply paused in its middle past the reply wait: the read that waited gets
    // nothing, and the rest of that reply, which arrives while the next read waits, is
    // dropped, never joined to what the first half left: the next read gets its own reply.
    void switchReplyCutByTheReplyWaitIsDropped()
    {
        MotorBench b(1);
        b.sim.setReplyDelayMs(600);
        b.sim.setSwitchDigit(5);
        b.sim.splitNextReply(800);   // "0000" at 600 ms, "005" and the line end at 1400 ms
        b.motor.ReadInputs();
        QCOMPARE(b.motor.MotorReplyLine, QString());
        b.sim.setSwitchDigit(3);
        b.motor.ReadInputs();        // its own reply comes at about 1600 ms
        QCOMPARE(b.motor.MotorReplyLine, QStringLiteral("0000003"));
        QCOMPARE(b.motor.FReply, QStringLiteral("3"));
    }

    void switchInputsFollowTheTravel_data()
    {
        QTest::addColumn<double>("travelMM");
        QTest::addColumn<QString>("digit");
        QTest::newRow("between the switches") << 0.0 << "7";
        QTest::newRow("on switch 2") << 30.0 << "6";
        QTest::newRow("on switch 1") << -30.0 << "5";
    }
    void switchInputsFollowTheTravel()
    {
        QFETCH(double, travelMM);
        QFETCH(QString, digit);
        MotorBench b(1);
        b.sim.setTravelSwitches(-400, 400);   // +-20 mm at 20 steps per mm
        b.motor.MotorGoA(travelMM);
        b.motor.ReadInputs();
        QCOMPARE(b.motor.FReply, digit);
    }

    void bergerProgramStartsAfterReady_data()
    {
        QTest::addColumn<bool>("letter");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("as letter") << true << QByteArray("?B");
        QTest::newRow("as number") << false << QByteArray("?2");
    }
    void bergerProgramStartsAfterReady()
    {
        QFETCH(bool, letter);
        QFETCH(QByteArray, sent);
        MotorBench b(3);
        b.motor.StartProgramBerger(2, letter);
        QTRY_COMPARE(b.sim.received(), sent);
    }

    void bergerReadyWaitPollsWhileARunIsBusy()
    {
        MotorBench b(3);
        b.sim.setProgramMs(1200);
        b.motor.StartProgramBerger(1, true);
        QTRY_COMPARE(b.sim.received(), QByteArray("?A"));
        b.motor.StartProgramBerger(2, true);
        const QByteArray got = b.sim.received();
        QVERIFY2(got.count('?') >= 3, got.constData());
        QVERIFY(got.endsWith("?B"));
    }

    void portTraceAndLogAreWritten()
    {
        MotorBench b(1);
        b.motor.SetSpeed(10);
        QCOMPARE(b.motor.port().trace().path, m_appDir.filePath("motor.TRC"));
        QCOMPARE(b.motor.port().trace().capBytes, 90000);
        QCOMPARE(b.motor.port().log().path, m_appDir.filePath("motor.LOG"));
        QCOMPARE(b.motor.port().log().capBytes, 100000);
        QTRY_VERIFY(QFileInfo(m_appDir.filePath("motor.TRC")).size() > 0);
    }

    void closeAbortsAndClosesThePort()
    {
        MotorBench b(1);
        b.motor.StoPCom();
        QVERIFY(b.motor.FAbort());
        QVERIFY(!b.motor.port().isOpen());
    }

    // Keep this test last: once the program has been asked to quit, every later wait of
    // this test program returns at once.
    // Quitting ends the waits running, nested ones too: the standstill answer of type 0 and
    // the standstill polls of type 5, after which only the mode that ends the move goes out.
    void quitEndsTheStandstillWaits()
    {
        MotorBench answer(0, 100);
        MotorBench polls(5, 100);
        answer.sim.moveTo(1e6);   // minutes of travel
        polls.sim.moveTo(1e6);
        qint64 answerMs = -1;
        qint64 pollsMs = -1;
        QTimer::singleShot(0, qApp, [&] {
            QElapsedTimer clock;
            clock.start();
            // The polls start inside the answer's wait, as a second window's wait would.
            QTimer::singleShot(300, qApp, [&] {
                polls.motor.MotorAfterMove();
                pollsMs = clock.elapsed();
            });
            QTimer::singleShot(1200, qApp, [] { QCoreApplication::exit(0); });
            answer.motor.MotorAfterMove();
            answerMs = clock.elapsed();
        });
        // A guard ends the event loop with another code should a wait hang.
        QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(2); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(WaitLoop::quitRequested());
        QVERIFY2(pollsMs >= 1200 && pollsMs < 1700, qPrintable(QString::number(pollsMs)));
        QVERIFY2(answerMs >= pollsMs && answerMs < 1700, qPrintable(QString::number(answerMs)));
        QVERIFY(answer.sim.isMoving());
        QVERIFY(polls.sim.isMoving());
        // The simulators read what is on its way once events run again.
        QTRY_VERIFY2(polls.sim.received().endsWith("#1$\r#1!6\r"), polls.sim.received().constData());
        QTest::qWait(100);
        QCOMPARE(answer.sim.received(), QByteArray(":MS\r"));
        const QByteArray polled = polls.sim.received();
        QVERIFY2(polled.startsWith("#1$\r") && polled.endsWith("#1$\r#1!6\r"), polled.constData());
        QCOMPARE(polled.count("#1!6\r"), 1);
    }

private:
    QTemporaryDir m_appDir;
};

QTEST_MAIN(TestMotor1)
#include "tst_motor1.moc"
