// Opening the channels for a run (InitCom, InitCom2): an instrument channel on a pty with
// the record's settings; an amplifier channel configured in order (frequency, channel,
// norm, thresholds, unit) on a recording amplifier and through the real library on the
// amplifier simulator; the COM collision with the motor port; ports that fail to open.
#include "amplifierbinding.h"
#include "amplifiersimulator.h"
#include "channelcommands.h"
#include "devicesetup.h"
#include "devsetupfixture.h"
#include "fakeamplifier.h"
#include "formtaster5.h"
#include "globals.h"
#include "globalsfixture.h"
#include "heidenhain6.h"
#include "instrumentsimulator.h"
#include "motorini.h"
#include "serialline.h"
#include "settableglobals.h"

#include <QTest>

#include <algorithm>

namespace {

// Three distinct port numbers. SetupComA is used for instrument channel A, SetupComB for channel
// B, and AmpCom for the amplifier on channel A.
constexpr int SetupComA = 31;
constexpr int SetupComB = 32;
constexpr int AmpCom = 33;

// Set-up record for device 22 on SetupComA. Baud code 2 shows up as 19200 on the simulator in
// instrumentChannel.
QVariantMap instrumentSetUp()
{
    return {{"CodeGeraet", 22}, {"CodeCOM", SetupComA}, {"CodeBaud", 2}, {"MaxKraft", 500.0},
            {"SensorKalibrierwert1", 250.0}, {"SensorKanal1", 3}, {"Reserve", QString(30, u'0')}};
}

// Amplifier 37 on channel A and 77 on channel B. The calibration value 250 and sensor channel 3 of
// A come back as HPXDispSetNorm(…,250) and HPXsetChannel(…,3); B's sensor channel 1 comes back as
// HPXsetChannel(…,1).
QVariantMap amplifierSetUp()
{
    return {{"CodeGeraet", 37}, {"CodeCOM", AmpCom}, {"CodeBaud", 1}, {"MaxKraft", 500.0},
            {"SensorKalibrierwert1", 250.0}, {"SensorKanal1", 3}, {"CodeGeraet2", 77}, {"CodeCOM2", SetupComB},
            {"SensorKalibrierwert2", 50.0}, {"SensorKanal2", 1}, {"Reserve", QString(30, u'0')}};
}

// Plan record. A null frequencyCode stands for a plan without frequency, and YaxScaleCode picks
// the unit code through unitCodeFor.
QVariantMap plan(const QVariant &frequencyCode, int yScale)
{
    return {{"Bezeichnung", "Plan"}, {"MaxU", 200.0}, {"MaxL", 100.0}, {"MidU", 40.0}, {"MidL", 10.0},
            {"YaxScaleCode", yScale}, {"Sensor1FreqCode", frequencyCode}};
}

// True when `sequences` occur in `bytes` in this order.
bool containsInOrder(const std::vector<uint8_t> &bytes, const std::vector<std::vector<uint8_t>> &sequences)
{
    // Each search starts right after the previous match, so the sequences must occur in order and
    // may not overlap. Example: in {1,2,3,2} the sequences {2},{2} match at index 1, then at index
    // 3.
    auto from = bytes.begin();
    for (const auto &sequence : sequences) {
        from = std::search(from, bytes.end(), sequence.begin(), sequence.end());
        // A sequence that is not found, or a search that starts at the end, makes the whole order
        // fail.
        if (from == bytes.end())
            return false;
        from += std::ptrdiff_t(sequence.size());
    }
    return true;
}

} // namespace

// initTest and cleanupTest reset the global and member state that the test functions change.
class TestDeviceSetup : public GlobalsFixture
{
    Q_OBJECT

protected:
    void initTest() override
    {
        // Cleared so that a setting from one test does not carry into the next.
        qunsetenv("VG_COM_PATTERN");
        m_cancelled = 0;
        m_amp.log.clear();
        // By default the fake activates successfully; failedActivationShowsOneMessage sets -1.
        m_amp.activateResult = 0;
        // Motor not connected by default. noCollisionWithoutTheMotorOption relies on this, and
        // comCollision sets the flag.
        settable::MotorConnected = globals::FlagFalse;
        globals::ComError = 0;
    }

