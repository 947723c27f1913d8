// The channel commands: the amplifier wrappers' calls, argument limits and fixed waits on
// a recording amplifier; stop and tare commands as bytes on ptys, chosen by
// the right device code and silent on a cancelled channel; the channel stops.
#include "channelcommands.h"
#include "fakeamplifier.h"
#include "formreadingchannel.h"
#include "formtaster5.h"
#include "heidenhain6.h"
#include "instrumentsimulator.h"
#include "scripteddialogs.h"
#include "serialline.h"

#include <QTest>
#include <QTimer>

namespace {

// COM number handed to every amplifier wrapper, so each recorded call starts with it, as in
// "HPXsetModeMax(5,1)".
constexpr int Amp = 5;
// A device code whose set-up only opens the port (8N1, no trigger, no start command).
constexpr int PlainCode = 31;

// One byte of value 0x05, the expected output of the code-22 tare row in channel1Bytes.
const QByteArray ENQ(1, 0x05);

} // namespace

// Each test builds fresh simulators as COM 21 and COM 22, a form, a recording amplifier, and the
// ChannelCommands over them. Sent bytes are then read back per port, and amplifier calls are read
// back from the amplifier's log.
class TestChannelCommands : public QObject
{
    Q_OBJECT
    static constexpr int ComA = 21;
    // openChannels opens channel 1 on ComA and channel 2 on ComB, so which simulator received
    // bytes shows which channel a command wrote to.
    static constexpr int ComB = 22;

private slots:
    // Runs before every test function and every data row, so received bytes, the amplifier log and
    // the readers' cancel flags never carry over from one row to the next.
    void init()
    {
        m_simA = std::make_unique<InstrumentSimulator>();
        m_simB = std::make_unique<InstrumentSimulator>();
        m_simA->exportAsCom(ComA);
        m_simB->exportAsCom(ComB);
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_form = std::make_unique<TFormTaster5>();
        m_amp = std::make_unique<FakeAmplifier>();
        // The waiter comes from the fake amplifier, and the "wait(n)" entries land in the same log
        // as the HPX calls. This lets amplifierWrappers check calls and pauses in one ordered
        // list.
        m_commands = std::make_unique<ChannelCommands>(*m_form, *m_amp, m_amp->waiter());
    }
    // The commands object is destroyed first because it was built over the form and the amplifier.
    // The simulators go last, after the form whose ports may be open on them.
    void cleanup()
    {
        m_commands.reset();
        m_form.reset();
        m_amp.reset();
        m_dialogs.reset();
        m_simA.reset();
        m_simB.reset();
    }

