// The manual motor window, offscreen, against the motor simulator: show state and hooks,
// connect and its failure, jog sign and JogBusy, type-3 program letters, Stop re-opening the
// port, reference run, controller initialisation, external switches and close; Stop ending
// the command it interrupts, for every motor type, Stop braking the reference run at once,
// and the busy state of the window.
#include "formmotor.h"
#include "globals.h"
#include "globalsfixture.h"
#include "motor1.h"
#include "motorservice.h"
#include "motorini.h"
#include "motorsimulator.h"
#include "scripteddialogs.h"
#include "serialline.h"
#include "uitexts.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

constexpr int Com = 5;

// What the driver is doing when Stop comes.
enum class Interrupted {
    Jog,            // jog "+ 1": speed, the pause before the move, the move's commands
    Move,           // a long move waiting for standstill
    Standstill,     // the standstill wait after a move without wait, as the run waits
    PositionRead,   // a position read waiting for its reply
};

// A simulator, a driver, its commands and the window, with hooks that record what the window
// asked for.
struct Bench {
    explicit Bench(int type, double stepsPerMM = 20.0, quint16 handlingSpeed = 10)
        : sim(type)
        , form(commands)
    {
        qputenv("VG_COM_5", sim.slavePath().toLocal8Bit());
        form.setHooks({
            .preparePlanEditor = [this] { ++prepared; },
            .directionTexts = [] { return QStringList{QStringLiteral("nach oben"), QStringLiteral("nach unten")}; },
        });
        commands.setConnectionSource([=] {
            return MotorConnection{.stepsPerMM = stepsPerMM, .com = Com, .motorTyp = type, .handlingSpeed = handlingSpeed};
        });
    }
    void connectMotor()
    {
        form.FormShow();
        form.ButtonInitClick();
        QTest::qWait(50);
        sim.clearLog();
    }
    MotorSimulator sim;
    TMotor1 motor;
    MotorService commands{motor};
    TFormMotor form;
    int prepared = 0;
};

} // namespace