    void cleanupTest() override
    {
        // Objects are destroyed in the reverse of the order build creates them, DeviceSetup first,
        // since it is built from the others.
        m_setup.reset();
        m_commands.reset();
        m_form.reset();
        m_fixture.reset();
        settable::MotorConnected = globals::FlagFalse;
    }

private slots:
    void unitMap_data()
    {
        QTest::addColumn<int>("yScale");
        QTest::addColumn<int>("unit");
        // Pairs of Y scale and expected unit code. Scales outside the mapped ones (0, 1, 10, 99)
        // all give 7.
        const int rows[][2] = {{2, 18}, {3, 1}, {4, 2}, {5, 4}, {6, 9}, {7, 12}, {8, 17}, {9, 3},
                               {0, 7}, {1, 7}, {10, 7}, {99, 7}};
        for (const auto &row : rows)
            QTest::addRow("Y unit %d sends %d", row[0], row[1]) << row[0] << row[1];
    }
    void unitMap()
    {
        QFETCH(int, yScale);
        QFETCH(int, unit);
        QCOMPARE(DeviceSetup::unitCodeFor(yScale), unit);
    }

    void amplifierSetUpOrder_data()
    {
        QTest::addColumn<QVariant>("frequencyCode");
        QTest::addColumn<int>("yScale");
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QString>("unit");
        // With no plan frequency and Y scale 10, channel A gets 390.6 and unit 7.
        QTest::newRow("plan without frequency: 390.6 Hz") << QVariant() << 10 << "390.6" << "7";
        QTest::newRow("plan frequency, Y unit 2") << QVariant(1) << 2 << "1000" << "18";
    }
    void amplifierSetUpOrder()
    {
        QFETCH(QVariant, frequencyCode);
        QFETCH(int, yScale);
        QFETCH(QString, frequency);
        QFETCH(QString, unit);
        build(amplifierSetUp(), plan(frequencyCode, yScale));
        QCOMPARE(m_setup->InitCom(), DeviceSetup::Result::Opened);
        const QString com = QString::number(AmpCom);
        // calls() must match this list exactly and in this order. The list has no wait entries,
        // while the log read below contains them.
        QCOMPARE(m_amp.calls(), (QStringList{
            "HPXactivate(" + com + ",1000)",
            "HPXsetFreq(" + com + "," + frequency + ")", "HPXsetCal(" + com + ")", "HPXsetModeMax(" + com + ",0)",
            "HPXclearMaxValue(" + com + ")", "HPXsetZero(" + com + ")", "HPXclearBuffer(" + com + ")",
            "HPXsetChannel(" + com + ",3)", "HPXDispSetNorm(" + com + ",250)",
            "HPXsetThreshold(" + com + ",0.8,0.4)", "HPXswitch(" + com + ",1)",
            "HPXDispSetUnit(" + com + "," + unit + ")"}));
        // The unit goes out 500 ms after the thresholds.
        const int unitAt = int(m_amp.log.indexOf("HPXDispSetUnit(" + com + "," + unit + ")"));
        // The two log entries just before the unit are wait(10), then wait(500).
        QCOMPARE(m_amp.log.mid(unitAt - 2, 2), (QStringList{"wait(10)", "wait(500)"}));
        // Besides sending the calls, InitCom must record the device code and port of channel A and
        // leave ComError at 0 with no box shown.
        QCOMPARE(DeviceSetup::deviceCodeA(*m_fixture->dm->TabSetUp), 37);
        QCOMPARE(int(globals::ComPortA), AmpCom);
        QCOMPARE(globals::ComError, 0);
        QVERIFY(m_fixture->dialogs.shown.isEmpty());
    }

