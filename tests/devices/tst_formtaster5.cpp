// The channel window's line assembly and waits: the character mapping per channel and
// code, the newest trigger completing a line, LoopforVal vs LoopforVal2, each request
// shape on a pty (none, text, STX, DTR pulse, code 21 across the ports), merged and split
// replies, the emergency mark, the watchdog, a Stop click and a hang-up during a wait.
#include "assembledchar.h"
#include "controlbytes.h"
#include "formtaster5.h"
#include "globals.h"
#include "globalsfixture.h"
#include "heidenhain6.h"
#include "instrumentsimulator.h"
#include "messages.h"
#include "replydecoder.h"
#include "scripteddialogs.h"
#include "serialline.h"
#include "settableglobals.h"
#include "uitexts.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Runs each received byte through assembly::assembledChar with the channel, the code and the
// current decimal separator, and drops every byte for which it returns no character. This checks
// the mapping without a port; for example, channel 1, code 55 and "12,5" give "12#5".
QString assembled(int channel, int code, const QByteArray &received)
{
    QString line;
    for (const char c : received)
        if (const auto mapped = assembly::assembledChar(channel, code, c, THeidenhain6::decimalSeparator()))
            line.append(*mapped);
    return line;
}

} // namespace

// Two simulators are exported as COM 11 and COM 12. ApdComPort1 is tied to simulator A and
// ApdComPort2 to simulator B, so each test can drive either channel of the same form.
class TestFormTaster5 : public GlobalsFixture
{
    Q_OBJECT
    static constexpr int ComA = 11;
    static constexpr int ComB = 12;

protected:
    // The C locale makes '.' the decimal separator that the expected lines assume. The watchdog
    // text gets a recognisable value, which the watchdog test compares against the shown dialog.
    void initTest() override
    {
        QLocale::setDefault(QLocale::c());
        setUiText(TextSlot::InstrumentSilent, QStringLiteral("watchdog slot 720"));
        m_simA = std::make_unique<InstrumentSimulator>();
        m_simB = std::make_unique<InstrumentSimulator>();
        m_simA->exportAsCom(ComA);
        m_simB->exportAsCom(ComB);
        m_dialogs = std::make_unique<ScriptedDialogs>();
        m_form = std::make_unique<TFormTaster5>();
        // Forwards each DTR change the port asks for to its simulator. This is how the DTR pulse
        // test sees the pulse in dtrLog.
        connect(m_form->ApdComPort1, &SerialLine::dtrRequested, m_simA.get(), &InstrumentSimulator::setDtr);
        connect(m_form->ApdComPort2, &SerialLine::dtrRequested, m_simB.get(), &InstrumentSimulator::setDtr);
    }

    void cleanupTest() override
    {
        // The form goes first, before the dialogs and simulators it talks to. MotorConnected is a
        // global that the watchdog test sets to true, so it is reset here to keep it from reaching
        // later tests.
        m_form.reset();
        m_dialogs.reset();
        m_simA.reset();
        m_simB.reset();
        settable::MotorConnected = globals::FlagFalse;
        QLocale::setDefault(QLocale::c());
    }

