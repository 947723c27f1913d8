// The rotary drive controller: the turn, display and limit rules as tables, and every
// operation's bytes and replies on channel 1 against the rotary drive simulator, including
// cancel and the clamped limit.
#include "formtaster5.h"
#include "globals.h"
#include "globalsfixture.h"
#include "heidenhain6.h"
#include "rotarydrive.h"
#include "rotarydrivesimulator.h"
#include "scripteddialogs.h"
#include "serialline.h"
#include "settableglobals.h"
#include "uitexts.h"

#include <QTemporaryDir>
#include <QTest>

#include <limits>

using Turn = RotaryDrive::TurnCommand;
using Turns = std::vector<RotaryDrive::TurnCommand>;

namespace {

// COM number the bench points at the simulator; DriveBench maps VG_COM_11 to the pseudo terminal
// and opens this port.
constexpr int DriveCom = 11;

// Joins the byte of every step, so a whole command can be compared as one QByteArray.
QByteArray bytesOf(const std::vector<RotaryDrive::LimitStep> &steps)
{
    QByteArray out;
    for (const RotaryDrive::LimitStep &s : steps)
        out += s.byte;
    return out;
}

// The drive simulator on COM 11, channel 1 set up for code 21, and the drive over it.
struct DriveBench {
    // Order matters: the environment variable must point COM 11 at the simulator's pseudo terminal
    // before initcom opens the port.
    DriveBench()
    {
        qputenv("VG_COM_11", sim.pty().slavePath().toLocal8Bit());
        // Records whether channel 1 opened for code 21; only tests that call QVERIFY on setupOk
        // stop on a failed setup.
        setupOk = channels.initcom(21, DriveCom, 9600).ok;
        // Waits for any bytes sent while opening, then clears the log, so received() shows only
        // the traffic of the test itself.
        QTest::qWait(60);
        sim.pty().clearLog();
    }
    RotaryDriveSimulator sim;
    TFormTaster5 channels;
    // Declared after channels, so channels already exists when drive is built on it.
    RotaryDrive drive {channels};
    bool setupOk = false;
};

} // namespace