    // Channel B activates with HPXactivateExtended. It gets 390.6 although the plan's frequency
    // code is 1, and no norm or unit is sent.
    void amplifierOnChannelB()
    {
        build(amplifierSetUp(), plan(1, 2));
        QCOMPARE(m_setup->InitCom2(true), DeviceSetup::Result::Opened);
        const QString com = QString::number(SetupComB);
        QCOMPARE(m_amp.calls(), (QStringList{
            "HPXactivateExtended(" + com + ",16,200,1,115200)",
            "HPXsetFreq(" + com + ",390.6)", "HPXsetCal(" + com + ")", "HPXsetModeMax(" + com + ",0)",
            "HPXclearMaxValue(" + com + ")", "HPXsetZero(" + com + ")", "HPXclearBuffer(" + com + ")",
            "HPXsetChannel(" + com + ",1)", "HPXsetThreshold(" + com + ",0.8,0.2)", "HPXswitch(" + com + ",1)"}));
        QCOMPARE(int(globals::DeviceCodeB), 77);
        QCOMPARE(int(globals::ComPortB), SetupComB);
    }

    void channelBOnlyWithTheSecondPort()
    {
        build(amplifierSetUp(), plan(1, 2));
        // With the second port not in use, channel B is skipped and nothing reaches the amplifier.
        QCOMPARE(m_setup->InitCom2(false), DeviceSetup::Result::Skipped);
        QVERIFY(m_amp.log.isEmpty());
    }

    void instrumentChannel()
    {
        InstrumentSimulator sim;
        // Exposes the simulator's pty under port SetupComA, so opening channel A reaches it.
        sim.exportAsCom(SetupComA);
        build(instrumentSetUp(), plan(QVariant(), 1));
        QCOMPARE(m_setup->InitCom(), DeviceSetup::Result::Opened);
        QVERIFY(m_form->ApdComPort1->isOpen());
        QCOMPARE(m_form->ApdComPort1->devicePath(), sim.slavePath());
        QCOMPARE(sim.baud(), 19200);
        QCOMPARE(m_form->Port1.DeviceCode, 22);
        // After a successful open, Port1 holds device 22 and is listening.
        QVERIFY(m_form->Port1.Listening);
        QCOMPARE(DeviceSetup::deviceCodeA(*m_fixture->dm->TabSetUp), 22);
        QCOMPARE(int(globals::ComPortA), SetupComA);
        QCOMPARE(globals::ComError, 0);
        QVERIFY(m_amp.log.isEmpty());
    }

    void comCollision_data()
    {
        QTest::addColumn<int>("channel");
        QTest::newRow("channel A on the motor port") << 1;
        QTest::newRow("channel B on the motor port") << 2;
    }
    // Both channels are set on SetupComA. The motor ini names the same port and the motor counts
    // as connected, so either channel must refuse: one box, one cancel, and no port left open.
    void comCollision()
    {
        QFETCH(int, channel);
        InstrumentSimulator sim;
        sim.exportAsCom(SetupComA);
        QVariantMap setUp = instrumentSetUp();
        setUp.insert("CodeGeraet2", 22);
        setUp.insert("CodeCOM2", SetupComA);
        build(setUp, plan(QVariant(), 1));
        MotorIniValues motor;
        motor.IniComPort = SetupComA;
        QVERIFY(MotorIni::write(MotorIni::path(), motor));
        settable::MotorConnected = globals::FlagTrue;
        const auto result = channel == 1 ? m_setup->InitCom() : m_setup->InitCom2(true);
        QCOMPARE(result, DeviceSetup::Result::Collision);
        QCOMPARE(m_fixture->dialogs.shown.size(), 1);
        QCOMPARE(m_fixture->dialogs.shown.first().text, QStringLiteral("text 252text 252"));
        QCOMPARE(m_cancelled, 1);
        QVERIFY(!m_form->ApdComPort1->isOpen());
        QVERIFY(!m_form->ApdComPort2->isOpen());
    }

    // The motor ini names the same port, but MotorConnected stays false from initTest, so channel
    // A opens.
    void noCollisionWithoutTheMotorOption()
    {
        InstrumentSimulator sim;
        sim.exportAsCom(SetupComA);
        build(instrumentSetUp(), plan(QVariant(), 1));
        MotorIniValues motor;
        motor.IniComPort = SetupComA;
        QVERIFY(MotorIni::write(MotorIni::path(), motor));
        QCOMPARE(m_setup->InitCom(), DeviceSetup::Result::Opened);
    }