    // The line channel `channel` assembles from `reply` of a streaming code-24 instrument.
    QString streamedLine(int channel, const QByteArray &reply)
    {
        // Opens the channel with code 24 at 9600 and sends the reply before the wait starts, so
        // the line is already buffered. If the channel does not open, the function returns text
        // naming the channel instead of a line.
        QString line;
        if (channel == 1) {
            if (!m_form->initcom(24, ComA, 9600).ok)
                return QStringLiteral("no channel 1");
            m_simA->send(reply);
            m_form->LoopforVal(line);
        } else {
            if (!m_form->initcom2(24, ComB, 9600).ok)
                return QStringLiteral("no channel 2");
            m_simB->send(reply);
            m_form->LoopforVal2(line);
        }
        return line;
    }

private slots:
    void assemblyMapping_data()
    {
        // Each row gives a channel, an instrument code, the raw bytes and the line expected after
        // mapping.
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QString>("line");
        QTest::newRow("code 85 drops comma, blank, letter") << 1 << 85 << QByteArray("5,678 N\r") << "5678";
        QTest::newRow("code 55 comma separates values") << 1 << 55 << QByteArray("12,5") << "12#5";
        QTest::newRow("code 55 on channel 2 alike") << 2 << 55 << QByteArray("12,5") << "12#5";
        QTest::newRow("code 74 a separates values") << 1 << 74 << QByteArray("47a88") << "47#88";
        QTest::newRow("a dropped for other codes") << 1 << 24 << QByteArray("47a88") << "4788";
        QTest::newRow("code 21 keeps the emergency mark") << 1 << 21 << QByteArray("1,5!") << "1#5!";
        QTest::newRow("channel 1 drops ! for other codes") << 1 << 24 << QByteArray("1!2") << "12";
        QTest::newRow("channel 2 keeps !") << 2 << 24 << QByteArray("1!2") << "1!2";
        // Under the C locale, channel 1 keeps '?' and turns '@' into the separator '.', so "?1@5"
        // becomes "?1.5".
        QTest::newRow("channel 1 keeps ?, @ as comma") << 1 << 24 << QByteArray("?1@5") << "?1.5";
        QTest::newRow("channel 2 drops ? and @") << 2 << 24 << QByteArray("?1@5") << "15";
        // Each blank turns into '0' on code 24: " 1 2" becomes "0102".
        QTest::newRow("blank becomes 0 on code 24") << 1 << 24 << QByteArray(" 1 2") << "0102";
        QTest::newRow("blank dropped on code 32") << 1 << 32 << QByteArray(" 1 2") << "12";
        QTest::newRow("channel 2 code 32 blank becomes 0") << 2 << 32 << QByteArray(" 1") << "01";
        QTest::newRow("channel 2 code 36 drops blanks") << 2 << 36 << QByteArray(" 1 2") << "12";
        // On code 24, both '.' and ',' become the separator, so two fields run together: "1.5,2"
        // becomes "1.5.2".
        QTest::newRow("point and comma become DS") << 1 << 24 << QByteArray("1.5,2") << "1.5.2";
        QTest::newRow("ampersand, letters and controls dropped") << 1 << 24 << QByteArray("&kN\t\x01-1+2") << "-1+2";
        QTest::newRow("kept punctuation") << 1 << 24 << QByteArray("\"#$%'()*+-/") << "\"#$%'()*+-/";
        // Byte 0xb0 lies above 0x7f and vanishes, leaving "12".
        QTest::newRow("bytes above 0x7f dropped") << 1 << 24 << QByteArray("1\xb0" "2") << "12";
    }
    void assemblyMapping()
    {
        QFETCH(int, channel);
        QFETCH(int, code);
        QFETCH(QByteArray, received);
        QFETCH(QString, line);
        // Compares the mapping byte by byte, with no serial timing involved.
        QCOMPARE(assembled(channel, code, received), line);
    }

    void assemblyUsesTheLocaleSeparator()
    {
        // Under German, the separator is ','. Point and comma both map to it, which shows that
        // assembled reads the separator at call time. cleanupTest restores the C locale
        // afterwards.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(assembled(1, 24, "12.5"), QStringLiteral("12,5"));
        QCOMPARE(assembled(1, 24, "12,5"), QStringLiteral("12,5"));
    }

    // --- request shapes ------------------------------------------------------------------
    void noRequestStreamingLine()
    {
        // Code 24 turns the blanks into '0' and drops 'N', and the CR ends the line: " 12.5 N"
        // becomes "012.50".
        QVERIFY(m_form->initcom(24, ComA, 9600).ok);
        m_simA->startStreaming(" 12.5 N\r", 40);
        QString line;
        m_form->LoopforVal(line);
        QCOMPARE(line, QStringLiteral("012.50"));
    }

    void textRequest()
    {
        // The request is written straight to the port, and the rule answers it. The letter and the
        // colon are dropped from the reply. The simulator must have received exactly one request.
        QVERIFY(m_form->initcom(13, ComA, 9600).ok);
        m_simA->addRule("DAS 1\r", {"A:+0001.250\r"});
        m_form->ApdComPort1->write("DAS 1\r");
        QString line;
        m_form->LoopforVal(line);
        QCOMPARE(line, QStringLiteral("+0001.250"));
        QCOMPARE(m_simA->received(), QByteArray("DAS 1\r"));
    }

