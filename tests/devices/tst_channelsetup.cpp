// initcom / initcom2 per set-up row: the recorded framing and rate, the bytes the device
// receives (start commands and special steps), line assembly and its trigger, codes
// without a row, refused COM numbers and rates, the amplifier activation with its retry,
// and the trace files that follow the settings file's switch.
#include "formtaster5.h"
#include "globals.h"
#include "globalsfixture.h"
#include "heidenhain6.h"
#include "instrumentsimulator.h"
#include "manualwaitclock.h"
#include "messages.h"
#include "scripteddialogs.h"
#include "serialline.h"
#include "settableglobals.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// Builds the "8N1" form: data bits, then E or O for even or odd parity and N otherwise, then 2 for
// two stop bits and 1 otherwise. For example, 7 data bits, even parity and two stop bits give
// "7E2".
QString framingOf(const LineSettings &s)
{
    const char parity = s.parity == QSerialPort::EvenParity ? 'E' : s.parity == QSerialPort::OddParity ? 'O' : 'N';
    return QStringLiteral("%1%2%3").arg(int(s.dataBits)).arg(QLatin1Char(parity))
        .arg(s.stopBits == QSerialPort::TwoStop ? 2 : 1);
}

// Stands in for the amplifier library's activation. Each call is recorded as text and answered
// from a queue of results.
class FakeActivation final : public AmplifierActivation
{
public:
    QList<int> results;              // results of the calls in order; 0 once used up
    QStringList calls;
    // Recorded as, for example, "HPXactivate(21,1000)" for COM 21 with buffer size 1000.
    int HPXactivate(int comPort, int bufferSize) override
    {
        calls.append(QStringLiteral("HPXactivate(%1,%2)").arg(comPort).arg(bufferSize));
        return next();
    }
    // The options are printed in the order size, bufferValues, flags, baud, as in
    // "{16,200,1,115200}".
    int HPXactivateExtended(int comPort, const ActivationOptions &o) override
    {
        calls.append(QStringLiteral("HPXactivateExtended(%1,{%2,%3,%4,%5})")
                         .arg(comPort).arg(o.size).arg(o.bufferValues).arg(o.flags).arg(o.baud));
        return next();
    }

private:
    // Takes results front to back. Once the list is empty every further call returns 0, which the
    // activation rows treat as success.
    int next() { return results.isEmpty() ? 0 : results.takeFirst(); }
};

} // namespace

// Runs initcom/initcom2 against one simulator exported as COM 21. The form activates amplifiers
// through the FakeActivation member.
class TestChannelSetup : public GlobalsFixture
{
    Q_OBJECT
    static constexpr int Com = 21;

protected:
    void initTest() override
    {
        m_sim = std::make_unique<InstrumentSimulator>();
        m_sim->exportAsCom(Com);
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_form = std::make_unique<TFormTaster5>();
        // The form keeps this pointer, so m_amplifier has to stay the same object for the whole
        // test.
        m_form->setAmplifier(&m_amplifier);
        // Channel 2's DTR requests reach the simulator, which answers them with the lines given to
        // setDtrReplies.
        connect(m_form->ApdComPort2, &SerialLine::dtrRequested, m_sim.get(), &InstrumentSimulator::setDtr);
        // Clears results and calls by assigning a new value into the same member. The pointer
        // handed to the form stays valid.
        m_amplifier = FakeActivation{};
    }

    void cleanupTest() override
    {
        m_form.reset();
        m_dialogs.reset();
        m_sim.reset();
        // PortTraceOn is global, and traceFilesFollowTheSettingsSwitch turns it on. Setting it off
        // here keeps trace files out of the later tests.
        settable::PortTraceOn = globals::FlagFalse;
    }

private slots:
    void initTestCase()
    {
        // Fixes the default locale for the whole run, so locale-dependent number handling in the
        // code under test is the same on every machine.
        QLocale::setDefault(QLocale::c());
    }

    void setupRows_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QString>("framing");
        QTest::addColumn<int>("deviceBaud");
        QTest::addColumn<QByteArray>("sent");       // what the device received during set-up
        QTest::addColumn<QByteArray>("reply");      // a reply ending with the trigger ("" = none)
        QTest::addColumn<QString>("line");          // the line it assembles to