    // Ports 97 and 98 have no simulator behind them, so opening fails. Channel A shows one message
    // and does not cancel; channel B shows nothing but cancels once.
    void portThatFailsToOpen_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("cancelled");
        QTest::newRow("channel A: A: and text 253") << 1 << QStringList{"A: text 253"} << 0;
        QTest::newRow("channel B: only the cancel") << 2 << QStringList{} << 1;
    }
    void portThatFailsToOpen()
    {
        QFETCH(int, channel);
        QFETCH(QStringList, messages);
        QFETCH(int, cancelled);
        QVariantMap setUp = instrumentSetUp();
        setUp.insert("CodeCOM", 97);
        setUp.insert("CodeGeraet2", 22);
        setUp.insert("CodeCOM2", 98);
        build(setUp, plan(QVariant(), 1));
        const auto result = channel == 1 ? m_setup->InitCom() : m_setup->InitCom2(true);
        QCOMPARE(result, DeviceSetup::Result::Failed);
        QCOMPARE(globals::ComError, -1);
        QStringList shown;
        for (const auto &s : m_fixture->dialogs.shown)
            shown.append(s.text);
        QCOMPARE(shown, messages);
        QCOMPARE(m_cancelled, cancelled);
        if (channel == 2)
            QVERIFY(m_form->Heidenhain2->CancelJob());
    }

    // Codes the channel reads but cannot set up: said plainly, never a silent "ok".
    void deviceWithoutLineSettings_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("langNo");
        QTest::addColumn<QString>("says");
        QTest::addColumn<int>("cancelled");
        QTest::newRow("A, German") << 1 << 900 << int(globals::LangGerman)
                                   << "A: Für das Gerät 900 gibt es keine Schnittstelleneinstellungen" << 0;
        QTest::newRow("A, English") << 1 << 5600 << int(globals::LangEnglish)
                                    << "A: The device 5600 has no line settings" << 0;
        QTest::newRow("B, English") << 2 << 8000 << int(globals::LangEnglish)
                                    << "B: The device 8000 has no line settings" << 1;
    }
    void deviceWithoutLineSettings()
    {
        QFETCH(int, channel);
        QFETCH(int, code);
        QFETCH(int, langNo);
        QFETCH(QString, says);
        QFETCH(int, cancelled);
        QVariantMap setUp = instrumentSetUp();
        setUp.insert(channel == 1 ? "CodeGeraet" : "CodeGeraet2", code);
        // Gives channel B a port so the channel-2 row reaches its device check.
        setUp.insert("CodeCOM2", SetupComB);
        build(setUp, plan(QVariant(), 1));
        globals::LangNo = langNo;
        const auto result = channel == 1 ? m_setup->InitCom() : m_setup->InitCom2(true);
        // LangNo is restored before the checks, because a failing QCOMPARE returns early and would
        // otherwise leave the language set.
        globals::LangNo = 0;
        QCOMPARE(result, DeviceSetup::Result::Failed);
        QCOMPARE(globals::ComError, -1);
        QCOMPARE(m_fixture->dialogs.shown.size(), 1);
        QVERIFY2(m_fixture->dialogs.shown.first().text.startsWith(says), qPrintable(m_fixture->dialogs.shown.first().text));
        QCOMPARE(m_cancelled, cancelled);
    }

    void lacksLineSettings_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("lacks");
        QTest::newRow("A 22 has its settings") << 1 << 22 << false;
        QTest::newRow("A amplifier has its settings") << 1 << 37 << false;
        QTest::newRow("A 900 reads without settings") << 1 << 900 << true;
        QTest::newRow("B 8000 reads without settings") << 2 << 8000 << true;
        // A code that reads nothing does not count as lacking line settings.
        QTest::newRow("A unknown code reads nothing") << 1 << 12345 << false;
    }
    void lacksLineSettings()
    {
        QFETCH(int, channel);
        QFETCH(int, code);
        QFETCH(bool, lacks);
        QCOMPARE(TFormTaster5::lacksLineSettings(channel, code), lacks);
    }

    void failedActivationShowsOneMessage()
    {
        build(amplifierSetUp(), plan(QVariant(), 1));
        // An activation result of -1 makes InitCom fail.
        m_amp.activateResult = -1;
        QCOMPARE(m_setup->InitCom(), DeviceSetup::Result::Failed);
        QCOMPARE(globals::ComError, -1);
        // Told once the exchange is over, not inside it.
        QVERIFY(m_fixture->dialogs.shown.isEmpty());
        QTRY_COMPARE(m_fixture->dialogs.shown.size(), 1);
        QVERIFY(m_fixture->dialogs.shown.first().text.contains("Initialisierung des HPX fehlgeschlagen"));
        // Nothing is configured on an amplifier that did not activate.
        QVERIFY(!m_amp.calls().join(' ').contains("HPXsetFreq"));
    }

    // Same set-up as the fake test, but through the library loaded from VG_QJHPX. The bytes the
    // simulator receives are then checked.
    void amplifierThroughTheLibrary()
    {
        AmplifierSimulator sim;
        sim.setStream(AmplifierSimulator::FrameKind::Comma24, 200);
        // Points the port variable for AmpCom at the simulator's pty.
        qputenv(qPrintable(QStringLiteral("VG_COM_%1").arg(AmpCom)), QByteArray::fromStdString(sim.slavePath()));
        AmplifierBinding library;
        QVERIFY2(library.load(QStringLiteral(VG_QJHPX)), qPrintable(library.errorString()));
        QCOMPARE(library.missing(), QStringList());
        // Passing the library makes build use it in place of the fake, without the fake's waiter.
        build(amplifierSetUp(), plan(QVariant(), 2), &library);
        QCOMPARE(m_setup->InitCom(), DeviceSetup::Result::Opened);
        QCOMPARE(globals::ComError, 0);
        // Frequency 390.6 Hz (divider 50), calibration, input channel 3, threshold switch
        // on, display unit 18, in this order.
        QVERIFY(containsInOrder(sim.received(), {{18, 0, 50}, {11}, {34, 3}, {29, 1}, {15, 18}}));
        // Releases the port and removes the variable so that later tests do not see them.
        library.HPXrelease(AmpCom);
        qunsetenv(qPrintable(QStringLiteral("VG_COM_%1").arg(AmpCom)));
    }