    void stxRequest()
    {
        // A single STX byte is the whole request for code 9.
        QVERIFY(m_form->initcom(9, ComA, 9600).ok);
        m_simA->addRule("\x02", {"-00012.5\r"});
        m_form->ApdComPort1->putChar(0x02);
        QString line;
        m_form->LoopforVal(line);
        QCOMPARE(line, QStringLiteral("-00012.5"));
    }

    void dtrPulseRequest()
    {
        // Drops DTR and raises it again. The simulator answers the pulse. Its log must show
        // exactly low then high, and the port is left with DTR high.
        QVERIFY(m_form->initcom2(62, ComB, 9600).ok);
        m_simB->setDtrReplies({"7.25\r"});
        m_form->ApdComPort2->setDtr(false);
        m_form->ApdComPort2->setDtr(true);
        QString line;
        m_form->LoopforVal2(line);
        QCOMPARE(line, QStringLiteral("7.25"));
        QCOMPARE(m_simB->dtrLog(), (QList<bool>{false, true}));
        QVERIFY(m_form->ApdComPort2->settings().dtr);
    }

    void code21AsksOnPortOneAndReadsPortTwo()
    {
        // Both channels are opened with code 21. clearLog discards whatever opening sent to A, so
        // the later check sees only the SOH.
        QVERIFY(m_form->initcom(21, ComA, 9600).ok);
        QVERIFY(m_form->initcom2(21, ComB, 9600).ok);
        m_simA->clearLog();
        // The drive on port 1 answers SOH with a value line on port 2.
        m_simA->setReplyHandler([this](const QByteArray &received) {
            // Simulator B answers only once a chunk ending in SOH reaches A. The reply therefore
            // cannot arrive on channel 2 before the request goes out on port 1.
            if (received.endsWith('\x01'))
                m_simB->send("  12,5   90.0\r");
            return QByteArray();
        });
        m_form->ApdComPort1->putChar(0x01);
        QString line;
        m_form->LoopforVal2(line);
        // Channel 2 with code 21 turns each blank into '0' and the comma into '#': "  12,5   90.0"
        // becomes "00" "12#5" "000" "90.0".
        QCOMPARE(line, QStringLiteral("0012#500090.0"));
        QCOMPARE(m_simA->received(), QByteArray("\x01"));
        // Reading channel 2 writes nothing to its own port.
        QCOMPARE(m_simB->received(), QByteArray());
    }

    // --- assembly and waits --------------------------------------------------------------
    void newestTriggerCompletesTheLine()
    {
        QVERIFY(m_form->initcom(22, ComA, 9600).ok);
        // Adds a '>' data trigger and stores its handle as the port's trigger. "34>" arrives 80 ms
        // after "12\r".
        m_form->Port1.TriggerHandle = m_form->ApdComPort1->addDataTrigger(">");
        m_simA->send("12\r");
        m_simA->send("34>", 80);
        QString line;
        m_form->LoopforVal(line);
        // The CR of the older trigger ended "12" without completing a line.
        QCOMPARE(line, QStringLiteral("34"));
    }

    void loopforValConsumesLoopforVal2Repeats()
    {
        // Opens both channels, then reads one line from each.
        QVERIFY(m_form->initcom(24, ComA, 9600).ok);
        QVERIFY(m_form->initcom2(24, ComB, 9600).ok);
        m_simA->send("1.5\r");
        m_simB->send("2.5\r");
        QString first;
        QString second;
        m_form->LoopforVal(first);
        m_form->LoopforVal2(second);
        QCOMPARE(first, QStringLiteral("1.5"));
        QCOMPARE(second, QStringLiteral("2.5"));
        // Channel 2 hands out the same line again at once; channel 1 waits for a new one.
        QElapsedTimer clock;
        clock.start();
        // Within 150 ms, LoopforVal2 must return the same line without new data.
        m_form->LoopforVal2(second);
        QCOMPARE(second, QStringLiteral("2.5"));
        QVERIFY(clock.elapsed() < 150);
        clock.restart();
        // "1.6\r" arrives 200 ms later. LoopforVal must wait for it, and 190 ms leaves 10 ms of
        // timer slack.
        m_simA->send("1.6\r", 200);
        m_form->LoopforVal(first);
        QCOMPARE(first, QStringLiteral("1.6"));
        QVERIFY(clock.elapsed() >= 190);
    }

