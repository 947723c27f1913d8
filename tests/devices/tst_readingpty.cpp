// Readings of both channels through the channel window against simulated instruments on
// pseudo-terminals: one device code per request shape (assembled line with and without a
// text request, STX, DTR pulse, line readers streaming and after a request, the
// cross-port request of code 21), a wrong-then-right reply, a reply that stops the
// channel, and a Stop click ending a reading that keeps retrying.
#include "fakereadingchannel.h"
#include "formreadings.h"
#include "formtaster5.h"
#include "globals.h"
#include "heidenhain6.h"
#include "replies_readings.h"
#include "scripteddialogs.h"
#include "serialline.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

class TestReadingPty : public QObject
{
    Q_OBJECT
    static constexpr int ComA = 4;
    static constexpr int ComB = 5;

private slots:
    void initTestCase() { QVERIFY(m_traces.isValid()); }
    void init()
    {
        m_simA = std::make_unique<InstrumentSimulator>();
        m_simB = std::make_unique<InstrumentSimulator>();
        QVERIFY(m_simA->isOpen() && m_simB->isOpen());
        m_simA->exportAsCom(ComA);
        m_simB->exportAsCom(ComB);
        m_form = std::make_unique<TFormTaster5>();
        m_form->setTraceFolder(m_traces.path());
        connect(m_form->ApdComPort1, &SerialLine::dtrRequested, m_simA.get(), &InstrumentSimulator::setDtr);
        connect(m_form->ApdComPort2, &SerialLine::dtrRequested, m_simB.get(), &InstrumentSimulator::setDtr);
        m_readings = std::make_unique<FormReadings>(*m_form, m_amplifier);
    }
    void cleanup()
    {
        m_readings.reset();
        m_form.reset();
        m_simA.reset();
        m_simB.reset();
        QLocale::setDefault(QLocale::c());
    }

    void requestShapes_data();
    void requestShapes();
    void garbledReplyIsNoReading_data();
    void garbledReplyIsNoReading();
    void crossPortRequestOfCode21();
    void warnClosesTheChannel();
    void stopClickEndsARetryingReading();
    void startCommandSetsTheWrapBaseline();
    void hangUpEndsAReading();
    void replyCutByTheWatchdogGivesNoReading_data();
    void replyCutByTheWatchdogGivesNoReading();

private:
    InstrumentSimulator &sim(int channel) { return channel == 2 ? *m_simB : *m_simA; }
    bool setUp(int channel, int code)
    {
        const ChannelSetup setup = channel == 2 ? m_form->initcom2(code, ComB, 9600)
                                                : m_form->initcom(code, ComA, 9600);
        if (!setup.ok)
            qWarning() << "set-up failed:" << setup.error;
        return setup.ok;
    }
    ReadResult read(int channel, int code, double &main, double &second)
    {
        return channel == 2 ? m_readings->TT2GetVal(code, ComB, main, second, 0)
                            : m_readings->TT1GetVal(code, ComA, main, second, 0);
    }

    QTemporaryDir m_traces;
    FakeAmplifierChannel m_amplifier;
    std::unique_ptr<InstrumentSimulator> m_simA;
    std::unique_ptr<InstrumentSimulator> m_simB;
    std::unique_ptr<TFormTaster5> m_form;
    std::unique_ptr<FormReadings> m_readings;
};

void TestReadingPty::requestShapes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("main");
    QTest::addColumn<QString>("received");  // pattern of everything the instrument received

    const auto row = [](const char *name, int channel, int code, double main, const char *received) {
        for (const char *locale : {"C", "de_DE"})
            QTest::addRow("%s %s", name, locale) << QString::fromLatin1(locale) << channel << code << main
                                                 << QString::fromLatin1(received);
    };
    row("ch1 24 streamed line", 1, 24, 12.5, "^$");
    row("ch1 22 line after ?", 1, 22, 12.5, "^\\?$");
    row("ch2 10 line after ?", 2, 10, -3.25, "^\\?$");
    row("ch1 9 STX, empty line, STX again", 1, 9, -12.5, "^\\x02\\x02$");
    row("ch2 8 line after STX", 2, 8, 12.5, "^\\x02$");
    row("ch1 19 line after DTR pulse", 1, 19, 12.5, "^$");
    row("ch2 62 line after DTR pulse", 2, 62, 7.5, "^$");
    row("ch1 23 Read13 streamed", 1, 23, 1.5, "^$");
    row("ch2 58 DMX streamed", 2, 58, -12.5, "^$");
    row("ch1 1100 IBRi after request", 1, 1100, 12.34567, "^DAS 1\\.1\\r$");
    row("ch1 73 Mark10 short then long", 1, 73, -12.5, "^\\?\\r\\?\\r$");
    row("ch2 80 IBRi repeats request", 2, 80, 15.5, "^(DAS 1\\.4\\r){2,}$");
    row("ch1 800 HeidenhainGetVal5 after STX", 1, 800, -12.5, "^\\x02$");
    row("ch1 62 Read13 after DTR pulse", 1, 62, 7.5, "^$");
}

