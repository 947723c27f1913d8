// The manual motor window, offscreen, against the motor simulator: show state and hooks,
// connect and its failure, jog sign and JogBusy, type-3 program letters, Stop re-opening the
// port, reference run, controller initialisation, external switches and close.
#include "formmotor.h"
#include "globals.h"
#include "motor1.h"
#include "motorini.h"
#include "motorsimulator.h"
#include "scripteddialogs.h"
#include "serialline.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

Q_DECLARE_METATYPE(UserDialogs::Kind)

namespace {

constexpr int Com = 5;

// A simulator, a driver and the window, with hooks that record what the window asked for.
struct Bench {
    explicit Bench(int type, double stepsPerMM = 20.0, quint16 handlingSpeed = 10)
        : sim(type)
        , form(motor)
    {
        qputenv("VG_COM_5", sim.slavePath().toLocal8Bit());
        form.setHooks({
            .preparePlanEditor = [this] { ++prepared; },
            .directionTexts = [] { return QStringList{QStringLiteral("nach oben"), QStringLiteral("nach unten")}; },
            .connection = [=] { return MotorConnection{.stepsPerMM = stepsPerMM, .com = Com, .motorTyp = type,
                                                       .handlingSpeed = handlingSpeed}; },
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
    TFormMotor form;
    int prepared = 0;
};

} // namespace

class TestFormMotor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_appDir.isValid());
        globals::AppDir = m_appDir.path();
        globals::DictText[263] = QStringLiteral("Motor port cannot be opened");
    }
    void init()
    {
        QFile::remove(m_appDir.filePath("Motor.ini"));
        MotorSettings = MotorIniValues();
        globals::ComError = globals::FlagFalse;
    }

    void showResetsToNotConnected()
    {
        Bench b(1);
        globals::DictText[329] = QStringLiteral("Motor fahren (Test)");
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
        globals::DictText[329].clear();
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
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().text, globals::DictText[263]);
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
        QCOMPARE(dialogs.shown.last().text, globals::DictText[263]);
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
        QTest::newRow("not a number") << -1 << UserDialogs::Kind::Error << "'-' is not a valid integer value";
    }
    void externalSwitches()
    {
        QFETCH(int, digit);
        QFETCH(UserDialogs::Kind, kind);
        QFETCH(QString, text);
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
