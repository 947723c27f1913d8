// The motor driver against the motor-controller simulator: the exact bytes of every
// controller type and operation, line rates, standstill waits, position reads, the brake
// watchdog, switch inputs, the type-3 programs, an open failure and a hang-up mid-move.
#include "globals.h"
#include "motor1.h"
#include "motorini.h"
#include "motorsimulator.h"
#include "scripteddialogs.h"
#include "serialline.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

Q_DECLARE_METATYPE(MotorOp)

namespace {

constexpr int Com = 7;

// A simulator of one type and a driver connected to it as the callers connect.
struct Bench {
    explicit Bench(int type, double stepsPerMM = 20.0)
        : sim(type)
    {
        qputenv("VG_COM_7", sim.slavePath().toLocal8Bit());
        motor.FMotorTyp = type;
        motor.FStepsPerMM = stepsPerMM;
        motor.setFAbort(false);
        motor.setFOnline(true);
        motor.MotorOpen(Com);
        sim.clearLog();
    }
    MotorSimulator sim;
    TMotor1 motor;
};

void apply(TMotor1 &m, MotorOp op, double v)
{
    switch (op) {
    case MotorOp::GoA: m.MotorGoA(v); break;
    case MotorOp::GoANoAM: m.MotorGoANoAM(v); break;
    case MotorOp::GoAMicrostep: m.MotorGoAMicrostep(v); break;
    case MotorOp::SetSpeed: m.SetSpeed(static_cast<quint16>(v)); break;
    case MotorOp::SetAccel: m.SetAccel(static_cast<int>(v)); break;
    case MotorOp::Zero: m.motorZero(); break;
    case MotorOp::GoZero: m.motorGoZero(); break;
    case MotorOp::Break: m.motorBreak(); break;
    case MotorOp::StartCom: m.StartCom(); break;
    case MotorOp::Reset: m.motorRESET(); break;
    case MotorOp::LimitNormallyClosed: m.EndschalterOffner(); break;
    case MotorOp::LimitNormallyOpen: m.EndschalterSchliesser(); break;
    }
}

} // namespace