void TestReadingPty::requestShapes()
{
    QFETCH(QString, locale);
    QFETCH(int, channel);
    QFETCH(int, code);
    QFETCH(double, main);
    QFETCH(QString, received);
    QLocale::setDefault(QLocale(locale));
    ScriptedDialogs dialogs;
    const InstrumentScript *script = readingreplies::find(channel, code);
    QVERIFY(script != nullptr);
    QVERIFY(setUp(channel, code));
    readingreplies::apply(sim(channel), *script);
    sim(channel).clearLog();

    double mainValue = MainBefore;
    double secondValue = SecondBefore;
    QTimer::singleShot(5000, m_form.get(), [this] {  // a hung reading fails instead of blocking
        m_form->Heidenhain1->setCancelJob(true);
        m_form->Heidenhain2->setCancelJob(true);
    });
    const ReadResult result = read(channel, code, mainValue, secondValue);
    QCOMPARE(result.status, ReadStatus::Ok);
    QVERIFY2(std::abs(mainValue - main) < 1e-9, qPrintable(QString::number(mainValue, 'g', 17)));
    QCOMPARE(secondValue, SecondBefore);
    const QString got = QString::fromLatin1(sim(channel).received());
    QVERIFY2(QRegularExpression(received).match(got).hasMatch(), qPrintable(got.toLatin1().toHex(' ')));
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(!m_form->Timer1->isActive());
}

// Channel 2 asks the rotary drive on port 1 with SOH; the drive answers on port 2.
void TestReadingPty::crossPortRequestOfCode21()
{
    ScriptedDialogs dialogs;
    QVERIFY(setUp(1, 21));
    QVERIFY(setUp(2, 21));
    InstrumentSimulator *lineB = m_simB.get();
    int requests = 0;
    m_simA->setReplyHandler([lineB, &requests](const QByteArray &received) {
        if (received.endsWith('\x01')) {
            lineB->send(++requests == 1 ? "12,5\r" : "0012.50,-0012.50\r");
        }
        return QByteArray();
    });
    m_simA->clearLog();
    m_simB->clearLog();

    double main = MainBefore;
    double second = SecondBefore;
    QTimer::singleShot(5000, m_form.get(), [this] { m_form->Heidenhain2->setCancelJob(true); });
    QCOMPARE(m_readings->TT2GetVal(21, ComB, main, second, 0).status, ReadStatus::Ok);
    QCOMPARE(main, 12.5);
    QCOMPARE(second, -12.5);
    QCOMPARE(m_simA->received(), QByteArray("\x01\x01"));
    QCOMPARE(m_simB->received(), QByteArray());
}

// A hardness tester's record that holds no number stops channel 1 with the M1 warning.
void TestReadingPty::warnClosesTheChannel()
{
    ScriptedDialogs dialogs;
    globals::LangNo = globals::LangGerman;  // the instrument's own German texts
    QVERIFY(setUp(1, 1));
    readingreplies::apply(*m_simA, *readingreplies::find(1, 1));
    double main = MainBefore;
    double second = SecondBefore;
    QTimer::singleShot(5000, m_form.get(), [this] { m_form->Heidenhain1->setCancelJob(true); });
    QCOMPARE(m_readings->TT1GetVal(1, ComA, main, second, 0).status, ReadStatus::Cancelled);
    QCOMPARE(main, MainBefore);
    // Told once the exchange is over, not inside it.
    QVERIFY(dialogs.shown.isEmpty());
    QTRY_COMPARE(dialogs.shown.size(), 1);
    QVERIFY(dialogs.shown.first().text.startsWith(QStringLiteral(" Das Programm kann kein Messwert erkennen.")));
    QVERIFY(dialogs.shown.first().text.endsWith(QStringLiteral(" Schalten Sie zwischen AT 180 und Computest. ")));
    QVERIFY(m_form->Heidenhain1->CancelJob());
    QVERIFY(!m_form->ApdComPort1->isOpen());
}