    // Each row pairs one call with the complete amplifier log it must produce, pauses included. An
    // extra, missing or reordered entry fails the row.
    void amplifierWrappers_data()
    {
        QTest::addColumn<std::function<void(ChannelCommands &)>>("command");
        QTest::addColumn<QStringList>("log");
        using C = ChannelCommands;
        QTest::newRow("peak mode on") << std::function<void(C &)>([](C &c) { c.setModeMax(Amp, 1); })
                                      << QStringList{"HPXsetModeMax(5,1)", "wait(50)"};
        // A peak-mode flag of 1 (and 0 in the tare rows) is forwarded, while 2 produces no call
        // but keeps the 50 ms pause.
        QTest::newRow("peak mode flag 2 sends nothing, still waits")
            << std::function<void(C &)>([](C &c) { c.setModeMax(Amp, 2); }) << QStringList{"wait(50)"};
        QTest::newRow("channel 4") << std::function<void(C &)>([](C &c) { c.SetChannel(Amp, 4); })
                                   << QStringList{"HPXsetChannel(5,4)", "wait(50)"};
        // Channel 4 is forwarded, while 5 and, in the next row, -1 are dropped. The 50 ms pause
        // stays in every case.
        QTest::newRow("channel 5 sends nothing, still waits")
            << std::function<void(C &)>([](C &c) { c.SetChannel(Amp, 5); }) << QStringList{"wait(50)"};
        QTest::newRow("channel -1 sends nothing")
            << std::function<void(C &)>([](C &c) { c.SetChannel(Amp, -1); }) << QStringList{"wait(50)"};
        // A first threshold of 1.2 is cut to 1.05 and the second value 0.5 is passed as is. Each
        // of the two calls is followed by 10 ms.
        QTest::newRow("threshold 1.2 sends 1.05")
            << std::function<void(C &)>([](C &c) { c.SetThreshold(Amp, 1.2, 0.5); })
            << QStringList{"HPXsetThreshold(5,1.05,0.5)", "wait(10)", "HPXswitch(5,1)", "wait(10)"};
        // Here only the second value is over the limit: 1.3 becomes 1.05 and the first value 1.0
        // is kept. The limit is therefore applied to each value on its own.
        QTest::newRow("second threshold above 1.05 limited, not the first zeroed")
            << std::function<void(C &)>([](C &c) { c.SetThreshold(Amp, 1.0, 1.3); })
            << QStringList{"HPXsetThreshold(5,1,1.05)", "wait(10)", "HPXswitch(5,1)", "wait(10)"};
        // SetNorm is the one wrapper here with no pause after its call.
        QTest::newRow("norm without wait") << std::function<void(C &)>([](C &c) { c.SetNorm(Amp, 250.5); })
                                           << QStringList{"HPXDispSetNorm(5,250.5)"};
        QTest::newRow("unit") << std::function<void(C &)>([](C &c) { c.SetUnit(Amp, 18); })
                              << QStringList{"HPXDispSetUnit(5,18)", "wait(50)"};
        // After the frequency comes 200 ms, then calibration with its 50 ms, then 800 ms. Then the
        // whole tare sequence of the next row follows unchanged.
        QTest::newRow("frequency: cal, then the tare")
            << std::function<void(C &)>([](C &c) { c.SetFreq(Amp, 390.6); })
            << QStringList{"HPXsetFreq(5,390.6)", "wait(200)", "HPXsetCal(5)", "wait(50)", "wait(800)",
                           "HPXsetModeMax(5,0)", "wait(50)", "wait(10)", "HPXclearMaxValue(5)", "wait(10)",
                           "HPXsetZero(5)", "wait(800)", "HPXclearBuffer(5)", "wait(10)"};
        // Code 77 on channel 1 tares through the amplifier in this order: peak mode off, clear the
        // maximum, zero, 800 ms, clear the buffer.
        QTest::newRow("channel-1 tare of an amplifier")
            << std::function<void(C &)>([](C &c) { c.TasterZero(77, Amp); })
            << QStringList{"HPXsetModeMax(5,0)", "wait(50)", "wait(10)", "HPXclearMaxValue(5)", "wait(10)",
                           "HPXsetZero(5)", "wait(800)", "HPXclearBuffer(5)", "wait(10)"};
        // The channel-2 variant with code 37 uses 50 ms for every pause and ends with a second
        // HPXsetZero after clearing the buffer.
        QTest::newRow("channel-2 tare of an amplifier zeroes twice")
            << std::function<void(C &)>([](C &c) { c.TasterZero2(37, Amp); })
            << QStringList{"HPXsetModeMax(5,0)", "wait(50)", "wait(50)", "HPXclearMaxValue(5)", "wait(50)",
                           "HPXsetZero(5)", "wait(50)", "HPXclearBuffer(5)", "wait(50)", "HPXsetZero(5)",
                           "wait(50)"};
    }
    void amplifierWrappers()
    {
        QFETCH(std::function<void(ChannelCommands &)>, command);
        QFETCH(QStringList, log);
        // The command runs synchronously on the fake amplifier, so the log is complete as soon as
        // it returns.
        command(*m_commands);
        QCOMPARE(m_amp->log, log);
    }

    // With code 37 stored on channel 1, cancelling releases the amplifier, sets channel 1's cancel
    // flag and stops Timer1.
    void oneCancelReleasesTheAmplifier()
    {
        m_form->Port1.DeviceCode = 37;
        m_form->Timer1->start();
        m_commands->ONECancel5(37, Amp);
        // The release, then the stop command of code 37, which releases once more.
        QCOMPARE(m_amp->calls(), (QStringList{"HPXrelease(5)", "HPXrelease(5)"}));
        QVERIFY(m_form->Heidenhain1->CancelJob());
        QVERIFY(!m_form->Timer1->isActive());
    }

    // Code 77 on channel 2 releases once and cancels only channel 2. Channel 1's reader must keep
    // its flag cleared.
    void twoCancelReleasesAnAmplifierOnChannel2()
    {
        m_form->Port1.DeviceCode = 36;
        m_commands->TWOCancel5(77, Amp);
        QCOMPARE(m_amp->calls(), QStringList{"HPXrelease(5)"});
        QVERIFY(m_form->Heidenhain2->CancelJob());
        QVERIFY(!m_form->Heidenhain1->CancelJob());
    }

