// The device set-up window: the connection test showing live values of a simulated
// instrument and its value loop ending on the close button, the title-bar close, hiding,
// an overload and quitting, started once however often Test is clicked; the Reserve positions
// it loads and writes; the MaxKraft check; the port list; the speed measurement.
#include "channelcommands.h"
#include "devsetupfixture.h"
#include "fakeamplifier.h"
#include "formcomdev.h"
#include "formreadings.h"
#include "formtaster5.h"
#include "globalsfixture.h"
#include "heidenhain6.h"
#include "instrumentsimulator.h"
#include "overloadcheck.h"
#include "rotarydrive.h"
#include "rotarydrivesimulator.h"
#include "serialline.h"
#include "settableglobals.h"
#include "speedcheck.h"
#include "waitloop.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Port 41 is also mapped to a device path through the VG_COM_41 variable in the tests that need
// it.
constexpr int ComA = 41;

// A set-up row for device 24 on ComA, with MaxKraft 500 unless given. Passing an empty QVariant
// leaves MaxKraft empty, which blocks the test. Korrekturfaktor starts at 0.0, which closing the
// window changes to 1.0.
QVariantMap setUpWith(const QString &reserve, const QVariant &maxForce = 500.0)
{
    return {{"CodeGeraet", 24}, {"CodeCOM", ComA}, {"CodeBaud", 1}, {"MaxKraft", maxForce},
            {"SensorKalibrierwert1", 250.0}, {"SensorKanal1", 3}, {"Reserve", reserve}, {"Korrekturfaktor", 0.0}};
}

const QVariantMap planFields = {{"Bezeichnung", "Plan"}, {"MaxU", 200.0}, {"MaxL", 100.0}, {"YaxScaleCode", 1}};

} // namespace

class TestFormComDev : public GlobalsFixture
{
    Q_OBJECT

protected:
    // Clears the motor and angle flags before each test, so that a test setting angle mode does
    // not change the jog distance or speed units of the next.
    void initTest() override
    {
        settable::MotorConnected = globals::FlagFalse;
        settable::AngleMode = globals::FlagFalse;
    }

    void cleanupTest() override
    {
        // The window goes first, then the drive, the readings and the commands, the reverse of
        // build, because each was built on references to those made before it.
        m_window.reset();
        m_drive.reset();
        m_readings.reset();
        m_commands.reset();
        m_channels.reset();
        m_fixture.reset();
    }

private slots:
    void liveValuesUntilClose()
    {
        InstrumentSimulator sim;
        sim.exportAsCom(ComA);
        sim.startStreaming("12.345\r", 40);
        build(setUpWith(QString(30, u'0')));
        m_window->show();
        // The button returns before any reading is taken, so the checks below run while the loop
        // is live.
        button("ToolButton1")->click();
        // The loop runs from a timer: the click has returned and the window shows values.
        QVERIFY(m_window->valueLoopRunning());
        QVERIFY(!button("ToolButton1")->isEnabled());
        // ValK6 counts loop passes; waiting for more than one ensures a full value has been shown.
        QTRY_VERIFY_WITH_TIMEOUT(label("ValK6")->text().trimmed().toInt() > 1, 10000);
        // The streamed "12.345" is shown right-aligned to ten characters with four decimals.
        QCOMPARE(label("ValK1")->text(), QStringLiteral("   12.3450"));
        const QString status = label("StatusLine")->text();
        QVERIFY2(status.startsWith(QStringLiteral("Verbunden: A: ")) && status.contains(sim.slavePath()), qPrintable(status));
        // The close button stops the loop through its stop request (valueLoopStop), cancels the
        // job, closes the port, hides the window and enables Test again, all before click()
        // returns and without a dialog.
        button("ToolButton4")->click();
        QVERIFY(!m_window->valueLoopRunning());
        QVERIFY(m_window->valueLoopStop());
        QVERIFY(m_channels->Heidenhain1->CancelJob());
        QVERIFY(!m_channels->ApdComPort1->isOpen());
        QVERIFY(!m_window->isVisible());
        QVERIFY(button("ToolButton1")->isEnabled());
        QVERIFY(m_fixture->dialogs.shown.isEmpty());
    }