// A gauge streaming lines that never convert keeps the reading retrying, yielding between
// attempts; a Stop click ends it within a few wait slices and stores nothing.
void TestReadingPty::stopClickEndsARetryingReading()
{
    ScriptedDialogs dialogs;
    QVERIFY(setUp(1, 24));
    m_simA->startStreaming("?\r", 20);
    double main = MainBefore;
    double second = SecondBefore;
    QElapsedTimer clock;
    QTimer::singleShot(300, m_form.get(), [this, &clock] {
        clock.start();
        m_form->Heidenhain1->setCancelJob(true);
    });
    QCOMPARE(m_readings->TT1GetVal(24, ComA, main, second, 0).status, ReadStatus::Cancelled);
    QVERIFY(clock.isValid());
    QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(main, MainBefore);
    QVERIFY(!m_form->Timer1->isActive());
}

// The set-up's start command of code 40 clears what an earlier run left in the shared
// wrap state; its first reading is the baseline, a later drop by more than 3000 a wrap.
void TestReadingPty::startCommandSetsTheWrapBaseline()
{
    ScriptedDialogs dialogs;
    m_form->Wrap = CounterWrap{1234.0, 5, true};
    QVERIFY(setUp(1, 40));
    const struct {
        const char *line;
        double second;
    } readings[] = {
        {"0001.0 05000.0d", 5000.0},
        {"0001.0 06000.0d", 6000.0},
        {"0001.0 00003.0d", 6556.6},
    };
    for (const auto &reading : readings) {
        m_simA->startStreaming(reading.line, 30);
        double main = MainBefore;
        double second = SecondBefore;
        QTimer::singleShot(5000, m_form.get(), [this] { m_form->Heidenhain1->setCancelJob(true); });
        QCOMPARE(m_readings->TT1GetVal(40, ComA, main, second, 0).status, ReadStatus::Ok);
        QCOMPARE(main, 1.0);
        QVERIFY2(std::abs(second - reading.second) < 1e-9, qPrintable(QString::number(second, 'g', 17)));
    }
    QCOMPARE(m_form->Wrap.WrapCount, 1);
}

// The instrument hangs up while a line reader waits: the reading ends at once, cancelled,
// stores nothing, and the loss is reported once.
void TestReadingPty::hangUpEndsAReading()
{
    ScriptedDialogs dialogs;
    QVERIFY(setUp(1, 23));
    double main = MainBefore;
    double second = SecondBefore;
    QElapsedTimer clock;
    QTimer::singleShot(200, m_simA.get(), [this, &clock] {
        clock.start();
        m_simA->hangUp();
    });
    QTimer::singleShot(5000, m_form.get(), [this] { m_form->Heidenhain1->setCancelJob(true); });
    QCOMPARE(m_readings->TT1GetVal(23, ComA, main, second, 0).status, ReadStatus::Cancelled);
    QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(main, MainBefore);
    // Told once the exchange is over, not inside it.
    QVERIFY(dialogs.shown.isEmpty());
    QTRY_COMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown.first().kind, UserDialogs::Kind::Error);
}

// A force reply split by a pause ("4", then "13.60" with its line end): within the watchdog's
// time it is one reply; a pause past it cuts the reply, which is then dropped whole, never
// joined to what follows nor read on its own. A streaming gauge's next line is the reading;
// a gauge that answers a request sends nothing more, and the reading waits until Stop.
void TestReadingPty::replyCutByTheWatchdogGivesNoReading_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<double>("main");

    const int past = TFormTaster5::WatchdogMs + 1000;
    QTest::newRow("ch1 24 pause within the watchdog") << 1 << 24 << 1000 << ReadStatus::Ok << 413.6;
    QTest::newRow("ch1 24 pause past the watchdog") << 1 << 24 << past << ReadStatus::Ok << 7.25;
    QTest::newRow("ch2 24 pause past the watchdog") << 2 << 24 << past << ReadStatus::Ok << 7.25;
    QTest::newRow("ch1 22 answer to ? cut by the watchdog") << 1 << 22 << past << ReadStatus::Cancelled << MainBefore;
}