    // Code 22 on ComB is not an amplifier code here, so no release happens. Instead the stop
    // command of channel 1's stored code 36, a blank, goes to ComA. Channel 2 closes and channel 1
    // stays open.
    void twoCancelRunsTheChannel1StopCommand()
    {
        openChannels();
        m_form->Port1.DeviceCode = 36;
        m_commands->TWOCancel5(22, ComB);
        // QTRY because the simulator sees the bytes only after the event loop has delivered them.
        QTRY_COMPARE(m_simA->received(), QByteArray(" "));
        QVERIFY(m_form->Heidenhain2->CancelJob());
        QVERIFY(!m_form->ApdComPort2->isOpen());
        QVERIFY(m_form->ApdComPort1->isOpen());
    }

    // Code 51 sends its analogue-off text on ComA, cancels and closes channel 1, and makes no
    // amplifier call.
    void oneCancelClosesAnInstrumentChannel()
    {
        openChannels();
        m_form->Port1.DeviceCode = 51;
        m_commands->ONECancel5(51, ComA);
        QTRY_COMPARE(m_simA->received(), QByteArray("AOUT00\r"));
        QVERIFY(m_form->Heidenhain1->CancelJob());
        QVERIFY(!m_form->ApdComPort1->isOpen());
        QVERIFY(m_amp->calls().isEmpty());
    }