    // The rotary drive would go on turning after the window stops its channel: closing
    // halts it, and nothing but the halt follows on the wire.
    void closingHaltsTheRotaryDrive()
    {
        RotaryDriveSimulator drive;
        // Maps COM 41 to the drive simulator's terminal, and device 21 selects the rotary drive.
        qputenv("VG_COM_41", drive.pty().slavePath().toLocal8Bit());
        QVariantMap setUp = setUpWith(QString(30, u'0'));
        setUp.insert(QStringLiteral("CodeGeraet"), 21);
        build(setUp);
        m_window->show();
        // The drive sends no values: the first reading waits, and the close comes inside it,
        // once the set-up has asked for the counts per revolution ("s") and tared ("z").
        QByteArray beforeClose;
        // Fires on the first received block containing 'z' while nothing has been captured yet.
        // 300 ms later it captures the traffic so far, clears the log and clicks close, so the log
        // then holds only what the close sends.
        connect(&drive.pty(), &PtyDevice::bytesReceived, m_window.get(), [&](const QByteArray &block) {
            if (!block.contains('z') || !beforeClose.isEmpty())
                return;
            QTimer::singleShot(300, m_window.get(), [&] {
                beforeClose = drive.received();
                drive.pty().clearLog();
                button("ToolButton4")->click();
            });
        });
        button("ToolButton1")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!beforeClose.isEmpty() && !m_window->valueLoopRunning(), 10000);
        QVERIFY2(beforeClose.contains('s'), beforeClose.constData());
        QVERIFY(!m_channels->ApdComPort1->isOpen());
        QTest::qWait(100);   // anything sent after the close would arrive meanwhile
        // After the close, the drive receives a single space and nothing else.
        QCOMPARE(drive.received(), QByteArray(" "));
    }

    void overloadEndsTheLoop_data()
    {
        QTest::addColumn<QByteArray>("reading");
        // 99999.000 already counts as an overload, so the limit check includes its bound; the
        // negative row shows that the amount of the force is compared.
        QTest::newRow("positive force at the limit") << QByteArray("99999.000\r");
        QTest::newRow("negative force beyond the limit") << QByteArray("-123456.7\r");
    }
    void overloadEndsTheLoop()
    {
        QFETCH(QByteArray, reading);
        InstrumentSimulator sim;
        sim.exportAsCom(ComA);
        sim.startStreaming(reading, 40);
        build(setUpWith(QString(30, u'0')));
        m_window->show();
        button("ToolButton1")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->valueLoopRunning(), 10000);
        QVERIFY(m_channels->Heidenhain1->CancelJob());
        // Unlike the close button, an overload ends the loop without the stop request. The one
        // dialog shows text 46, and the overload limit is raised to DefaultLimit × RaiseFactor.
        QVERIFY(!m_window->valueLoopStop());
        QCOMPARE(m_fixture->dialogs.shown.size(), 1);
        QCOMPARE(m_fixture->dialogs.shown.first().text, QStringLiteral("text 46"));
        QVERIFY(m_overload.hit());
        QCOMPARE(m_overload.limit(), OverloadCheck::DefaultLimit * OverloadCheck::RaiseFactor);
        QVERIFY(button("ToolButton1")->isEnabled());
    }

    // The title-bar close and hiding the window end the loop, also while a reading waits
    // for a silent device; no reading follows.
    void closingOrHidingEndsTheLoop_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::addColumn<bool>("silent");
        QTest::newRow("title-bar close") << false << false;
        QTest::newRow("title-bar close during a reading") << false << true;
        QTest::newRow("hidden") << true << false;
    }
    void closingOrHidingEndsTheLoop()
    {
        QFETCH(bool, hide);
        QFETCH(bool, silent);
        InstrumentSimulator sim;
        sim.exportAsCom(ComA);
        // In the silent case, no line is ever streamed, so the first reading blocks until the
        // close or hide arrives.
        if (!silent)
            sim.startStreaming("12.345\r", 40);
        build(setUpWith(QString(30, u'0')));
        m_window->show();
        const auto endIt = [this, hide] {
            if (hide)
                m_window->hide();
            else
                m_window->close();
        };
        button("ToolButton1")->click();
        if (silent) {
            // The reading waits for a line that never comes: the close is handled inside it.
            connect(m_channels.get(), &TFormTaster5::busyChanged, m_window.get(), [&](bool busy) {
                if (busy)
                    QTimer::singleShot(100, m_window.get(), endIt);
            });
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(label("ValK6")->text().trimmed().toInt() > 1, 10000);
            endIt();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->valueLoopRunning(), 10000);
        QTRY_VERIFY(!m_channels->isBusy());
        const QString passes = label("ValK6")->text();
        QTest::qWait(200);   // ten loop periods
        // The pass count must stay unchanged, showing that no reading ran after the loop ended.
        QCOMPARE(label("ValK6")->text(), passes);
        QVERIFY(button("ToolButton1")->isEnabled());
    }

    void testTwiceStartsOneLoop()
    {
        InstrumentSimulator sim;
        sim.exportAsCom(ComA);
        sim.startStreaming("12.345\r", 40);
        build(setUpWith(QString(30, u'0')));
        m_window->show();
        // valueLoopRunningChanged fires on start and on stop, so one loop gives one signal while
        // it runs and two after the close.
        QSignalSpy loops(m_window.get(), &TFormComDev::valueLoopRunningChanged);
        m_window->Button1Click();
        QTRY_VERIFY_WITH_TIMEOUT(label("ValK6")->text().trimmed().toInt() > 0, 10000);
        // The second click comes while the loop runs and must neither start a second loop nor
        // reopen the port.
        m_window->Button1Click();
        QTRY_VERIFY_WITH_TIMEOUT(label("ValK6")->text().trimmed().toInt() > 3, 10000);
        QCOMPARE(loops.size(), 1);
        QVERIFY(m_channels->ApdComPort1->isOpen());
        button("ToolButton4")->click();
        QCOMPARE(loops.size(), 2);
    }

    void emptyMaxForceBlocksTheTest()
    {
        // An empty MaxKraft stops the test before the port is opened, with the single dialog text
        // 250.
        build(setUpWith(QString(30, u'0'), QVariant()));
        m_window->show();
        button("ToolButton1")->click();
        QCOMPARE(m_fixture->dialogs.shown.size(), 1);
        QCOMPARE(m_fixture->dialogs.shown.first().text, QStringLiteral("text 250"));
        QVERIFY(!m_channels->ApdComPort1->isOpen());
        QVERIFY(button("ToolButton1")->isEnabled());
    }

    // A device that does not answer keeps the test waiting for its time-outs: meanwhile the
    // wait cursor and the status line say which device on which port is tried; the failure
    // ends in the status line naming both, with the normal cursor back.
    void connectionTestShowsWhatItTries()
    {
        // Maps COM 41 to a fixed device path so that it appears in the expected status text.
        qputenv("VG_COM_41", "/dev/vg-test-port");
        QVariantMap setUp = setUpWith(QString(30, u'0'));
        setUp.insert("CodeGeraet", 37);
        build(setUp);
        m_window->show();
        const QString channel = QStringLiteral("A: HPX an COM 41 (/dev/vg-test-port)");
        QStringList seen;
        // Makes every activation fail. The hook records the cursor shape (−1 when there is no
        // override cursor) and the status line at each attempt, while the test is still waiting.
        m_amp.activateResult = -1;
        m_amp.duringActivate = [&] {
            const QCursor *cursor = QGuiApplication::overrideCursor();
            seen.append(QStringLiteral("%1 %2").arg(cursor ? int(cursor->shape()) : -1).arg(label("StatusLine")->text()));
        };
        button("ToolButton1")->click();
        // The whole exchange, including the retry, has run inside the click, so the mapping can be
        // removed at once.
        qunsetenv("VG_COM_41");
        QCOMPARE(seen.size(), 2);   // the activation and its one retry
        for (const QString &during : seen) {
            QVERIFY2(during.startsWith(QString::number(int(Qt::WaitCursor)) + QStringLiteral(" Verbindung wird geprüft")),
                     qPrintable(during));
            QVERIFY2(during.contains(channel), qPrintable(during));
        }
        const QString after = label("StatusLine")->text();
        QVERIFY2(after.startsWith(QStringLiteral("Keine Verbindung: ") + channel), qPrintable(after));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // The amplifier's own message, shown once after the exchange.
        QTRY_COMPARE(m_fixture->dialogs.shown.size(), 1);
        QVERIFY(button("ToolButton1")->isEnabled());
    }

    // The test button on a device the channel cannot set up says so instead of a silent ok.
    void deviceWithoutLineSettingsIsTold()
    {
        QVariantMap setUp = setUpWith(QString(30, u'0'));
        // Device 900 has no line settings, so the click ends in a dialog naming it and the port
        // stays closed.
        setUp.insert("CodeGeraet", 900);
        build(setUp);
        m_window->show();
        button("ToolButton1")->click();
        QCOMPARE(m_fixture->dialogs.shown.size(), 1);
        QVERIFY2(m_fixture->dialogs.shown.first().text.contains("Gerät 900 gibt es keine Schnittstelleneinstellungen"),
                 qPrintable(m_fixture->dialogs.shown.first().text));
        QVERIFY(!m_channels->ApdComPort1->isOpen());
        QVERIFY(button("ToolButton1")->isEnabled());
    }

    void prepareLoadsTheOptions_data()
    {
        QTest::addColumn<QString>("reserve");
        QTest::addColumn<bool>("motor");
        QTest::addColumn<bool>("useCom2");
        QTest::addColumn<bool>("motorPos");
        QTest::addColumn<bool>("angle");
        // Reserve positions 3, 9, 11 and 10 (counting from 1) hold the motor, the second port, the
        // motor position and angle mode. Any non-zero digit counts as set, a letter counts as 0,
        // and a position past the end of a short string counts as 0.
        QTest::newRow("all zero: unchecked, mm") << QString(30, u'0') << false << false << false << false;
        QTest::newRow("all set, angle") << QStringLiteral("001000001110000000000000000000") << true << true << true << true;
        QTest::newRow("non-zero digits count as set") << QStringLiteral("002000003050000000000000000000") << true << true << true << false;
        QTest::newRow("short string reads missing positions as 0") << QStringLiteral("001") << true << false << false << false;
        QTest::newRow("letters read as 0") << QStringLiteral("00x00000x1x0") << false << false << false << true;
    }
    void prepareLoadsTheOptions()
    {
        QFETCH(QString, reserve);
        QFETCH(bool, motor);
        QFETCH(bool, useCom2);
        QFETCH(bool, motorPos);
        QFETCH(bool, angle);
        build(setUpWith(reserve));
        m_window->Prepare();
        QCOMPARE(box("MotorYN")->isChecked(), motor);
        QCOMPARE(box("UseCom2")->isChecked(), useCom2);
        QCOMPARE(box("useMotorPos")->isChecked(), motorPos);
        QCOMPARE(m_window->findChild<QRadioButton *>("LMDRadioGroup11")->isChecked(), angle);
        QCOMPARE(globals::isSet(globals::AngleMode), angle);
        // Angle mode gives a jog distance of 360.0; millimetres give 10.0.
        QCOMPARE(m_window->jogDistance(), angle ? 360.0 : 10.0);
    }

    void checkBoxesWriteTheirPositions_data()
    {
        QTest::addColumn<QString>("reserve");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("stored");
        // Clicking a box flips only its own position and writes the string back. For example,
        // MotorYN on "110100…9" turns position 3 to 1 and keeps every other character, including
        // the last 9.
        QTest::newRow("motor on keeps 1, 2, 4..30")
            << QStringLiteral("110100001010110000000000000009") << "MotorYN" << QStringLiteral("111100001010110000000000000009");
        QTest::newRow("second port off")
            << QStringLiteral("000000001000000000000000000000") << "UseCom2" << QStringLiteral("000000000000000000000000000000");
        QTest::newRow("motor position on")
            << QString(30, u'0') << "useMotorPos" << QStringLiteral("000000000010000000000000000000");
        // The one-character string "1" is padded with zeros to 30 before position 3 is written.
        QTest::newRow("a short string is padded to 30")
            << QStringLiteral("1") << "MotorYN" << QStringLiteral("101000000000000000000000000000");
    }
    void checkBoxesWriteTheirPositions()
    {
        QFETCH(QString, reserve);
        QFETCH(QString, box);
        QFETCH(QString, stored);
        build(setUpWith(reserve));
        m_window->Prepare();
        this->box(box)->click();
        QCOMPARE(m_fixture->stored("Reserve").toString(), stored);
    }

    void mmAngleWritesPosition10WithoutPosting()
    {
        build(setUpWith(QString(30, u'0')));
        m_window->Prepare();
        m_window->findChild<QRadioButton *>("LMDRadioGroup11")->click();
        QVERIFY(globals::isSet(globals::AngleMode));
        QCOMPARE(m_window->jogDistance(), 360.0);
        // The angle choice sets position 10 in the table's edited row, while the stored Reserve
        // stays all zeros.
        QCOMPARE(m_fixture->dm->TabSetUp->asText("Reserve"), QStringLiteral("000000000100000000000000000000"));
        QCOMPARE(m_fixture->stored("Reserve").toString(), QString(30, u'0'));
    }

    // Channel B's panel is not shown, but the station's second instrument stays in use:
    // showing and closing the window leave position 9 as it was.
    void showingAndClosingKeepTheSecondPort_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("reserve");
        QTest::newRow("known device, second port on") << 24 << QStringLiteral("000000001000000000000000000000");
        QTest::newRow("known device, second port off") << 24 << QString(30, u'0');
        // Position 9 keeps its value through show and close, whether it is on or off and even for
        // a device code that is not in the list.
        QTest::newRow("device not in the list") << 999 << QStringLiteral("000000001000000000000000000000");
    }
    void showingAndClosingKeepTheSecondPort()
    {
        QFETCH(int, device);
        QFETCH(QString, reserve);
        QVariantMap setUp = setUpWith(reserve);
        setUp.insert("CodeGeraet", device);
        build(setUp);
        m_window->Prepare();
        m_window->show();
        QCOMPARE(m_fixture->stored("Reserve").toString(), reserve);
        QVERIFY(m_window->close());
        QCOMPARE(m_fixture->stored("Reserve").toString(), reserve);
    }

    void portListShowsMappedPorts()
    {
        // With no mapping for 41, only the simulator exported as COM3 should be listed.
        qunsetenv("VG_COM_41");
        InstrumentSimulator sim;
        sim.exportAsCom(3);
        build(setUpWith(QString(30, u'0')));
        button("ToolButton29")->click();
        auto *list = m_window->findChild<QListWidget *>("ListBox1");
        QVERIFY(!list->isHidden());
        QVERIFY(!list->findItems("COM3", Qt::MatchExactly).isEmpty());
        QVERIFY(list->findItems("COM41", Qt::MatchExactly).isEmpty());
        qunsetenv("VG_COM_3");
    }

    void correctionFactorRepairedOnClose()
    {
        // Position 12 is set, and the stored correction factor of 0.0 must read 1.0 after the
        // close.
        QVariantMap setUp = setUpWith(QStringLiteral("000000000001000000000000000000"));
        build(setUp);
        m_window->show();
        m_window->close();
        QCOMPARE(m_fixture->stored("Korrekturfaktor").toDouble(), 1.0);
    }

    void speedMeasurement_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<bool>("angle");
        QTest::addColumn<double>("distance");
        QTest::addColumn<QList<double>>("positions");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<QString>("rpm");
        // One position per second of the stopwatch.
        QTest::newRow("motor 10 mm: 1.5 to 6.5 in 2 s")
            << 24 << false << 10.0 << QList<double>{0.5, 1.5, 4.0, 6.5, 9.0} << "2.5" << "";
        QTest::newRow("motor moving backwards counts the amount")
            << 24 << false << 10.0 << QList<double>{-1.5, -4.0, -6.5} << "2.5" << "";
        // In angle mode, positions are divided by the 2 counts per degree: the start is at 80 →
        // 40° (t = 0), and 360 → 180° is only 50%. The stop is at 680 → 340° (t = 2), giving 300°
        // / 2 s = 150.0 and 150 × 60 / 360 = 25.0 rpm.
        QTest::newRow("rotary drive to 90 % in angle mode, counts per degree 2")
            << 21 << true << 360.0 << QList<double>{80.0, 360.0, 680.0} << "150.0" << "25.0";
        // 6.0 is exactly 60% of 10 and does not set the stop mark, so both labels stay empty.
        QTest::newRow("no stop mark before 60 %")
            << 24 << false << 10.0 << QList<double>{1.5, 3.0, 6.0} << "" << "";
    }
    void speedMeasurement()
    {
        QFETCH(int, device);
        QFETCH(bool, angle);
        QFETCH(double, distance);
        QFETCH(QList<double>, positions);
        QFETCH(QString, speed);
        QFETCH(QString, rpm);
        QVariantMap setUp = setUpWith(QString(30, u'0'));
        setUp.insert(QStringLiteral("CodeGeraet"), device);
        build(setUp);
        double now = 0.0;
        // The injected clock lets the loop below advance time by exactly one second per position.
        m_window->setSpeedClock([&now] { return now; });
        settable::CountsPerDegree = 2.0;
        settable::AngleMode = globals::toFlag(angle);
        armSpeed();
        for (double p : positions) {
            m_window->SpeedCheck(p, distance);
            now += 1.0;
        }
        QCOMPARE(label("Label18")->text(), speed);
        QCOMPARE(label("Label20")->text(), rpm);
        if (!speed.isEmpty())
            QCOMPARE(globals::MeasuredSpeed, speed.toDouble());
    }

    void speedMeasurementOnlyWhenArmed()
    {
        build(setUpWith(QString(30, u'0')));
        // With speed checking off, positions that would set both marks take neither and leave the
        // label empty.
        settable::SpeedCheckOn = globals::FlagFalse;
        settable::SpeedStartTaken = globals::FlagFalse;
        m_window->SpeedCheck(1.5, 10);
        m_window->SpeedCheck(6.5, 10);
        QVERIFY(!globals::isSet(globals::SpeedStartTaken));
        QCOMPARE(label("Label18")->text(), QString());
    }

    // Keep this test last: once the program has been asked to quit, every later wait of
    // this test program returns at once.
    void quitEndsTheLoopAndTheProgramExits()
    {
        InstrumentSimulator sim;
        sim.exportAsCom(ComA);
        sim.startStreaming("12.345\r", 40);
        build(setUpWith(QString(30, u'0')));
        m_window->show();
        button("ToolButton1")->click();
        QTRY_VERIFY_WITH_TIMEOUT(label("ValK6")->text().trimmed().toInt() > 1, 10000);
        // A guard ends the event loop with another code should quitting hang.
        QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(2); });
        QTimer::singleShot(100, qApp, &QCoreApplication::quit);
        QCOMPARE(QCoreApplication::exec(), 0);
        // The quit must also have stopped the value loop and left WaitLoop's quit flag set; that
        // flag is why later waits would return at once.
        QVERIFY(!m_window->valueLoopRunning());
        QVERIFY(WaitLoop::quitRequested());
    }

