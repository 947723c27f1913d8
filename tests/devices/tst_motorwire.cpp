// The exact bytes of every motor controller type and operation on the wire, against the
// motor simulator, and the line rate each type opens its port with.
#include "globals.h"
#include "globalsfixture.h"
#include "motorbench.h"
#include "motorini.h"
#include "scripteddialogs.h"
#include "serialline.h"
#include "settableglobals.h"
#include "uitexts.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Maps each MotorOp to the one TMotor1 call that performs it, so every table row drives a single
// operation. The double value goes to the movement calls as it is and is truncated for SetSpeed
// and SetAccel; the remaining operations ignore it.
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

// The wire with each run of repeated standstill polls shown once: a poll whose reply comes
// later than its 100 ms collection time (a loaded machine) is simply repeated.
QByteArray pollsOnce(int type, QByteArray wire)
{
    // Types with no entry, or with no poll text, have no standstill poll, so their wire is
    // returned untouched.
    const MotorTypeInfo *info = motorprotocols::typeInfo(type);
    if (!info || info->pollText.isEmpty())
        return wire;
    // Replace runs until no pair is left, because one pass only halves a run: three polls become
    // two on the first pass and one on the second.
    const QByteArray twice = info->pollText + info->pollText;
    while (wire.contains(twice))
        wire.replace(twice, info->pollText);
    return wire;
}

} // namespace

// Runs on GlobalsFixture, which calls initTest before each test so that every data row starts from
// the same global motor state.
class TestMotorWire : public GlobalsFixture
{
    Q_OBJECT

protected:
    // Resets the globals that motor code reads, so state left by one row cannot change another's
    // bytes. AppDir points to a fresh temporary folder, the motor settings return to their
    // defaults, and both the connected flag and the error flag are cleared.
    void initTest() override
    {
        QVERIFY(m_appDir.isValid());
        globals::AppDir = m_appDir.path();
        MotorSettings = MotorIniValues();
        settable::MotorConnected = globals::FlagFalse;
        globals::ComError = globals::FlagFalse;
        // Gives the port-failure text slot a value, in case a bench fails to open its port.
        setUiText(TextSlot::MotorPortCannotOpen, QStringLiteral("Motor port cannot be opened"));
    }

private slots:
    // Columns: the motor type, the steps value passed to MotorBench, the operation, its argument,
    // and the exact bytes the simulator must receive. Worked examples: type 0 at 20 steps with GoA
    // 10 sends ":DR 200". Type 1 at 200 steps with microstep 0.01 sends "+2". Type 4 with a move
    // of 1 sends hex 14, which is 20, and a move of -1 sends FFFFFFEC, which is -20 in 32-bit
    // two's complement.
    void wireBytes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("steps");
        QTest::addColumn<MotorOp>("op");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("bytes");

        // Builds one test row with the given name from its five columns.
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
        // A length is given because the expected bytes hold a zero-free binary frame that is not a
        // text literal.
        row("2 speed", 2, 20, MotorOp::SetSpeed, 100, QByteArray("\x01\xFF\x02\xFF", 4));
        row("2 speed clamped", 2, 20, MotorOp::SetSpeed, 200, QByteArray("\x01\xFF\x02\xFF", 4));
        row("2 start", 2, 20, MotorOp::StartCom, 0, "\xF2");
        row("2 reset", 2, 20, MotorOp::Reset, 0, "\xFF");
        row("3 move sends nothing", 3, 20, MotorOp::GoA, 10, "");
        row("3 speed sends nothing", 3, 20, MotorOp::SetSpeed, 10, "");
        row("4 move", 4, 20, MotorOp::GoA, 1, "[1FR00000014]");
        row("4 move back", 4, 20, MotorOp::GoANoAM, -1, "[1FRFFFFFFEC]");
        // Speed 200 is held to 80, which is hex 50 and gives "0050".
        row("4 speed limited to 80", 4, 20, MotorOp::SetSpeed, 200, "[1VP0050]");
        // An acceleration of 0 is raised to 1.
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
    // Runs one row against a fresh bench and simulator, so bytes from earlier rows never mix into
    // the comparison.
    void wireBytes()
    {
        QFETCH(int, type);
        QFETCH(double, steps);
        QFETCH(MotorOp, op);
        QFETCH(double, value);
        QFETCH(QByteArray, bytes);
        ScriptedDialogs dialogs;
        MotorBench b(type, steps);
        // The bench opens the port on construction, and nothing can reach the simulator unless
        // that succeeded.
        QVERIFY(b.motor.port().isOpen());
        apply(b.motor, op, value);
        // Waits up to 1000 ms for the collapsed wire to equal the expected bytes. Replies can
        // arrive late, so a single immediate check is not enough.
        QTRY_COMPARE_WITH_TIMEOUT(pollsOnce(type, b.sim.received()), bytes, 1000);
        // After the match, waits a little longer and compares again, so a row fails if any
        // trailing bytes follow the expected ones.
        QTest::qWait(60);
        QCOMPARE(pollsOnce(type, b.sim.received()), bytes);
    }

    // Every type that fits the speed into its controller's range tells the user.
    void clampedSpeedWarns_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("fits");      // a speed the controller takes as it is
        QTest::addColumn<int>("clamped");   // a speed it cannot take
        const auto row = [](const char *name, int type, int fits, int clamped) {
            QTest::newRow(name) << type << fits << clamped;
        };
        row("2 speed byte", 2, 100, 101);
        row("4 held at 80", 4, 80, 81);
        // For type 5, 600 passes but 10 is below its floor of 60 and is raised.
        row("5 raised to 60", 5, 600, 10);
        row("6 held at 255", 6, 9, 10);
    }
    void clampedSpeedWarns()
    {
        QFETCH(int, type);
        QFETCH(int, fits);
        QFETCH(int, clamped);
        ScriptedDialogs dialogs;
        // Uses the bench's default steps value, because only the warning matters here, not the
        // bytes sent.
        MotorBench b(type);
        b.motor.SetSpeed(fits);
        // A speed within range must raise no dialog at all.
        QVERIFY(dialogs.shown.isEmpty());
        b.motor.SetSpeed(clamped);
        // Told once the exchange is over, not inside it.
        QVERIFY(dialogs.shown.isEmpty());
        // QTRY keeps the event loop running until the deferred warning appears; it must appear
        // exactly once.
        QTRY_COMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, UserDialogs::Kind::Warning);
    }

    // Columns: the type, the MotorBaud text from Motor.ini, and the rate both ends must use. Type
    // 5 takes its rate from that text and falls back to 19200 when the text is empty.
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
        // Set before the bench is built, because the port is opened with its rate in the bench's
        // constructor.
        MotorSettings.MotorBaudText = motorBaud;
        MotorBench b(type);
        // Both the motor's port and the simulator must report the same rate, so each end of the
        // line is checked.
        QCOMPARE(b.motor.port().settings().baud, baud);
        QCOMPARE(b.sim.baud(), baud);
    }

private:
    // One temporary folder lives as long as the test object and serves as AppDir for every test.
    QTemporaryDir m_appDir;
};

QTEST_MAIN(TestMotorWire)
#include "tst_motorwire.moc"