private:
    // Builds the fixture, the form, the channel commands and DeviceSetup. With the fake, every
    // wait goes through m_amp.waiter(), so waits appear in m_amp.log.
    void build(const QVariantMap &setUp, const QVariantMap &planFields, Amplifier *amplifier = nullptr)
    {
        m_fixture = std::make_unique<DevSetupFixture>(setUp, planFields);
        // With no amplifier given, the fake is used as the Amplifier.
        Amplifier &amp = amplifier ? *amplifier : static_cast<Amplifier &>(m_amp);
        m_form = std::make_unique<TFormTaster5>();
        m_form->setAmplifier(&amp);
        m_commands = std::make_unique<ChannelCommands>(*m_form, amp, amplifier ? ChannelCommands::Wait() : m_amp.waiter());
        m_setup = std::make_unique<DeviceSetup>(DeviceSetup::Parts{
            .channels = *m_form, .commands = *m_commands, .drive = nullptr,
            .setUp = *m_fixture->dm->TabSetUp, .plan = *m_fixture->dm->TabMessArt,
            .motorCom = [] { return MotorIni::read(MotorIni::path()).IniComPort; },
            .wait = amplifier ? std::function<void(int)>() : m_amp.waiter()});
        // Counts each request to cancel the ports; comCollision and the failure tests check the
        // count.
        m_setup->setCancelComs([this] { ++m_cancelled; });
    }

    // Fake amplifier that logs every call; initTest clears it before each test.
    FakeAmplifier m_amp;
    std::unique_ptr<DevSetupFixture> m_fixture;
    std::unique_ptr<TFormTaster5> m_form;
    std::unique_ptr<ChannelCommands> m_commands;
    std::unique_ptr<DeviceSetup> m_setup;
    int m_cancelled = 0;
};

QTEST_MAIN(TestDeviceSetup)
#include "tst_devicesetup.moc"