    // Both rows expect the same bytes on ComA, because the stop command is chosen from channel 1's
    // stored code 51 whichever channel is stopped.
    void readingStopsItsChannelWithTheCommands_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QByteArray>("onPort1");
        QTest::newRow("channel 1: its stop command") << 1 << QByteArray("AOUT00\r");
        QTest::newRow("channel 2 (code 8000): the channel-1 stop command") << 2 << QByteArray("AOUT00\r");
    }
    // stopChannel on the reading channel must go through the commands set on it. It cancels that
    // channel's reader and closes that channel's port.
    void readingStopsItsChannelWithTheCommands()
    {
        QFETCH(int, channel);
        QFETCH(QByteArray, onPort1);
        openChannels();
        m_form->Port1.DeviceCode = 51;
        FormReadingChannel reading(*m_form, channel);
        reading.setCommands(m_commands.get());
        // Code 8000 is passed for both rows, and the port is the one matching the channel.
        reading.stopChannel(8000, channel == 1 ? ComA : ComB);
        QTRY_COMPARE(m_simA->received(), onPort1);
        THeidenhain6 &reader = *(channel == 1 ? m_form->Heidenhain1 : m_form->Heidenhain2);
        QVERIFY(reader.CancelJob());
        QVERIFY(!(channel == 1 ? m_form->ApdComPort1 : m_form->ApdComPort2)->isOpen());
    }

    // deviceCode is stored in Port1 before the command runs. Stop rows depend on it, and tare rows
    // set it to 0 because their own code argument picks the bytes.
    void channel1Bytes_data()
    {
        QTest::addColumn<int>("deviceCode");
        QTest::addColumn<std::function<void(ChannelCommands &)>>("command");
        QTest::addColumn<QByteArray>("bytes");
        using C = ChannelCommands;
        const auto stop = std::function<void(C &)>([](C &c) { c.StopC(0, ComA); });
        QTest::newRow("stop 36: blank") << 36 << stop << QByteArray(" ");
        QTest::newRow("stop 84: blank") << 84 << stop << QByteArray(" ");
        QTest::newRow("stop 41: hold and free") << 41 << stop << QByteArray("hv!\rfree!\r");
        QTest::newRow("stop 44 like 41") << 44 << stop << QByteArray("hv!\rfree!\r");
        QTest::newRow("stop 51: analogue out off") << 51 << stop << QByteArray("AOUT00\r");
        QTest::newRow("stop 5600: c") << 5600 << stop << QByteArray("c");
        QTest::newRow("stop 78 sends nothing") << 78 << stop << QByteArray();
        // StopC is passed 41 while Port1 holds 36, and a blank goes out rather than 41's
        // "hv!\rfree!\r". This shows the stored code decides.
        QTest::newRow("stop follows the channel's code, not the argument")
            << 36 << std::function<void(C &)>([](C &c) { c.StopC(41, ComA); }) << QByteArray(" ");
        QTest::newRow("tare 22: ENQ") << 0 << std::function<void(C &)>([](C &c) { c.TasterZero(22, ComA); }) << ENQ;
        QTest::newRow("tare 21: drive z") << 0 << std::function<void(C &)>([](C &c) { c.TasterZero(21, ComA); })
                                          << QByteArray("z");
        QTest::newRow("tare 51: Z CR") << 0 << std::function<void(C &)>([](C &c) { c.TasterZero(51, ComA); })
                                       << QByteArray("Z\r");
        QTest::newRow("tare 60: Z") << 0 << std::function<void(C &)>([](C &c) { c.TasterZero(60, ComA); })
                                    << QByteArray("Z");
        QTest::newRow("tare 79") << 0 << std::function<void(C &)>([](C &c) { c.TasterZero(79, ComA); })
                                 << QByteArray("*00r\r");
        // Code 24 has no tare bytes, so the port stays silent.
        QTest::newRow("tare 24 sends nothing") << 0 << std::function<void(C &)>([](C &c) { c.TasterZero(24, ComA); })
                                               << QByteArray();
        // The request text is ">" followed by the count and CR LF, here ">25\r\n".
        QTest::newRow("A9000 asks for 25 values")
            << 0 << std::function<void(C &)>([](C &c) { c.A9000AskforVal(25); }) << QByteArray(">25\r\n");
    }
    void channel1Bytes()
    {
        QFETCH(int, deviceCode);
        QFETCH(std::function<void(ChannelCommands &)>, command);
        QFETCH(QByteArray, bytes);
        openChannels();
        // The A9000's three reply lines.
        m_simA->addRule("25\r\n", {"1\n2\n3\n"});
        m_form->Port1.DeviceCode = deviceCode;
        command(*m_commands);
        // A fixed wait rather than QTRY, because rows expecting no bytes must give the port time
        // to prove that nothing arrives.
        QTest::qWait(100);
        QCOMPARE(m_simA->received(), bytes);
        // Every command here must stay on channel 1. Nothing may reach ComB.
        QCOMPARE(m_simB->received(), QByteArray());
    }

    void channel2Bytes_data()
    {
        QTest::addColumn<std::function<void(ChannelCommands &)>>("command");
        QTest::addColumn<QByteArray>("bytes");
        using C = ChannelCommands;
        // The code-79 tare bytes match channel 1's, but TasterZero2 must send them on ComB only.
        QTest::newRow("tare 79 on port 2") << std::function<void(C &)>([](C &c) { c.TasterZero2(79, ComB); })
                                           << QByteArray("*00r\r");
    }
    void channel2Bytes()
    {
        QFETCH(std::function<void(ChannelCommands &)>, command);
        QFETCH(QByteArray, bytes);
        openChannels();
        command(*m_commands);
        QTest::qWait(100);
        QCOMPARE(m_simB->received(), bytes);
        QCOMPARE(m_simA->received(), QByteArray());
    }

    // Both readers are cancelled before the calls. Stop, A9000 request and tare must then write no
    // byte to either port and make no amplifier call.
    void cancelledChannelsSendNothing()
    {
        openChannels();
        m_form->Port1.DeviceCode = 41;
        m_form->Heidenhain1->setCancelJob(true);
        m_form->Heidenhain2->setCancelJob(true);
        m_commands->StopC(41, ComA);
        m_commands->A9000AskforVal(10);
        m_commands->TasterZero(51, ComA);
        QTest::qWait(100);
        QCOMPARE(m_simA->received(), QByteArray());
        QCOMPARE(m_simB->received(), QByteArray());
        QVERIFY(m_amp->log.isEmpty());
    }

private:
    // PlainCode's set-up writes nothing, so anything a simulator later received came from the
    // command under test.
    void openChannels()
    {
        QVERIFY(m_form->initcom(PlainCode, ComA, 9600).ok);
        QVERIFY(m_form->initcom2(PlainCode, ComB, 9600).ok);
        QVERIFY(m_form->ApdComPort1->isOpen());
        QVERIFY(m_form->ApdComPort2->isOpen());
    }

    std::unique_ptr<InstrumentSimulator> m_simA;
    std::unique_ptr<InstrumentSimulator> m_simB;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TFormTaster5> m_form;
    std::unique_ptr<FakeAmplifier> m_amp;
    std::unique_ptr<ChannelCommands> m_commands;
};

QTEST_MAIN(TestChannelCommands)
#include "tst_channelcommands.moc"