class TestFormMotor : public GlobalsFixture
{
    Q_OBJECT

protected:
    void initTest() override
    {
        QVERIFY(m_appDir.isValid());
        globals::AppDir = m_appDir.path();
        setUiText(TextSlot::MotorPortCannotOpen, QStringLiteral("Motor port cannot be opened"));
        QFile::remove(m_appDir.filePath("Motor.ini"));
        MotorSettings = MotorIniValues();
        globals::ComError = globals::FlagFalse;
    }

private slots:
    void showResetsToNotConnected()
    {
        Bench b(1);
        setUiText(TextSlot::MoveMotorTitle, QStringLiteral("Motor fahren (Test)"));
        b.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.form));
        QCOMPARE(b.prepared, 1);
        QCOMPARE(b.form.windowTitle(), QStringLiteral("Motor fahren (Test)"));
        QVERIFY(!b.form.MotorDlgConnected());
        QVERIFY(!b.form.findChild<QGroupBox *>("GroupBox1")->isEnabled());
        QVERIFY(!b.form.findChild<QPushButton *>("BitBtnStop")->isEnabled());
        QVERIFY(b.form.findChild<QToolButton *>("ToolButton1")->isEnabled());
        QCOMPARE(b.form.findChild<QPushButton *>("BitBtn1")->text(), QStringLiteral("nach oben"));
        QCOMPARE(b.form.findChild<QPushButton *>("BitBtn3")->text(), QStringLiteral("nach unten"));
        QCOMPARE(b.form.size(), QSize(302, 712));
        setUiText(TextSlot::MoveMotorTitle, {});
    }

    void connectOpensWritesAndEnables()
    {
        ScriptedDialogs dialogs;
        Bench b(1, 200, 12);
        b.form.FormShow();
        b.form.findChild<QToolButton *>("ToolButton1")->click();
        QVERIFY(b.form.MotorDlgConnected());
        QVERIFY(b.motor.port().isOpen());
        QVERIFY(b.motor.FOnline());
        QVERIFY(!b.motor.FAbort());
        QCOMPARE(b.motor.FStepsPerMM, 200.0);
        QVERIFY(b.form.findChild<QGroupBox *>("GroupBox1")->isEnabled());
        QVERIFY(!b.form.findChild<QGroupBox *>("GroupBox4")->isEnabled());
        QTRY_COMPARE(b.sim.received(), QByteArray(" "));   // type-1 reset
        QFile ini(m_appDir.filePath("Motor.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(text.contains("Typ=1\n"));
        QVERIFY(text.contains("HandlingSpeed=12\n"));
        QVERIFY(text.contains("Com=5\n"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void connectFailureReportsAndStillCountsAsConnected()
    {
        ScriptedDialogs dialogs;
        Bench b(1);
        qputenv("VG_COM_5", "/nonexistent/motor");
        b.form.FormShow();
        b.form.ButtonInitClick();
        QVERIFY(globals::isSet(globals::ComError));
        // Told once the exchange is over, not inside it.
        QVERIFY(dialogs.shown.isEmpty());
        QTRY_COMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().text, uiText(TextSlot::MotorPortCannotOpen));
        QVERIFY(!b.motor.FOnline());
        QVERIFY(b.form.MotorDlgConnected());
    }

    void motorIniThatCannotBeWrittenFailsTheConnect()
    {
        ScriptedDialogs dialogs;
        Bench b(1);
        QFile blocker(m_appDir.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        globals::AppDir = blocker.fileName();
        b.form.FormShow();
        b.form.ButtonInitClick();
        globals::AppDir = m_appDir.path();
        QVERIFY(globals::isSet(globals::ComError));
        // First which file failed and what to do, then the port error of the connect.
        QCOMPARE(dialogs.shown.size(), 2);
        QVERIFY(dialogs.shown.first().text.contains(QStringLiteral("Motor.ini")));
        QCOMPARE(dialogs.shown.last().text, uiText(TextSlot::MotorPortCannotOpen));
        QVERIFY(b.motor.FAbort());
        QVERIFY(!b.motor.port().isOpen());
        QVERIFY(!b.form.MotorDlgConnected());
    }

    void jogSignFollowsDirection_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("+ 10 with direction -1 moves back") << "BitBtn7" << -1 << QByteArray("V 276\r-200\r");
        QTest::newRow("+ 10 with direction 1") << "BitBtn7" << 1 << QByteArray("V 276\r+200\r");
        QTest::newRow("- 1 with direction 1") << "BitBtn10" << 1 << QByteArray("V 276\r-20\r");
        QTest::newRow("+ 0.1 at speed 2") << "BitBtn2" << 1 << QByteArray("V 55\r+2\r");
        QTest::newRow("vom Motor") << "BitBtn3" << 1 << QByteArray("V 276\r-2000\r");
    }
    void jogSignFollowsDirection()
    {
        QFETCH(QString, button);
        QFETCH(int, direction);
        QFETCH(QByteArray, bytes);
        Bench b(1);
        b.connectMotor();
        MotorSettings.MotorDirection = direction;
        b.form.findChild<QPushButton *>(button)->click();
        QTRY_COMPARE(b.sim.received(), bytes);
        QVERIFY(!b.form.JogBusy());
        QVERIFY(b.form.findChild<QPushButton *>(button)->isVisibleTo(&b.form));
    }

    void secondJogClickWhileBusyIsIgnored()
    {
        Bench b(1);
        b.connectMotor();
        bool busySeen = false;
        QTimer::singleShot(30, &b.form, [&b, &busySeen] {
            busySeen = b.form.JogBusy();
            b.form.jogClick(9);
        });
        b.form.jogClick(7);
        QVERIFY(busySeen);
        QTRY_COMPARE(b.sim.received(), QByteArray("V 276\r+200\r"));
        QTest::qWait(150);
        QCOMPARE(b.sim.received(), QByteArray("V 276\r+200\r"));
    }

    void type3JogStartsProgram_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("+ 10 is A") << "BitBtn7" << QByteArray("?A");
        QTest::newRow("- 10 is 1") << "BitBtn8" << QByteArray("?1");
        QTest::newRow("+ 0.01 is D") << "BitBtn5" << QByteArray("?D");
        QTest::newRow("zum Motor starts none") << "BitBtn1" << QByteArray();
    }
    void type3JogStartsProgram()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, bytes);
        Bench b(3);
        b.connectMotor();
        b.form.findChild<QPushButton *>(button)->click();
        QTest::qWait(80);
        QCOMPARE(b.sim.received(), bytes);
    }

    void stopBreaksAndReopens()
    {
        Bench b(1);
        b.connectMotor();
        b.motor.setFAbort(true);
        b.form.BitBtnStopClick();
        QVERIFY(b.motor.port().isOpen());
        QVERIFY(!b.motor.FAbort());
        QVERIFY(b.motor.FOnline());
        QTRY_COMPARE(b.sim.received(), QByteArray(" "));   // aborted: no ESC; reset after re-open
    }

    void stopWhileConnectedSendsEscThenReset()
    {
        Bench b(1);
        b.connectMotor();
        b.form.BitBtnStopClick();
        QTRY_COMPARE(b.sim.received(), QByteArray("\x1B "));
    }

    void stopBeforeConnectConnectsFirst()
    {
        Bench b(1);
        b.form.FormShow();
        b.form.BitBtnStopClick();
        QVERIFY(b.form.MotorDlgConnected());
        QVERIFY(b.motor.port().isOpen());
        QTRY_COMPARE(b.sim.received(), QByteArray(" \x1B "));
    }

    void referenceRunAtHandlingSpeed()
    {
        Bench b(1, 20, 20);
        b.connectMotor();
        b.form.findChild<QToolButton *>("ToolBEndPos")->click();
        QTRY_COMPARE(b.sim.received(), QByteArray("V 552\rR0\r"));
    }

    // A handling speed the controller cannot take is fitted into its range, and the window
    // tells the user what it sent instead; a speed that fits is sent without a word.
    void jogTellsAFittedSpeed_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("speed");
        QTest::addColumn<QByteArray>("speedCommand");
        QTest::addColumn<QString>("sent");   // empty: no warning
        QTest::newRow("1 fits") << 1 << 10 << QByteArray("V 276\r") << QString();
        QTest::newRow("2 speed byte held") << 2 << 200 << QByteArray("\x01\xFF\x02\xFF", 4) << "255";
        QTest::newRow("4 held at 80") << 4 << 100 << QByteArray("[1VP0050]") << "80";
        QTest::newRow("4 fits") << 4 << 10 << QByteArray("[1VP000A]") << QString();
        QTest::newRow("5 raised to 60") << 5 << 10 << QByteArray("#1o60\r") << "60";
        QTest::newRow("6 held at 255") << 6 << 10 << QByteArray("smsspd 255\r") << "255";
        QTest::newRow("6 fits") << 6 << 9 << QByteArray("smsspd 248\r") << QString();
    }
    void jogTellsAFittedSpeed()
    {
        QFETCH(int, type);
        QFETCH(int, speed);
        QFETCH(QByteArray, speedCommand);
        QFETCH(QString, sent);
        ScriptedDialogs dialogs;
        Bench b(type, 20.0, quint16(speed));
        b.connectMotor();
        dialogs.shown.clear();
        b.form.findChild<QPushButton *>("BitBtn7")->click();
        QTRY_VERIFY(b.sim.received().startsWith(speedCommand));
        QTest::qWait(50);
        if (sent.isEmpty()) {
            QVERIFY(dialogs.shown.isEmpty());
            return;
        }
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, UserDialogs::Kind::Warning);
        QVERIFY2(dialogs.shown.first().text.contains(sent), qPrintable(dialogs.shown.first().text));
    }

    void controllerInit_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("type 1 set-up strings") << 1 << QByteArray("B 10 255\rD 3\rK 1 1\rY 1 10\rH 1\rS\r");
        QTest::newRow("type 5 fixed strings")
            << 5 << QByteArray("#1!6\r#1%31\r#1f0\r#1=50\r#1u1000\r#1o10000\r#1R50\r#1Y 1 10\r#1K 1 1\r#1Q0\r#1>\r");
        QTest::newRow("type 7 nothing") << 7 << QByteArray();
    }
    void controllerInit()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        Bench b(type);
        b.connectMotor();
        b.form.findChild<QToolButton *>("ToolButton4")->click();
        QTest::qWait(60);
        QCOMPARE(b.sim.received(), bytes);
    }

    void externalSwitches_data()
    {
        QTest::addColumn<int>("digit");
        QTest::addColumn<UserDialogs::Kind>("kind");
        QTest::addColumn<QString>("text");
        const auto frame = [](const char *t) { return "\n" + QString(20, u'_') + t + QString(18, u'_') + "\n"; };
        QTest::newRow("0 all closed") << 0 << UserDialogs::Kind::Information << frame("alle Schalter zu");
        QTest::newRow("5 switch 1 closed") << 5 << UserDialogs::Kind::Information << frame("Schalter 1 zu");
        QTest::newRow("7 none closed") << 7 << UserDialogs::Kind::Information << frame("kein Schalter zu");
        QTest::newRow("8 outside the table, empty frame") << 8 << UserDialogs::Kind::Information << frame("");
        QTest::newRow("not a number") << -1 << UserDialogs::Kind::Error << "'-' ist keine gültige ganze Zahl.";
    }
    // The states are shown in the language of the session (German here).
    void externalSwitches()
    {
        QFETCH(int, digit);
        QFETCH(UserDialogs::Kind, kind);
        QFETCH(QString, text);
        globals::LangNo = globals::LangGerman;
        ScriptedDialogs dialogs;
        Bench b(1);
        b.connectMotor();
        b.sim.setSwitchDigit(digit);
        b.form.findChild<QToolButton *>("ToolBExtern")->click();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, kind);
        QCOMPARE(dialogs.shown.first().text, text);
    }

    void limitSwitchButtons()
    {
        Bench b(1);
        b.connectMotor();
        b.form.findChild<QToolButton *>("ToolBKopfPos")->click();
        b.form.findChild<QToolButton *>("ToolBOptikPos")->click();
        QTRY_COMPARE(b.sim.received(), QByteArray("l1\rS\rl0\rS\r"));
    }

    void closeStopsAndDisconnects()
    {
        Bench b(1);
        b.form.show();
        b.connectMotor();
        b.form.findChild<QToolButton *>("ToolButton5")->click();
        QVERIFY(!b.form.isVisible());
        QVERIFY(b.motor.FAbort());
        QVERIFY(!b.motor.port().isOpen());
        QTRY_COMPARE(b.sim.received(), QByteArray("\x1B"));
    }

    // Stop is clicked from inside the command's wait, as the user's click is handled: when
    // the simulator receives `trigger` (or after 50 ms when empty). From then on the wire
    // shows the stop commands and nothing else.
    void stopEndsTheCommandItInterrupts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Interrupted>("interrupted");
        QTest::addColumn<QByteArray>("trigger");
        QTest::addColumn<QByteArray>("stopBytes");
        const auto row = [](const char *name, int type, Interrupted what, const QByteArray &trigger,
                            const QByteArray &stop) { QTest::newRow(name) << type << what << trigger << stop; };
        row("0 pre-move wait", 0, Interrupted::Jog, "", "");
        row("0 move", 0, Interrupted::Move, ":MS", "");
        row("1 pre-move wait", 1, Interrupted::Jog, "V", "\x1B ");
        row("1 move", 1, Interrupted::Move, "^", "\x1B ");
        row("1 position read", 1, Interrupted::PositionRead, "Z", "\x1B ");
        row("2 pre-move wait", 2, Interrupted::Jog, "", "\xFF");
        row("3 ready wait before the program", 3, Interrupted::Jog, "?", "");
        row("4 pre-move wait", 4, Interrupted::Jog, "1VP", "");
        row("4 position read", 4, Interrupted::PositionRead, "1PA", "");
        row("5 pre-move wait", 5, Interrupted::Jog, "#1o", "#1S\r#1!6\r");
        row("5 between the move commands", 5, Interrupted::Jog, "#1!1", "#1S\r#1!6\r");
        row("5 position read", 5, Interrupted::PositionRead, "#1C", "#1S\r#1!6\r");
        // The mode that ends the move follows the wait's end as well.
        row("5 standstill wait", 5, Interrupted::Standstill, "#1$", "#1S\r#1!6\r#1!6\r");
        row("6 pre-move wait", 6, Interrupted::Jog, "smsspd", "smstp\r");
        row("6 move", 6, Interrupted::Move, "smstat", "smstp\r");
        row("6 position read", 6, Interrupted::PositionRead, "smgap", "smstp\r");
        row("7 pre-move wait", 7, Interrupted::Jog, "VM", "\x1B");
        row("7 move", 7, Interrupted::Move, "PR MV", "\x1B");
    }
    void stopEndsTheCommandItInterrupts()
    {
        QFETCH(int, type);
        QFETCH(Interrupted, interrupted);
        QFETCH(QByteArray, trigger);
        QFETCH(QByteArray, stopBytes);
        // The handling speed may be fitted into a type's range, which the window tells.
        ScriptedDialogs dialogs;
        Bench b(type);
        b.connectMotor();
        b.sim.setDefaultStepsPerSecond(100);   // the move lasts many seconds
        b.sim.setReplyDelayMs(300);            // the read waits for its reply
        b.sim.setProgramMs(5000);              // type 3 stays busy: the ready wait polls

        bool stopped = false;
        bool busyAtStop = false;
        QByteArray beforeStop;
        const auto stop = [&] {
            if (stopped)
                return;
            stopped = true;
            busyAtStop = b.motor.isBusy();
            // The interrupted command sends nothing while this click runs: what the
            // simulator has once its input is quiet is the wire before Stop.
            for (qsizetype seen = -1; seen != b.sim.received().size();) {
                seen = b.sim.received().size();
                QTest::qWait(40);
            }
            beforeStop = b.sim.received();
            b.form.BitBtnStopClick();
        };
        if (trigger.isEmpty())
            QTimer::singleShot(50, &b.form, stop);
        else
            connect(&b.sim, &MotorSimulator::commandReceived, &b.form, [&](const QByteArray &command) {
                if (command.startsWith(trigger))
                    stop();
            });

        bool readOk = false;
        switch (interrupted) {
        case Interrupted::Jog:
            b.form.jogClick(9);
            break;
        case Interrupted::Move:
            b.motor.beginCommand();
            b.motor.MotorGoA(100.0);
            break;
        case Interrupted::Standstill:
            b.motor.beginCommand();
            b.motor.MotorGoANoAM(100.0);
            b.motor.MotorAfterMove();
            break;
        case Interrupted::PositionRead: {
            double pos = 0.0;
            bool changed = false;
            b.motor.beginCommand();
            readOk = b.motor.TT3GetVal(type, pos, changed);
            break;
        }
        }
        QVERIFY(stopped);
        QVERIFY(busyAtStop);
        QVERIFY(!readOk);
        QVERIFY(!b.motor.isBusy());
        QTest::qWait(700);   // longer than a standstill poll period
        QCOMPARE(b.sim.received().mid(beforeStop.size()), stopBytes);
    }

    // The reference run drives the motor back to its zero, for some types waiting for the
    // standstill: Stop while the motor drives back brakes it at once, far from the reference,
    // and only the stop commands follow on the wire.
    void stopEndsTheReferenceRunAtOnce_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("motion");   // the command that starts the drive back
        QTest::addColumn<QByteArray>("stopBytes");
        QTest::addColumn<bool>("byEsc");          // Esc closes the window instead of Stop
        for (const bool byEsc : {false, true}) {
            const char *how = byEsc ? "Esc" : "Stop";
            // Stop also resets type 1's controller (the blank); leaving the window only brakes.
            QTest::addRow("1, sent without a wait, %s", how)
                << 1 << QByteArray("R0") << QByteArray(byEsc ? "\x1B" : "\x1B ") << byEsc;
            QTest::addRow("5, started after its set-up lines, %s", how)
                << 5 << QByteArray("#1A") << QByteArray("#1S\r#1!6\r") << byEsc;
            QTest::addRow("6, sent without a wait, %s", how) << 6 << QByteArray("smgzp") << QByteArray("smstp\r") << byEsc;
            QTest::addRow("7, waiting for the standstill, %s", how) << 7 << QByteArray("MA=0") << QByteArray("\x1B") << byEsc;
        }
    }
    void stopEndsTheReferenceRunAtOnce()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, motion);
        QFETCH(QByteArray, stopBytes);
        QFETCH(bool, byEsc);
        // The handling speed may be fitted into a type's range, which the window tells.
        ScriptedDialogs dialogs;
        Bench b(type);
        if (byEsc)
            b.form.show();
        b.connectMotor();
        b.sim.setPositionSteps(100000);        // the way back lasts many seconds
        bool driving = false;
        connect(&b.sim, &MotorSimulator::commandReceived, &b.form, [&](const QByteArray &command) {
            driving = driving || command == motion;
        });
        bool stopped = false;
        QByteArray beforeStop;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, &b.form, [&] {
            if (stopped || !driving || !b.sim.isMoving())
                return;
            stopped = true;
            // What the reference run sent has arrived once the input is quiet.
            for (qsizetype seen = -1; seen != b.sim.received().size();) {
                seen = b.sim.received().size();
                QTest::qWait(40);
            }
            beforeStop = b.sim.received();
            if (byEsc)
                QTest::keyClick(&b.form, Qt::Key_Escape);
            else
                b.form.BitBtnStopClick();
        });
        watcher.start(5);
        b.form.ToolBEndPosClick();
        QTRY_VERIFY(stopped);
        watcher.stop();
        QVERIFY(!b.sim.isMoving());
        QVERIFY(!b.motor.isBusy());
        QVERIFY(b.sim.positionSteps() > 50000);
        if (byEsc)
            QVERIFY(!b.form.isVisible());
        QTest::qWait(700);   // longer than a standstill poll period
        QCOMPARE(b.sim.received().mid(beforeStop.size()), stopBytes);
    }

    void theNextCommandAfterStopIsSent()
    {
        Bench b(1);
        b.connectMotor();
        b.form.BitBtnStopClick();
        QVERIFY(b.motor.isStopped());
        b.motor.MotorGoANoAM(1.0);   // not a user's command: still refused
        QTRY_COMPARE(b.sim.received(), QByteArray("\x1B "));
        b.form.jogClick(9);
        QVERIFY(!b.motor.isStopped());
        QTRY_COMPARE(b.sim.received(), QByteArray("\x1B V 276\r+20\r"));
    }

    void commandsAreDisabledWhileTheDriverIsBusyExceptStop()
    {
        Bench b(1);
        b.connectMotor();
        auto *jogs = b.form.findChild<QGroupBox *>("GroupBox1");
        auto *reference = b.form.findChild<QToolButton *>("ToolBEndPos");
        auto *stop = b.form.findChild<QPushButton *>("BitBtnStop");
        bool jogsWhileBusy = true;
        bool referenceWhileBusy = true;
        bool stopWhileBusy = false;
        QTimer::singleShot(30, &b.form, [&] {
            jogsWhileBusy = jogs->isEnabled();
            referenceWhileBusy = reference->isEnabled();
            stopWhileBusy = stop->isEnabled();
        });
        b.form.jogClick(9);
        QVERIFY(!jogsWhileBusy);
        QVERIFY(!referenceWhileBusy);
        QVERIFY(stopWhileBusy);
        QVERIFY(jogs->isEnabled());
        QVERIFY(reference->isEnabled());
    }

    void activationRereadsMotorIni()
    {
        Bench b(1);
        QFile ini(m_appDir.filePath("Motor.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Motor]\nTyp=6\n[Tischlage - Fahrt zum/vom Motor]\nRichtung=-1\n");
        ini.close();
        b.form.FormCreate();
        QCOMPARE(b.motor.FMotorTyp, 6);
        QCOMPARE(MotorSettings.MotorDirection, -1);
    }

private:
    QTemporaryDir m_appDir;
};

QTEST_MAIN(TestFormMotor)
#include "tst_formmotor.moc"