    void mergedRepliesStillHandTheLineToTheWait()
    {
        QVERIFY(m_form->initcom(24, ComA, 9600).ok);
        // Both pieces arrive in one chunk. The first CR-ended line is handed out, and the trailing
        // "13." has no CR yet.
        m_simA->send("12.5\r13.");
        QString line;
        m_form->LoopforVal(line);
        QCOMPARE(line, QStringLiteral("12.5"));
    }

    void splitReplyAssemblesWhole()
    {
        QVERIFY(m_form->initcom(24, ComA, 9600).ok);
        // The simulator splits the reply into pieces, which must still join into one line.
        m_simA->setSplit(3, 20);
        m_simA->send("-123.456\r");
        QString line;
        m_form->LoopforVal(line);
        QCOMPARE(line, QStringLiteral("-123.456"));
    }

    void garbageReplyAssemblesToNoNumber()
    {
        QVERIFY(m_form->initcom(24, ComA, 9600).ok);
        // In garbage mode, only the expected line "?#" is checked.
        m_simA->setGarbage(true);
        m_simA->send("12.5\r");
        QString line;
        m_form->LoopforVal(line);
        QCOMPARE(line, QStringLiteral("?#"));
    }

    // A control byte inside the number makes the line no number on both channels: the
    // digits around it are never glued into another number.
    void controlByteInsideTheNumberIsNoNumber_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QByteArray>("reply");
        // Each row puts one control byte after place 1, 2 or 3 of "12.5" and appends a CR. Passing
        // "\r" to controlbytes::all keeps CR out of the byte set, because it would end the line.
        for (const int channel : {1, 2})
            for (const char byte : controlbytes::all("\r"))
                for (const int place : {1, 2, 3})
                    QTest::addRow("channel %d, 0x%02x after %d", channel, int(byte), place)
                        << channel << controlbytes::inside("12.5", place, byte) + '\r';
    }
    void controlByteInsideTheNumberIsNoNumber()
    {
        QFETCH(int, channel);
        QFETCH(QByteArray, reply);
        const QString line = streamedLine(channel, reply);
        // On failure, the assembled line is printed so the offending mapping is visible.
        QVERIFY2(!replydecoder::convert(line), qPrintable(line));
    }

    // Before the first and after the last number character a control byte is framing.
    void controlBytesAroundTheNumberAreFraming()
    {
        for (const int channel : {1, 2})
            QCOMPARE(replydecoder::convert(streamedLine(channel, "\x02" "12.5\x03\x7f\r")), 12.5);
    }

    void listeningOffEndsTheWaitEmpty()
    {
        QVERIFY(m_form->initcom(24, ComA, 9600).ok);
        // A timer clears Listening after 50 ms while LoopforVal is waiting.
        QTimer::singleShot(50, this, [this] { m_form->Port1.Listening = false; });
        QString line = QStringLiteral("old");
        m_form->LoopforVal(line);
        // The previous content "old" must be gone: a wait ended this way leaves an empty line.
        QCOMPARE(line, QString());
    }

    void cancelledOnEntryLeavesTheTarget()
    {
        QVERIFY(m_form->initcom(24, ComA, 9600).ok);
        // The cancel flag is set before the wait even starts.
        m_form->Heidenhain1->setCancelJob(true);
        QString line = QStringLiteral("kept");
        m_form->LoopforVal(line);
        // Unlike a wait ended by Listening, this one must not touch the target.
        QCOMPARE(line, QStringLiteral("kept"));
    }

    void stopClickEndsAWaitWithinOneSlice()
    {
        QVERIFY(m_form->initcom(24, ComA, 9600).ok);
        QElapsedTimer sinceClick;
        // The timer fires only while LoopforVal keeps the event loop running. sinceClick counts
        // from the moment cancel is set.
        QTimer::singleShot(100, this, [&] {
            sinceClick.start();
            m_form->Heidenhain1->setCancelJob(true);
        });
        QString line;
        m_form->LoopforVal(line);
        // If the timer had never fired, the wait ended for another reason and the test fails here.
        QVERIFY(sinceClick.isValid());
        QVERIFY2(sinceClick.elapsed() <= THeidenhain6::WaitSliceMs,
                 qPrintable(QStringLiteral("%1 ms").arg(sinceClick.elapsed())));
    }

    void hangUpEndsTheWaitWithOneMessage()
    {
        QVERIFY(m_form->initcom(24, ComA, 9600).ok);
        // The line hangs up 100 ms into the wait.
        QTimer::singleShot(100, m_simA.get(), &InstrumentSimulator::hangUp);
        QString line;
        m_form->LoopforVal(line);
        QVERIFY(m_form->Heidenhain1->CancelJob());
        // Exactly one DeviceLost dialog must appear, with COM 11 in its text. The extra 50 ms wait
        // makes sure no second dialog follows.
        QTRY_COMPARE(m_dialogs->shown.size(), 1);
        QTest::qWait(50);
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.first().text, msgText(Msg::DeviceLost).arg(ComA));
    }

    void emergencyMarkOfTheDrive()
    {
        QVERIFY(m_form->initcom(21, ComA, 9600).ok);
        // The channel is listening, and the drive is marked busy before the reply arrives.
        m_form->Port1.Listening = true;
        m_form->MotorCapBusy = true;
        m_simA->send("12,5!\r");
        QString line;
        m_form->LoopforVal(line);
        // Code 21 keeps the '!' and turns the comma into '#'.
        QCOMPARE(line, QStringLiteral("12#5!"));
        QVERIFY(!m_form->MotorCapBusy);
        // Told once the exchange is over, not inside it.
        QVERIFY(m_dialogs->shown.isEmpty());
        QTRY_COMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.first().text, msgText(Msg::EmergencySwitch));
        QCOMPARE(msgText(Msg::EmergencySwitch, globals::LangGerman), QStringLiteral("Notaus! Emergency switch!"));
    }

    void watchdogBrakesOnceAndTheWaitGoesOn()
    {
        QVERIFY(m_form->initcom(24, ComA, 9600).ok);
        // The motor counts as connected, so the watchdog must brake.
        settable::MotorConnected = globals::FlagTrue;
        QSignalSpy brake(m_form.get(), &TFormTaster5::motorBrakeRequested);
        // The reply comes once the watchdog has braked, however late its timer fires.
        connect(m_form.get(), &TFormTaster5::motorBrakeRequested, m_simA.get(), [this] { m_simA->send("3.5\r"); });
        m_form->Timer1->start();
        QString line;
        m_form->LoopforVal(line);
        m_form->Timer1->stop();
        QCOMPARE(line, QStringLiteral("3.5"));
        // The watchdog must brake exactly once, even though the wait lasted beyond its first shot.
        QCOMPARE(brake.count(), 1);
        // Told once the exchange is over, not inside it.
        QVERIFY(m_dialogs->shown.isEmpty());
        QTRY_COMPARE(m_dialogs->shown.size(), 1);
        // The dialog shows the text set in initTest, and Timer1 is off again afterwards.
        QCOMPARE(m_dialogs->shown.first().text, QStringLiteral("watchdog slot 720"));
        QVERIFY(!m_form->Timer1->isActive());
    }

    void watchdogWithoutMotorOnlyShowsItsText()
    {
        settable::MotorConnected = globals::FlagFalse;
        QSignalSpy brake(m_form.get(), &TFormTaster5::motorBrakeRequested);
        // Calls the timer handler directly. Without a connected motor, the brake signal must not
        // fire.
        m_form->Timer1Timer();
        QCOMPARE(brake.count(), 0);
        // Told once the exchange is over, not inside it.
        QVERIFY(m_dialogs->shown.isEmpty());
        // The watchdog text is still shown, and it appears only after the event loop runs.
        QTRY_COMPARE(m_dialogs->shown.size(), 1);
    }

private:
    // Each member is created fresh in initTest and destroyed in cleanupTest, the form first.
    std::unique_ptr<InstrumentSimulator> m_simA;
    std::unique_ptr<InstrumentSimulator> m_simB;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<TFormTaster5> m_form;
};

QTEST_MAIN(TestFormTaster5)
#include "tst_formtaster5.moc"