class TestMotor1 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_appDir.isValid());
        globals::AppDir = m_appDir.path();
    }

    void init()
    {
        MotorSettings = MotorIniValues();
        globals::MotorConnected = globals::FlagFalse;
        globals::ComError = globals::FlagFalse;
        globals::DictText[263] = QStringLiteral("Motor port cannot be opened");
    }

    void wireBytes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("steps");
        QTest::addColumn<MotorOp>("op");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("bytes");

        const auto row = [](const char *name, int type, double s, MotorOp op, double v, const QByteArray &b) {
            QTest::newRow(name) << type << s << op << v << b;
        };
        row("0 move waits for :MS", 0, 20, MotorOp::GoA, 10, ":DR 200\r:MS\r");
        row("0 move without wait", 0, 20, MotorOp::GoANoAM, -1, ":DR -20\r");
        row("0 zero", 0, 20, MotorOp::Zero, 0, ":PS 0\r");
        row("0 go zero", 0, 20, MotorOp::GoZero, 0, ":DA 0\r:MS\r");
        row("0 speed sends nothing", 0, 20, MotorOp::SetSpeed, 10, "");
        row("1 move back", 1, 200, MotorOp::GoA, -1, "-200\r^\r");
        row("1 move forward", 1, 200, MotorOp::GoA, 1, "+200\r^\r");
        row("1 move without wait", 1, 200, MotorOp::GoANoAM, 0.5, "+100\r");
        row("1 microstep", 1, 200, MotorOp::GoAMicrostep, 0.01, "+2\r");
        row("1 speed", 1, 200, MotorOp::SetSpeed, 10, "V 276\r");
        row("1 zero", 1, 200, MotorOp::Zero, 0, "o\rZ\rZ\rZ\ro\r");
        row("1 go zero", 1, 200, MotorOp::GoZero, 0, "R0\r");
        row("1 break is ESC", 1, 200, MotorOp::Break, 0, "\x1B");
        row("1 reset is a blank", 1, 200, MotorOp::Reset, 0, " ");
        row("1 limit normally closed", 1, 200, MotorOp::LimitNormallyClosed, 0, "l1\rS\r");
        row("1 limit normally open", 1, 200, MotorOp::LimitNormallyOpen, 0, "l0\rS\r");
        row("2 move forward", 2, 20, MotorOp::GoA, 1, "\x91");
        row("2 move back", 2, 20, MotorOp::GoANoAM, -1, "\x92");
        row("2 speed", 2, 20, MotorOp::SetSpeed, 100, QByteArray("\x01\xFF\x02\xFF", 4));
        row("2 speed clamped", 2, 20, MotorOp::SetSpeed, 200, QByteArray("\x01\xFF\x02\xFF", 4));
        row("2 start", 2, 20, MotorOp::StartCom, 0, "\xF2");
        row("2 reset", 2, 20, MotorOp::Reset, 0, "\xFF");
        row("3 move sends nothing", 3, 20, MotorOp::GoA, 10, "");
        row("3 speed sends nothing", 3, 20, MotorOp::SetSpeed, 10, "");
        row("4 move", 4, 20, MotorOp::GoA, 1, "[1FR00000014]");
        row("4 move back", 4, 20, MotorOp::GoANoAM, -1, "[1FRFFFFFFEC]");
        row("4 speed limited to 80", 4, 20, MotorOp::SetSpeed, 200, "[1VP0050]");
        row("4 accel raised to 1", 4, 20, MotorOp::SetAccel, 0, "[1AP0001]");
        row("4 go zero", 4, 20, MotorOp::GoZero, 0, "[1FA00000000]");
        row("4 start", 4, 20, MotorOp::StartCom, 0, "\x12" "03");
        row("5 move sends nothing", 5, 20, MotorOp::GoA, 1, "");
        row("5 move forward", 5, 20, MotorOp::GoANoAM, 1, "#1!1\r#1p1\r#1d0\r#1s20\r#1A\r");
        row("5 move back", 5, 20, MotorOp::GoANoAM, -1, "#1!1\r#1p1\r#1d1\r#1s20\r#1A\r");
        row("5 speed raised to 60", 5, 20, MotorOp::SetSpeed, 1, "#1o60\r");
        row("5 zero reads the position", 5, 20, MotorOp::Zero, 0, "#1c\r#1C\r#1C\r#1c\r#1C\r");
        row("5 go zero", 5, 20, MotorOp::GoZero, 0, "#1!1\r#1p2\r#1s0\r#1A\r");
        row("5 break", 5, 20, MotorOp::Break, 0, "#1S\r#1!6\r");
        row("5 limit normally closed", 5, 20, MotorOp::LimitNormallyClosed, 0, "#1e0\r#1>\r");
        row("5 limit normally open", 5, 20, MotorOp::LimitNormallyOpen, 0, "#1e1\r#1>\r");
        row("6 move waits for smstat", 6, 20, MotorOp::GoA, 1, "smmva 20\rsmgo\rsmstat\r");
        row("6 move without wait", 6, 20, MotorOp::GoANoAM, 1, "smmvr 20\rsmgo\r");
        row("6 speed capped at 255", 6, 20, MotorOp::SetSpeed, 100, "smsspd 255\r");
        row("6 zero reads the position", 6, 20, MotorOp::Zero, 0, "smszp\rsmgap\rsmgap\rsmszp\r");
        row("6 go zero", 6, 20, MotorOp::GoZero, 0, "smgzp\r");
        row("6 break", 6, 20, MotorOp::Break, 0, "smstp\r");
        row("6 limit normally closed", 6, 20, MotorOp::LimitNormallyClosed, 0, "stopinv 0\rsmstore\r");
        row("6 limit normally open", 6, 20, MotorOp::LimitNormallyOpen, 0, "stopinv 1\rsmstore\r");
        row("7 move back shortened", 7, 100, MotorOp::GoA, -1, "MR=-98\rPR MV\r");
        row("7 move without wait", 7, 100, MotorOp::GoANoAM, 1, "MR 100\r");
        row("7 speed", 7, 100, MotorOp::SetSpeed, 10, "VM=276\r");
        row("7 zero", 7, 100, MotorOp::Zero, 0, "P=0\r");
        row("7 go zero", 7, 100, MotorOp::GoZero, 0, "MA=0\rPR MV\r");
        row("7 break is ESC", 7, 100, MotorOp::Break, 0, "\x1B");
    }
    void wireBytes()
    {
        QFETCH(int, type);
        QFETCH(double, steps);
        QFETCH(MotorOp, op);
        QFETCH(double, value);
        QFETCH(QByteArray, bytes);
        ScriptedDialogs dialogs;
        Bench b(type, steps);
        QVERIFY(b.motor.port().isOpen());
        apply(b.motor, op, value);
        QTRY_COMPARE_WITH_TIMEOUT(b.sim.received(), bytes, 1000);
        QTest::qWait(60);
        QCOMPARE(b.sim.received(), bytes);
    }

    void clampedSpeedWarns()
    {
        ScriptedDialogs dialogs;
        Bench b(2);
        b.motor.SetSpeed(100);
        QVERIFY(dialogs.shown.isEmpty());
        b.motor.SetSpeed(101);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, UserDialogs::Kind::Warning);
    }

    void lineRate_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("motorBaud");
        QTest::addColumn<int>("baud");
        QTest::newRow("type 0 at 9600") << 0 << "" << 9600;
        QTest::newRow("type 5 from Motor.ini") << 5 << "57600" << 57600;
        QTest::newRow("type 5 empty MotorBaud") << 5 << "" << 19200;
        QTest::newRow("type 6 at 38400") << 6 << "" << 38400;
        QTest::newRow("type 1 keeps the rate") << 1 << "" << 9600;
    }
    void lineRate()
    {
        QFETCH(int, type);
        QFETCH(QString, motorBaud);
        QFETCH(int, baud);
        MotorSettings.MotorBaudText = motorBaud;
        Bench b(type);
        QCOMPARE(b.motor.port().settings().baud, baud);
        QCOMPARE(b.sim.baud(), baud);
    }

    void zeroStepsBecomeTwenty()
    {
        Bench b(1, 0.0);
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
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().text, globals::DictText[263]);
        motor.MotorGoA(1.0);
        motor.SetSpeed(10);
        QVERIFY(!motor.port().isOpen());
    }

    void offlineAndAbortedSendNothing()
    {
        Bench b(1);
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
        Bench b(type, 100);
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
        Bench b(5);
        b.motor.MotorAfterMove();
        QTRY_VERIFY(b.sim.commands().contains("#1!6"));
        QCOMPARE(b.sim.commands().first(), QByteArray("#1$"));
    }

    void standstillWaitEndsOnAbort_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("type 0") << 0;
        QTest::newRow("type 1") << 1;
        QTest::newRow("type 7") << 7;
    }
    void standstillWaitEndsOnAbort()
    {
        QFETCH(int, type);
        Bench b(type, 100);
        QTimer::singleShot(700, &b.motor, [&b] { b.motor.setFAbort(true); });
        QElapsedTimer clock;
        clock.start();
        b.motor.MotorGoA(100.0);   // ten seconds of travel
        QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(b.sim.isMoving());
    }

    void hangUpMidMoveEndsWithMessage()
    {
        ScriptedDialogs dialogs;
        Bench b(1, 100);
        QTimer::singleShot(700, &b.sim, [&b] { b.sim.hangUp(); });
        QElapsedTimer clock;
        clock.start();
        b.motor.MotorGoA(100.0);
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(b.motor.FAbort());
        QVERIFY(!b.motor.FOnline());
        QCOMPARE(dialogs.shown.size(), 1);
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
        Bench b(type);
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
        Bench b(type);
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
        Bench b(1);
        b.sim.setSilent(true);
        QTimer::singleShot(300, &b.motor, [&b] { b.motor.setFAbort(true); });
        double pos = 5.0;
        bool changed = false;
        QVERIFY(!b.motor.TT3GetVal(1, pos, changed));
        QCOMPARE(pos, 5.0);
    }

    void watchdogBrakesWhenTheReplyIsLate_data()
    {
        QTest::addColumn<bool>("motorConnected");
        QTest::newRow("motor option on brakes") << true;
        QTest::newRow("motor option off does not") << false;
    }
    void watchdogBrakesWhenTheReplyIsLate()
    {
        QFETCH(bool, motorConnected);
        globals::MotorConnected = globals::toFlag(motorConnected);
        Bench b(1);
        b.sim.setPositionSteps(100);
        b.sim.setReplyDelayMs(1300);
        double pos = 0.0;
        bool changed = false;
        QVERIFY(b.motor.TT3GetVal(1, pos, changed));
        QCOMPARE(pos, 5.0);
        QCOMPARE(b.sim.commands().contains("\x1B"), motorConnected);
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
        Bench b(1);
        b.sim.setSwitchDigit(5);
        b.motor.ReadInputs();
        QCOMPARE(b.motor.FReply, QStringLiteral("5"));
        QCOMPARE(b.motor.MotorReplyLine, QStringLiteral("0000005"));
        QCOMPARE(b.sim.received(), QByteArray("A129\r"));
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
        Bench b(1);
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
        Bench b(3);
        b.motor.StartProgramBerger(2, letter);
        QTRY_COMPARE(b.sim.received(), sent);
    }

    void bergerReadyWaitPollsWhileARunIsBusy()
    {
        Bench b(3);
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
        Bench b(1);
        b.motor.SetSpeed(10);
        QCOMPARE(b.motor.port().trace().path, m_appDir.filePath("motor.TRC"));
        QCOMPARE(b.motor.port().trace().capBytes, 90000);
        QCOMPARE(b.motor.port().log().path, m_appDir.filePath("motor.LOG"));
        QCOMPARE(b.motor.port().log().capBytes, 100000);
        QTRY_VERIFY(QFileInfo(m_appDir.filePath("motor.TRC")).size() > 0);
    }

    void closeAbortsAndClosesThePort()
    {
        Bench b(1);
        b.motor.StoPCom();
        QVERIFY(b.motor.FAbort());
        QVERIFY(!b.motor.port().isOpen());
    }

private:
    QTemporaryDir m_appDir;
};

QTEST_MAIN(TestMotor1)
#include "tst_motor1.moc"