        // Adds one row with its values in column order, turning the framing text into a QString.
        const auto row = [](const char *name, int channel, int code, int baud, const char *framing, int deviceBaud,
                            const QByteArray &sent, const QByteArray &reply, const QString &line) {
            QTest::newRow(name) << channel << code << baud << QString::fromLatin1(framing) << deviceBaud << sent
                                << reply << line;
        };
        // Channel 1.
        row("1: start only (33)", 1, 33, 9600, "8N1", 9600, "", "", "");
        // Code 61 is set up at 4800, and the simulator must end at that same rate.
        row("1: start of 61 sends m", 1, 61, 4800, "8N1", 4800, "m", "", "");
        row("1: code 5 gets a CR trigger", 1, 5, 9600, "8N1", 9600, "", "1.5\r", "1.5");
        row("1: CR trigger and start (22)", 1, 22, 9600, "8N1", 9600, "", "-2.25\r", "-2.25");
        row("1: start of 56 sends c", 1, 56, 9600, "8N1", 9600, "c", "7.5\r", "7.5");
        row("1: trigger m (83)", 1, 83, 9600, "8N1", 9600, "", "1.5m", "1.5");
        // The space inside "3 .5" is missing from the line, and the LF trigger is not kept.
        row("1: LF trigger, AOUT1 (51)", 1, 51, 9600, "8N1", 9600, "AOUT1\r", "3 .5\n", "3.5");
        row("1: 7E2 LF trigger (8)", 1, 8, 9600, "7E2", 9600, "", "+12.5\n", "+12.5");
        row("1: 7E2 CR trigger (19)", 1, 19, 9600, "7E2", 9600, "", "0.5\r", "0.5");
        row("1: CR trigger, no start (13)", 1, 13, 9600, "8N1", 9600, "", "4\r", "4");
        row("1: nothing more (1100)", 1, 1100, 9600, "8N1", 9600, "", "", "");
        row("1: 8N2 (5000)", 1, 5000, 9600, "8N2", 9600, "", "", "");
        row("1: 7O1 (23)", 1, 23, 9600, "7O1", 9600, "", "", "");
        row("1: 7O1 LF trigger (76)", 1, 76, 9600, "7O1", 9600, "", "9\n", "9");
        row("1: 7E2 (800)", 1, 800, 9600, "7E2", 9600, "", "", "");
        row("1: 8N1 (58)", 1, 58, 9600, "8N1", 9600, "", "", "");
        row("1: 7E1 (63)", 1, 63, 9600, "7E1", 9600, "", "", "");
        row("1: drive 21: CR and ? without CR", 1, 21, 9600, "8N1", 9600, "\r?", "", "");
        // Trace "1,5 2,5\r": each comma becomes '#', the space and the CR are dropped, which gives
        // "1#52#5".
        row("1: c after 3000 ms (36)", 1, 36, 9600, "8N1", 9600, "c", "1,5 2,5\r", "1#52#5");
        row("1: sv! after 3000 ms (41)", 1, 41, 9600, "8N1", 9600, "sv!\r", "", "");
        row("1: sbl? 2 and one line (42)", 1, 42, 9600, "8N1", 9600, "sbl? 2\r", "", "");
        // The leading "A:" of the reply does not appear in the assembled line.
        row("1: I and CR trigger (57)", 1, 57, 9600, "8N1", 9600, "I\r", "A:12.5\r", "12.5");
        row("1: flush, CR trigger (65)", 1, 65, 9600, "8N1", 9600, "", "6\r", "6");
        row("1: flush, LF trigger (66)", 1, 66, 9600, "8N1", 9600, "", "6 6\n", "66");
        row("1: TAB trigger (68)", 1, 68, 9600, "8N1", 9600, "", "8\t", "8");
        row("1: 3000 ms, no trigger (72)", 1, 72, 9600, "8N1", 9600, "", "", "");
        row("1: flush and wait (73)", 1, 73, 9600, "8N1", 9600, "", "", "");
        // With trigger d, "47a88d" assembles to "47#88": the 'a' turns into '#' and the closing
        // 'd' is not kept.
        row("1: trigger d (74)", 1, 74, 9600, "8N1", 9600, "", "47a88d", "47#88");
        row("1: c and LF trigger (84)", 1, 84, 9600, "8N1", 9600, "c", "1 234567 0000012\n", "12345670000012");
        // Code 3800's start byte depends on the rate: "1" at 19200, "2" at 38400 in the next row.
        row("1: 3800 at 19200 says 1", 1, 3800, 19200, "8N1", 19200, "1", "", "");
        row("1: 3800 at 38400 says 2", 1, 3800, 38400, "8N1", 38400, "2", "", "");
        row("1: AOUT1 (5100)", 1, 5100, 9600, "8N1", 9600, "AOUT1\r", "", "");
        // Channel 2.
        row("2: start only (40)", 2, 40, 9600, "8N1", 9600, "", "", "");
        row("2: code 5 gets a CR trigger", 2, 5, 9600, "8N1", 9600, "", "1.5\r", "1.5");
        row("2: CR trigger (10)", 2, 10, 9600, "8N1", 9600, "", "10\r", "10");
        row("2: 7E2 LF trigger (8)", 2, 8, 9600, "7E2", 9600, "", "8\n", "8");
        row("2: 7E2 CR trigger (9)", 2, 9, 9600, "7E2", 9600, "", "9\r", "9");
        row("2: CR trigger (80)", 2, 80, 9600, "8N1", 9600, "", "80\r", "80");
        row("2: 8N1 (18)", 2, 18, 9600, "8N1", 9600, "", "", "");
        // The simulator answers the DTR pulse with "1.0\r", yet the line is just "19". The set-up
        // must therefore discard that answer before listening.
        row("2: DTR pulse, then a CR trigger (19)", 2, 19, 9600, "7E2", 9600, "", "19\r", "19");
        row("2: 8N2 (20)", 2, 20, 9600, "8N2", 9600, "", "", "");
        row("2: c after 1000 ms (36)", 2, 36, 9600, "8N1", 9600, "c", "3 6\r", "36");
        row("2: 7E2 (28)", 2, 28, 9600, "7E2", 9600, "", "", "");
        row("2: 7E2 CR trigger (62)", 2, 62, 9600, "7E2", 9600, "", "62\r", "62");
        row("2: 8N1 (31)", 2, 31, 9600, "8N1", 9600, "", "", "");
        row("2: 7E1 CR trigger (63)", 2, 63, 9600, "7E1", 9600, "", "63\r", "63");
        row("2: sbl? 0 (42)", 2, 42, 9600, "8N1", 9600, "sbl? 0\r", "", "");
        row("2: I, one line, CR trigger (57)", 2, 57, 9600, "8N1", 9600, "I\r", "57\r", "57");
        row("2: CR trigger (69)", 2, 69, 9600, "8N1", 9600, "", "6,9\r", "6#9");
        row("2: LF trigger (66)", 2, 66, 9600, "8N1", 9600, "", "66\n", "66");
        row("2: TAB trigger (68)", 2, 68, 9600, "8N1", 9600, "", "68\t", "68");
    }
    void setupRows()
    {
        QFETCH(int, channel);
        QFETCH(int, code);
        QFETCH(int, baud);
        QFETCH(QString, framing);
        QFETCH(int, deviceBaud);
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, reply);
        QFETCH(QString, line);

        // Canned answers for the two set-up steps that wait for a device line. Channel 2's "sbl?
        // 0\r" gets no answer.
        m_sim->addRule("sbl? 2\r", {"ok\n"});
        m_sim->addRule("I\r", {"ok\r"});
        m_sim->setDtrReplies({"1.0\r"});
        // The set-up's pauses of up to 3 s pass on a test clock, unless the device answers
        // during the set-up: its answer has to arrive (and be discarded) within them.
        std::optional<ManualWaitClock> clock;
        // Example: channel 1 with code 42 sends "sbl? 2\r" and so runs on real time. Channel 2
        // with code 42 sends "sbl? 0\r", which contains neither text, so it gets the test clock.
        if (!sent.contains("I\r") && !sent.contains("sbl? 2\r"))
            clock.emplace(true);
        SerialLine *port = channel == 1 ? m_form->ApdComPort1 : m_form->ApdComPort2;
        ChannelLine &state = channel == 1 ? m_form->Port1 : m_form->Port2;
        const ChannelSetup result = channel == 1 ? m_form->initcom(code, Com, baud) : m_form->initcom2(code, Com, baud);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(port->isOpen());
        QCOMPARE(state.DeviceCode, code);
        QCOMPARE(framingOf(port->settings()), framing);
        QCOMPARE(m_sim->baud(), deviceBaud);
        // Start commands can be written after initcom returns, so the check waits before and
        // retries during comparison.
        QTest::qWait(40);
        QTRY_COMPARE(m_sim->received(), sent);
        // Listening must be set exactly for the rows that have a trigger, and every row without a
        // reply ends here.
        QCOMPARE(state.Listening, !reply.isEmpty());
        if (reply.isEmpty())
            return;
        // The simulator sends the reply ending with the trigger, and LoopforVal collects it into
        // the line for the channel under test.
        m_sim->send(reply);
        QString assembled;
        if (channel == 1)
            m_form->LoopforVal(assembled);
        else
            m_form->LoopforVal2(assembled);
        QCOMPARE(assembled, line);
    }

    // Code 21 gets a trigger handle, yet Listening stays false, matching its row in setupRows,
    // which has no reply.
    void driveSetupTriggersWithoutListening()
    {
        QVERIFY(m_form->initcom(21, Com, 9600).ok);
        QVERIFY(m_form->Port1.TriggerHandle > 0);
        QVERIFY(!m_form->Port1.Listening);
    }

    // DTR is turned off beforehand, so the check proves that setting up code 81 switches it on.
    void dtrBeforeOpening()
    {
        m_form->ApdComPort1->setDtr(false);
        QVERIFY(m_form->initcom(81, Com, 9600).ok);
        QVERIFY(m_form->ApdComPort1->settings().dtr);
        QCOMPARE(framingOf(m_form->ApdComPort1->settings()), QStringLiteral("8N1"));
    }

    // Code 40 is one of the codes whose start resets the whole wrap state: count, last value and
    // baseline flag.
    void startOfCounterCodesResetsTheWrap()
    {
        m_form->Wrap = {.WrapLastValue = 5000.0, .WrapCount = 3, .baselineSet = true};
        QVERIFY(m_form->initcom(40, Com, 9600).ok);
        QCOMPARE(m_form->Wrap.WrapCount, 0);
        QCOMPARE(m_form->Wrap.WrapLastValue, 0.0);
        QVERIFY(!m_form->Wrap.baselineSet);
    }

    // Setting up channel 2 with code 42 also clears the overload count, not only channel 1.
    void overloadCountResetByBothChannels()
    {
        m_form->MAVOverloadCount = 4;
        QVERIFY(m_form->initcom2(42, Com, 9600).ok);
        QCOMPARE(m_form->MAVOverloadCount, quint16(0));
    }

    // For codes without a set-up row, initcom still reports ok and stores the code, clears
    // Listening and leaves the port closed.
    void codeWithoutRowOnlyStoresTheCode_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("code");
        QTest::newRow("channel 1, code 0") << 1 << 0;
        QTest::newRow("channel 1, code 900") << 1 << 900;
        QTest::newRow("channel 2, code 75") << 2 << 75;
        QTest::newRow("channel 2, code 10000") << 2 << 10000;
    }
    void codeWithoutRowOnlyStoresTheCode()
    {
        QFETCH(int, channel);
        QFETCH(int, code);
        ChannelLine &state = channel == 1 ? m_form->Port1 : m_form->Port2;
        SerialLine *port = channel == 1 ? m_form->ApdComPort1 : m_form->ApdComPort2;
        state.Listening = true;
        const ChannelSetup result = channel == 1 ? m_form->initcom(code, Com, 9600) : m_form->initcom2(code, Com, 9600);
        QVERIFY(result.ok);
        QCOMPARE(state.DeviceCode, code);
        QVERIFY(!state.Listening);
        QVERIFY(!port->isOpen());
    }

    void refusedPortsAndRates_data()
    {
        QTest::addColumn<int>("com");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QString>("error");
        // COM numbers 0 and 100 fail with the no-such-port message, and a rate of 1234 fails with
        // the COM number and the rate.
        QTest::newRow("COM 0") << 0 << 9600 << msgText(Msg::SerialNoSuchPort).arg(0);
        QTest::newRow("COM 100") << 100 << 9600 << msgText(Msg::SerialNoSuchPort).arg(100);
        QTest::newRow("rate 1234") << Com << 1234 << msgText(Msg::BaudNotSupported).arg(Com).arg(1234);
    }
    void refusedPortsAndRates()
    {
        QFETCH(int, com);
        QFETCH(int, baud);
        QFETCH(QString, error);
        const ChannelSetup result = m_form->initcom(24, com, baud);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, error);
        QVERIFY(!m_form->ApdComPort1->isOpen());
    }

    void missingDeviceIsThePortsError()
    {
        // The environment variable points COM 22 at a path that does not exist. It is removed
        // again before any check, so a failing check cannot leave it set.
        qputenv("VG_COM_22", "/nonexistent/ttyX");
        const ChannelSetup result = m_form->initcom(24, 22, 9600);
        qunsetenv("VG_COM_22");
        QVERIFY(!result.ok);
        QVERIFY(result.error.startsWith(QStringLiteral("COM 22: ")));
    }

    // In results, 0 means success and -1 failure. The set-up tries a second time after a failure,
    // so two -1 values end in failure after exactly two calls.
    void amplifierActivation_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("calls");
        QTest::addColumn<QString>("message");
        QTest::newRow("37 first call") << 1 << 37 << QList<int>{0} << true << 1 << "";
        QTest::newRow("37 second call") << 1 << 37 << QList<int>{-1, 0} << true << 2 << "";
        QTest::newRow("37 fails twice") << 1 << 37 << QList<int>{-1, -1} << false << 2
                                        << "21 Initialisierung des HPX fehlgeschlagen";
        QTest::newRow("77 second call") << 2 << 77 << QList<int>{-1, 0} << true << 2 << "";
        QTest::newRow("77 fails twice") << 2 << 77 << QList<int>{-1, -1} << false << 2
                                        << "COM 21 - Initialisierung des HPX fehlgeschlagen";
    }
    void amplifierActivation()
    {
        QFETCH(int, channel);
        QFETCH(int, code);
        QFETCH(QList<int>, results);
        QFETCH(bool, ok);
        QFETCH(int, calls);
        QFETCH(QString, message);
        globals::LangNo = globals::LangGerman;  // the amplifier's messages as the program words them in German
        THeidenhain6 *reader = channel == 1 ? m_form->Heidenhain1 : m_form->Heidenhain2;
        // The flag is set beforehand so that only a successful activation can be seen clearing it.
        reader->setCancelJob(true);
        m_amplifier.results = results;
        const ChannelSetup result = channel == 1 ? m_form->initcom(code, Com, 9600) : m_form->initcom2(code, Com, 9600);
        QCOMPARE(result.ok, ok);
        QCOMPARE(m_amplifier.calls.size(), calls);
        // Code 37 uses the plain activation with a buffer of 1000. Code 77 uses the extended one
        // with its four options.
        const QString expectedCall = code == 37 ? QStringLiteral("HPXactivate(21,1000)")
                                                : QStringLiteral("HPXactivateExtended(21,{16,200,1,115200})");
        QCOMPARE(m_amplifier.calls.first(), expectedCall);
        // The cancel flag is cleared only by a successful activation; the library opens the port.
        QCOMPARE(reader->CancelJob(), !ok);
        QVERIFY(!(channel == 1 ? m_form->ApdComPort1 : m_form->ApdComPort2)->isOpen());
        if (ok) {
            QVERIFY(m_dialogs->shown.isEmpty());
        } else {
            // Told once the exchange is over, not inside it.
            QVERIFY(m_dialogs->shown.isEmpty());
            // QTRY because the message comes after initcom has returned. result.shown then reports
            // that it was shown.
            QTRY_COMPARE(m_dialogs->shown.size(), 1);
            QCOMPARE(m_dialogs->shown.first().text, message);
            QVERIFY(result.shown);
        }
    }

    void traceFilesFollowTheSettingsSwitch()
    {
        QTemporaryDir dir;
        m_form->setTraceFolder(dir.path());
        settable::PortTraceOn = globals::FlagFalse;
        QVERIFY(m_form->initcom(61, Com, 9600).ok);
        // With the switch off, setting up writes no file into the trace folder.
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        settable::PortTraceOn = globals::FlagTrue;
        QVERIFY(m_form->initcom(61, Com, 9600).ok);
        // After the switch is turned on, a second set-up of the same code creates both trace files
        // in the folder.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("messys.TRC"))));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Taster1.LOG"))));
    }

private:
    std::unique_ptr<InstrumentSimulator> m_sim;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TFormTaster5> m_form;
    FakeActivation m_amplifier;
};

QTEST_MAIN(TestChannelSetup)
#include "tst_channelsetup.moc"