void TestReadingPty::replyCutByTheWatchdogGivesNoReading()
{
    QFETCH(int, channel);
    QFETCH(int, code);
    QFETCH(int, pauseMs);
    QFETCH(ReadStatus, status);
    QFETCH(double, main);
    ScriptedDialogs dialogs;
    QVERIFY(setUp(channel, code));
    InstrumentSimulator &gauge = sim(channel);
    gauge.clearLog();
    gauge.send("4", 30);
    gauge.send("13.60\r", 30 + pauseMs);
    if (code == 24)  // the streaming gauge's next line
        gauge.send("7.25\r", 30 + pauseMs + 100);
    QTimer::singleShot(30 + pauseMs + 600, m_form.get(), [this] {
        m_form->Heidenhain1->setCancelJob(true);
        m_form->Heidenhain2->setCancelJob(true);
    });

    double mainValue = MainBefore;
    double secondValue = SecondBefore;
    QCOMPARE(read(channel, code, mainValue, secondValue).status, status);
    QVERIFY2(std::abs(mainValue - main) < 1e-9, qPrintable(QString::number(mainValue, 'g', 17)));
    QCOMPARE(secondValue, SecondBefore);
    if (code == 22)
        QCOMPARE(gauge.received(), QByteArray("?"));
    // The watchdog's silence is told once, after the reading, when the pause outlived it.
    QTest::qWait(50);
    QCOMPARE(dialogs.shown.size(), pauseMs > TFormTaster5::WatchdogMs ? 1 : 0);
}

// The rows whose filter drops characters: a reply that is no number in the device's format
// is a failed reading as the row says (read again, zero, or the caller's failure), never
// another number; a well-formed number is read as it is, or refused beyond any instrument's
// range. Units and prefixes around the number stay dropped.
void TestReadingPty::garbledReplyIsNoReading_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("reply");      // streamed every 50 ms
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<double>("main");

    const auto row = [](const char *name, const char *locale, int channel, int code, const char *reply,
                        ReadStatus status, double main) {
        QTest::newRow(name) << QString::fromLatin1(locale) << channel << code << QByteArray(reply) << status << main;
    };
    const ReadStatus again = ReadStatus::Cancelled;   // read again until Stop
    row("line 24: exponent beyond range", "C", 1, 24, "1e308\r", again, MainBefore);
    row("line 24: exponent beyond double", "C", 1, 24, "-1e3080\r", again, MainBefore);
    row("line 24: letter inside", "C", 1, 24, "12a5\r", again, MainBefore);
    row("line 24: well-formed exponent", "C", 1, 24, "1.5E3\r", ReadStatus::Ok, 1500.0);
    row("line 24: well-formed exponent, German", "de_DE", 1, 24, "1.5E3\r", ReadStatus::Ok, 1500.0);
    row("line 24: unit after the number", "C", 1, 24, "12.5 N\r", ReadStatus::Ok, 12.5);
    row("Read13 23: exponent beyond range", "C", 1, 23, "1e308\r", again, MainBefore);
    row("Read13 23: prefix before the number", "C", 1, 23, "F=12.5\r", ReadStatus::Ok, 12.5);
    row("line 66: zero on garbage", "C", 1, 66, "1e308\n", ReadStatus::NotConverted, 0.0);
    row("Read13 28: the caller's failure", "C", 1, 28, "-1e3080\r", ReadStatus::Failed, MainBefore);
    row("DMX 58: kept exponent beyond range", "C", 2, 58, "ABC1e308\r", again, MainBefore);
    row("DMX 58: kept exponent in range", "C", 2, 58, "ABC-1.5e2\r", ReadStatus::Ok, -150.0);
}

void TestReadingPty::garbledReplyIsNoReading()
{
    QFETCH(QString, locale);
    QFETCH(int, channel);
    QFETCH(int, code);
    QFETCH(QByteArray, reply);
    QFETCH(ReadStatus, status);
    QFETCH(double, main);
    QLocale::setDefault(QLocale(locale));
    ScriptedDialogs dialogs;
    QVERIFY(setUp(channel, code));
    sim(channel).startStreaming(reply, 50);
    double mainValue = MainBefore;
    double secondValue = SecondBefore;
    QTimer::singleShot(700, m_form.get(), [this] {  // a reading that keeps trying ends here
        m_form->Heidenhain1->setCancelJob(true);
        m_form->Heidenhain2->setCancelJob(true);
    });
    const ReadResult result = read(channel, code, mainValue, secondValue);
    QCOMPARE(result.status, status);
    QCOMPARE(mainValue, main);
    if (status == ReadStatus::Failed)
        QVERIFY(!result.message.isEmpty());
    QVERIFY(dialogs.shown.isEmpty());
}

QTEST_MAIN(TestReadingPty)
#include "tst_readingpty.moc"