class TestRotaryDrive : public GlobalsFixture
{
    Q_OBJECT

protected:
    // Runs before each test. The trace directory must exist, CheckInstrument gets a known text for
    // the dialog comparison, and MotorCapType is reset because countsPerDegree changes it.
    void initTest() override
    {
        QVERIFY(m_traceDir.isValid());
        setUiText(TextSlot::CheckInstrument, QStringLiteral("Rotary drive reply cannot be read"));
        settable::MotorCapType = 0;
    }

private slots:
    void turnCommands_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("perDegree");
        QTest::addColumn<QList<QByteArray>>("texts");
        using L = QList<QByteArray>;
        // 725 degrees is 2 whole turns (720) plus 5 degrees; 5 × 100 counts per degree gives
        // "x500" after "u2".
        QTest::newRow("725 at 100") << 725.0 << 100.0 << L{"u2", "x500"};
        QTest::newRow("-725 steps carry the sign") << -725.0 << 100.0 << L{"u2", "x-500"};
        // Whole turns still send a step command, "x0".
        QTest::newRow("720 whole turns") << 720.0 << 100.0 << L{"u2", "x0"};
        // The sign survives even with zero steps: "x-0".
        QTest::newRow("-720 whole turns backward") << -720.0 << 100.0 << L{"u2", "x-0"};
        QTest::newRow("0.5 degree") << 0.5 << 100.0 << L{"u0", "x50"};
        // 0.00999 × 100 gives 0.999 steps, which is cut to 0, not rounded to 1.
        QTest::newRow("steps cut toward zero") << 0.00999 << 100.0 << L{"u0", "x0"};
        // An angle of exactly 1 or -1 sends the single-step command "c+" or "c-" instead of turns
        // and steps.
        QTest::newRow("1 single step") << 1.0 << 100.0 << L{"c+"};
        QTest::newRow("-1 single step") << -1.0 << 100.0 << L{"c-"};
        // 0.5 × 1e308 does not fit an int, so the step count is held at 2147483647.
        QTest::newRow("huge counts per degree held") << 0.5 << 1e308 << L{"u0", "x2147483647"};
        // 21474.83647 = 59 × 360 + 234.83647, and at 1 count per degree the steps cut to 234. This
        // is the largest positive angle accepted; the next test refuses one just above it.
        QTest::newRow("largest angle") << 21474.83647 << 1.0 << L{"u59", "x234"};
    }
    void turnCommands()
    {
        QFETCH(double, angle);
        QFETCH(double, perDegree);
        QFETCH(QList<QByteArray>, texts);
        const std::optional<Turns> got = RotaryDrive::turnCommands(angle, perDegree);
        QVERIFY(got);
        QList<QByteArray> gotTexts;
        for (const Turn &t : *got)
            gotTexts.append(t.text);
        QCOMPARE(gotTexts, texts);
    }

    // These angles and NaN yield no commands at all, so MotorCapGo has nothing to send.
    void turnTooLargeSendsNothing_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("21474.83648") << 21474.83648;
        QTest::newRow("-21474.83649") << -21474.83649;
        QTest::newRow("not a number") << std::nan("");
    }
    void turnTooLargeSendsNothing()
    {
        QFETCH(double, angle);
        QVERIFY(!RotaryDrive::turnCommands(angle, 100.0));
    }

    void limitsFromDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("limit");
        // The limit is 90 % of the displayed value, for example 12.5 × 0.9 = 11.25; decimals
        // counts the digits after the point.
        QTest::newRow("12.500 three decimals") << "12.500" << true << 3 << 11.25;
        QTest::newRow("125.00 two decimals") << "125.00" << true << 2 << 112.5;
        QTest::newRow("1250.0 one decimal") << "1250.0" << true << 1 << 1125.0;
        QTest::newRow("no point no decimals") << "001000" << true << 0 << 900.0;
        // Only "10.000" is read, which gives 3 decimals and 10 × 0.9 = 9.
        QTest::newRow("only the first six characters") << "10.0009999" << true << 3 << 9.0;
        // A display that does not convert gives no limits at all.
        QTest::newRow("not a number") << "ERR   " << false << 0 << 0.0;
    }
    void limitsFromDisplay()
    {
        QFETCH(QString, display);
        QFETCH(bool, ok);
        QFETCH(int, decimals);
        QFETCH(double, limit);
        const std::optional<RotaryDrive::Limits> got = RotaryDrive::limitsFromDisplay(display);
        QCOMPARE(got.has_value(), ok);
        if (ok) {
            QCOMPARE(got->decimals, decimals);
            QCOMPARE(got->limit, limit);
        }
    }

    void limitBytes_data()
    {
        QTest::addColumn<QString>("side");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("clamped");
        // The value goes out low byte first: 300 = 0x012C is sent as 0x2C, then 0x01. "R" and "L"
        // differ only in the second byte.
        QTest::newRow("R 300") << "R" << 300.0 << QByteArray("\x1B\x0A\x1B\x2C\x1B\x01") << false;
        QTest::newRow("L 300") << "L" << 300.0 << QByteArray("\x1B\x0B\x1B\x2C\x1B\x01") << false;
        QTest::newRow("65535 fits") << "R" << 65535.0 << QByteArray("\x1B\x0A\x1B\xFF\x1B\xFF") << false;
        // Values above 65535 are clamped to it, with both value bytes 0xFF, and flagged as clamped
        // instead of wrapping.
        QTest::newRow("99999 clamped, not wrapped") << "R" << 99999.0 << QByteArray("\x1B\x0A\x1B\xFF\x1B\xFF") << true;
        QTest::newRow("negative clamped to 0") << "L" << -5.0 << QByteArray("\x1B\x0B\x1B\x00\x1B\x00", 6) << true;
        // NaN is treated like a negative value: it is sent as 0 and flagged as clamped.
        QTest::newRow("nan sent as 0") << "L" << std::numeric_limits<double>::quiet_NaN()
                                       << QByteArray("\x1B\x0B\x1B\x00\x1B\x00", 6) << true;
    }
    void limitBytes()
    {
        QFETCH(QString, side);
        QFETCH(double, value);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, clamped);
        const RotaryDrive::LimitBytes got = RotaryDrive::limitBytes(side, value);
        QCOMPARE(bytesOf(got.steps), bytes);
        QCOMPARE(got.clamped, clamped);
    }

    void limitModeBytes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<char>("last");
        QTest::newRow("1 SOH") << 1 << '\x01';
        QTest::newRow("4 EOT") << 4 << '\x04';
        QTest::newRow("5 ENQ") << 5 << '\x05';
        // Mode 0 sends the same last byte as mode 5.
        QTest::newRow("0 ENQ") << 0 << '\x05';
    }
    void limitModeBytes()
    {
        QFETCH(int, mode);
        QFETCH(char, last);
        QCOMPARE(bytesOf(RotaryDrive::limitModeBytes(mode)), QByteArray("\x1B\x06\x1B") + last);
    }

    // --- against the simulator ------------------------------------------------------------

    void position()
    {
        // The position reply " 12.5,-0001234" splits at the comma into value and counts. The drive
        // is asked with a single "m", and channel 1 stops listening afterwards.
        DriveBench b;
        QVERIFY(b.setupOk);
        b.sim.setPositionReply(" 12.5,-0001234");
        double value = 0.0;
        double counts = 0.0;
        QVERIFY(b.drive.MotorCApGetPosition(value, counts));
        QCOMPARE(value, 12.5);
        QCOMPARE(counts, -1234.0);
        QCOMPARE(b.sim.received(), QByteArray("m"));
        QVERIFY(!b.channels.Port1.Listening);
    }

    void positionThatDoesNotConvertCancelsChannel1()
    {
        // Catches the warning, so it can be counted instead of blocking the test.
        ScriptedDialogs dialogs;
        DriveBench b;
        b.sim.setPositionReply("E1,xx");
        double value = 7.0;
        double counts = 8.0;
        // When the reply does not convert, the out-parameter stays 7.0 and channel 1's job is
        // cancelled.
        QVERIFY(!b.drive.MotorCApGetPosition(value, counts));
        QCOMPARE(value, 7.0);
        QVERIFY(b.channels.Heidenhain1->CancelJob());
        // Told once the exchange is over, not inside it.
        QVERIFY(dialogs.shown.isEmpty());
        // QTRY_COMPARE runs the event loop until the deferred dialog appears.
        QTRY_COMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().text, uiText(TextSlot::CheckInstrument));
    }

    void countsPerDegree_data()
    {
        QTest::addColumn<int>("capType");
        QTest::addColumn<double>("perDegree");
        // Type 0 turns the 7200 counts of the reply into 7200 / 360 = 20 per degree; type 1 halves
        // that to 10.
        QTest::newRow("type 1 halves 7200") << 1 << 10.0;
        QTest::newRow("type 0 keeps 7200") << 0 << 20.0;
    }
    void countsPerDegree()
    {
        QFETCH(int, capType);
        QFETCH(double, perDegree);
        settable::MotorCapType = capType;
        DriveBench b;
        b.sim.setRevolutionReply("0007200");
        double got = 0.0;
        QVERIFY(b.drive.MotorCApGetWinkel(got));
        QCOMPARE(got, perDegree);
        QCOMPARE(b.sim.received(), QByteArray("s"));
    }

    void countsThatDoNotConvertFail()
    {
        DriveBench b;
        b.sim.setRevolutionReply("???");
        double got = 3.0;
        QVERIFY(!b.drive.MotorCApGetWinkel(got));
        // The out-parameter keeps its old value when the revolution reply does not convert.
        QCOMPARE(got, 3.0);
    }

    void turnSendsWholeTurnsThenSteps()
    {
        DriveBench b;
        QVERIFY(b.drive.MotorCapGo(725, 100));
        // Each command ends with a carriage return, and the whole turns go before the steps.
        QCOMPARE(b.sim.received(), QByteArray("u2\rx500\r"));
    }

    void singleStepSetsBusy()
    {
        DriveBench b;
        QVERIFY(b.drive.MotorCapGo(1, 100));
        QCOMPARE(b.sim.received(), QByteArray("c+\r"));
        // A single step marks the drive busy; a cancel clears the flag again, as
        // cancelledChannelSendsNothing checks.
        QVERIFY(b.channels.MotorCapBusy);
    }

    void tooLargeTurnSendsNothing()
    {
        DriveBench b;
        // 30000 degrees is beyond the accepted range, so MotorCapGo returns false; the wait gives
        // any stray byte time to arrive before the empty log is checked.
        QVERIFY(!b.drive.MotorCapGo(30000, 100));
        QTest::qWait(50);
        QCOMPARE(b.sim.received(), QByteArray());
    }

    void cancelledChannelSendsNothing()
    {
        DriveBench b;
        b.channels.Heidenhain1->setCancelJob(true);
        // MotorCapGo still reports true on a cancelled channel; what counts here is that no turn
        // bytes reach the wire.
        QVERIFY(b.drive.MotorCapGo(725, 100));
        b.drive.MotorCapGo(1, 100);
        b.drive.MCSetLimits("R", 300);
        b.drive.MCSetLimitsModus(5);
        QTest::qWait(50);
        QCOMPARE(b.sim.received(), QByteArray(" ")); // only the halt, at the cancel
        QVERIFY(!b.channels.MotorCapBusy);
    }

    // Whatever cancels channel 1 (Stop, Esc, the end of the channel) halts a turning drive
    // at once, and the halt is the only byte that follows.
    void cancellingChannelOneHaltsTheDrive_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("rotary drive 21") << 21 << QByteArray(" ");
        QTest::newRow("rotary drive 6900") << 6900 << QByteArray(" ");
        QTest::newRow("another instrument on the port is left alone") << 36 << QByteArray();
    }
    void cancellingChannelOneHaltsTheDrive()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, wire);
        DriveBench b;
        // Moves take 2 s in the simulator, so the drive is still turning when channel 1 is
        // cancelled.
        b.sim.setMoveMs(2000);
        QVERIFY(b.drive.MotorCapGo(5, 100));       // a turn of 2 s
        // Drops the turn command from the log, so only bytes sent after the cancel are compared.
        b.sim.pty().clearLog();
        // The port's device code decides the cancel's effect: codes 21 and 6900 send the halt " ",
        // and code 36 sends nothing.
        b.channels.Port1.DeviceCode = code;
        b.channels.Heidenhain1->setCancelJob(true);
        b.channels.Heidenhain1->setCancelJob(true); // already cancelled: nothing more
        b.drive.MotorCapSendLine("H");             // every operation is silent now
        QTest::qWait(100);
        QCOMPARE(b.sim.received(), wire);
    }

    void displayGivesDecimalsAndLimit()
    {
        DriveBench b;
        b.sim.setDisplay("12.500");
        const std::optional<RotaryDrive::Limits> got = b.drive.MCGetKommaForLimits();
        QVERIFY(got);
        QCOMPARE(got->decimals, 3);
        QCOMPARE(got->limit, 11.25);
        // The display is requested with the single byte 0x08, and channel 1 is left listening
        // after the reply.
        QCOMPARE(b.sim.received(), QByteArray("\x08"));
        QVERIFY(b.channels.Port1.Listening);
    }

    void positionAfterAMoveStillReadsTheWholeLine()
    {
        DriveBench b;
        b.sim.setMoveMs(50);
        b.sim.setDisplay("12.500");
        b.sim.setPositionReply("3.5,+0000100");
        QVERIFY(b.drive.MotorCapGo(1, 100));
        // The simulator sends a prompt when the 50 ms move ends. Waiting until it is buffered
        // makes the following reads start with unread bytes pending.
        QTRY_VERIFY(b.channels.ApdComPort1->bytesWaiting() > 0); // the prompt after the move
        QVERIFY(b.drive.MCGetKommaForLimits());
        double value = 0.0;
        double counts = 0.0;
        // The position reply must still be read in full, although the display request ran while
        // the prompt was pending.
        QVERIFY(b.drive.MotorCApGetPosition(value, counts));
        QCOMPARE(value, 3.5);
        QCOMPARE(counts, 100.0);
    }

    void limitsAndModeOnTheWire()
    {
        ScriptedDialogs dialogs;
        DriveBench b;
        // 1250 goes out as 0xE2, 0x04. 99999 is clamped to 65535, and that clamp gives the one
        // warning dialog checked below.
        b.drive.MCSetLimits("L", 1250);
        b.drive.MCSetLimits("R", 99999);
        b.drive.MCSetLimitsModus(5);
        QTRY_COMPARE(b.sim.received(), QByteArray("\x1B\x0B\x1B\xE2\x1B\x04"
                                                  "\x1B\x0A\x1B\xFF\x1B\xFF"
                                                  "\x1B\x06\x1B\x05"));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, UserDialogs::Kind::Warning);
        // Channel 1 is left listening after the limit and mode commands.
        QVERIFY(b.channels.Port1.Listening);
    }

private:
    // Temporary directory whose validity initTest checks before each test.
    QTemporaryDir m_traceDir;
};

// Creates the full application object the test runs in, with its event loop, which the serial
// port, the simulator and the deferred dialog checks use.
QTEST_MAIN(TestRotaryDrive)
#include "tst_rotarydrive.moc"