private:
    // Arms a temporary SpeedCheck; speedMeasurement relies on the armed state lasting after the
    // temporary is gone.
    void armSpeed() { ::SpeedCheck().arm(); }

    void build(const QVariantMap &setUp)
    {
        // Builds each part in the order the later ones need: channels with the fake amplifier,
        // commands using its waiter, readings given the commands, then the drive on the channels,
        // and finally the window holding references to all of them.
        m_fixture = std::make_unique<DevSetupFixture>(setUp, planFields);
        m_channels = std::make_unique<TFormTaster5>();
        m_channels->setAmplifier(&m_amp);
        m_commands = std::make_unique<ChannelCommands>(*m_channels, m_amp, m_amp.waiter());
        m_readings = std::make_unique<FormReadings>(*m_channels, m_amp);
        m_readings->setCommands(*m_commands);
        m_drive = std::make_unique<RotaryDrive>(*m_channels);
        m_window = std::make_unique<TFormComDev>(
            TFormComDev::Parts{*m_channels, *m_commands, *m_readings, m_overload, m_drive.get()}, nullptr);
    }
    // These helpers find child widgets by object name and return null if none matches, so a
    // renamed widget crashes the test at its first use.
    QLabel *label(const char *name) { return m_window->findChild<QLabel *>(QString::fromLatin1(name)); }
    QToolButton *button(const char *name) { return m_window->findChild<QToolButton *>(QString::fromLatin1(name)); }
    QCheckBox *box(const QString &name) { return m_window->findChild<QCheckBox *>(name); }

    // The fake amplifier and the overload check live as long as the test object; build and
    // cleanupTest leave them in place across tests.
    FakeAmplifier m_amp;
    OverloadCheck m_overload;
    std::unique_ptr<DevSetupFixture> m_fixture;
    std::unique_ptr<TFormTaster5> m_channels;
    std::unique_ptr<ChannelCommands> m_commands;
    std::unique_ptr<FormReadings> m_readings;
    std::unique_ptr<RotaryDrive> m_drive;
    std::unique_ptr<TFormComDev> m_window;
};

QTEST_MAIN(TestFormComDev)
#include "tst_formcomdev.moc"
