// The line reader's rows against the instrument simulator: request, kept characters and
// mappings, terminator, repeat and cut rules of each row; cancel, pass limit, the record
// flag that survives a cancelled call, the IBRi "999", hang-up and a closed port.
#include "controlbytes.h"
#include "heidenhain6.h"
#include "instrumentsimulator.h"
#include "replydecoder.h"
#include "serialline.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Builds an AT200 record with known fields: "ABCDE:X" takes 7 characters, the value 11 and the
// second text 9. That makes 27 characters, padded with 37 'z' to 64, then a CR.
QByteArray at200Line()
{
    // ':' at position 6, characters 8-18 the value, 19-27 the second text, 64 in all.
    QByteArray line = "ABCDE:X" + QByteArray(" 123.456789") + QByteArray("HV10 2.5s");
    return line + QByteArray(64 - line.size(), 'z') + "\r";
}

} // namespace

// A simulator exported as COM 5 feeds a SerialLine on that number, and a THeidenhain6 reads from
// it. STX is kept as a one-byte array so rows can use it as a request.
class TestHeidenhain6 : public QObject
{
    Q_OBJECT
    static constexpr int Com = 5;
    inline static const QByteArray STX = QByteArray(1, 0x02);

private slots:
    void initTestCase()
    {
        // The C locale makes '.' the separator that the expected readings use.
        QLocale::setDefault(QLocale::c());
    }
    void init()
    {
        // Every test starts with an open simulator and a reader whose Init succeeded. The reader
        // is given only a pointer to the port.
        m_sim = std::make_unique<InstrumentSimulator>();
        QVERIFY(m_sim->isOpen());
        m_sim->exportAsCom(Com);
        m_port = std::make_unique<SerialLine>();
        m_port->setComNumber(Com);
        m_reader = std::make_unique<THeidenhain6>(m_port.get());
        QVERIFY(m_reader->Init());
    }
    void cleanup()
    {
        // The reader goes before the port it points at.
        m_reader.reset();
        m_port.reset();
        m_sim.reset();
        QLocale::setDefault(QLocale::c());
    }

    void readerRows_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<int>("argument");
        QTest::addColumn<QByteArray>("request");     // the request the row sends ("" = none)
        QTest::addColumn<QByteArrayList>("replies"); // answers to it, or unsolicited lines
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QByteArray>("sent");        // everything the device received

        // Adds one row. The main text is compared with fromHeidenhain, the second with
        // fromHeidenhainText. The sent bytes must match everything that reached the device.
        const auto row = [](const char *name, Reader reader, int argument, const QByteArray &request,
                            const QByteArrayList &replies, const QString &main, const QString &second,
                            const QByteArray &sent) {
            QTest::newRow(name) << reader << argument << request << replies << main << second << sent;
        };
        row("Read10 keeps ! to 9, ends at LF", Reader::Read10, 0, "", {"12.5 N\n"}, "12.5", "", "");
        row("Read13 drops the CR that ends it", Reader::Read13, 0, "", {"12.5\r"}, "12.5", "", "");
        row("Read13NoFlush drops blanks and letters", Reader::Read13NoFlush, 0, "", {" -3.2 N\r"}, "-3.2", "", "");
        row("ReadMArk10", Reader::ReadMArk10, 0, "", {"45.1lbF\r"}, "45.1", "", "");
        // Argument 3 is the length limit. "12" has only 2 characters, so the request CR goes out
        // again and "1234" is accepted; the device sees "\r\r".
        row("Read13LTTD repeats until longer than n", Reader::Read13LTTD, 3, "\r", {"12\r", "1234\r"}, "1234",
            "", "\r\r");
        row("ReadTWIN keeps every character", Reader::ReadTWIN, 0, "", {"A1 b\r"}, "A1 b\r", "", "");
        row("ReadMAVHT maps the comma", Reader::ReadMAVHT, 0, "", {"1,5\r"}, "1.5\r", "", "");
        // A '>' gives a negative reading, '<' a positive one. The "ack" line before it is skipped,
        // and the comma becomes '.'.
        row("ReadMAVHTCont negative after >", Reader::ReadMAVHTCont, 0, "val?\r", {"ack\n> 12,5\r"}, "-12.5", "",
            "val?\r");
        row("ReadMAVHTCont positive after <", Reader::ReadMAVHTCont, 0, "val?\r", {"ack\n<12.5\r"}, "12.5", "",
            "val?\r");
        // Each blank becomes '0', so "  12*3" gives "0012*3", and "**" as the second result marks
        // the overload. MAV10 without a '*' gives " ".
        row("ReadMAV2 blanks become 0, * marks overload", Reader::ReadMAV2, 0, "", {"  12*3\r"}, "0012*3", "**", "");
        row("ReadMAV10 without overload", Reader::ReadMAV10, 0, "", {" 1 2\n"}, "0102", " ", "");
        row("ReadBMS six after the colon", Reader::ReadBMS, 0, "", {"ABCDE:xxx123.45\n"}, "123.45", "", "");
        // Both BMS rows yield six characters, "123.45", whether or not a colon is present.
        row("ReadBMS from 4 without colon", Reader::ReadBMS, 0, "", {"abc123.456\n"}, "123.45", "", "");
        // Mahr1240 drops both comma and point but keeps the unit letters.
        row("ReadComMahr1240 drops points", Reader::ReadComMahr1240, 0, "", {"+12,5.3mm\r"}, "+1253mm", "", "");
        row("ReadComHelios digits and signs", Reader::ReadComHelios, 0, "", {"+12/3.4abc\r"}, "+123.4", "", "");
        row("ReadComHelios2004", Reader::ReadComHelios2004, 0, "", {"12.3\r"}, "12.3", "", "");
        // The first four CR-ended lines are skipped, and the fifth is kept with its CR.
        row("ReadDigiRock takes the fifth line", Reader::ReadDigiRock, 0, "", {"a\rb\rc\rd\rHRC 45.2\r"},
            "HRC 45.2\r", "", "");
        row("ReadComDMX3 asks with 1", Reader::ReadComDMX3, 0, "1\r", {"N0+0012.50\r"}, "N0+0012.50", "", "1\r");
        row("ReadComDMX3SigleValue", Reader::ReadComDMX3SigleValue, 0, "", {"N0 +1.5\r"}, "N0+1.5", "", "");
        // An 11-character reply sends the request again. MUX2004 likewise rejects 13 characters,
        // and only 12 are accepted.
        row("ReadComMUX asks again for 12 characters", Reader::ReadComMUX, 0, "A\r",
            {"12345678901\r", "123456789012\r"}, "123456789012", "", "A\rA\r");
        row("ReadComMUX2004", Reader::ReadComMUX2004, 0, "A\r", {"1234567890123\r", "123456789012\r"},
            "123456789012", "", "A\rA\r");
        row("ReadAT130 ends at ETX", Reader::ReadAT130, 0, "", {"12.5 mm\x03"}, "12.5mm", "", "");
        row("ReadDigiconC comma to #, blank to 0", Reader::ReadDigiconC, 0, "", {"12,5 3\r"}, "12#503", "", "");
        row("ReadDigicon3 keeps blanks", Reader::ReadDigicon3, 0, "", {"12,5 3\r"}, "12#5 3", "", "");
        row("ReadDMC", Reader::ReadDMC, 0, "", {"12.5 N\r"}, "12.5 ", "", "");
        row("ReadComMicrotestA ends at a", Reader::ReadComMicrotestA, 0, "", {"12.5a"}, "12.5a", "", "");
        row("ReadComMicrotestAD ends at i", Reader::ReadComMicrotestAD, 0, "", {"1.5 2i"}, "1.5 2i", "", "");
        row("ReadComMicrotestAD ends at d", Reader::ReadComMicrotestAD, 0, "", {"7d"}, "7d", "", "");
        // Reading stops at the third ';', which is kept, and "78" is left unread.
        row("ReadA9000 ends at the third ;", Reader::ReadA9000, 0, "", {"12;34;56;78"}, "12;34;56;", "", "");
        row("ReadA9000 ends at E", Reader::ReadA9000, 0, "", {"1.5E"}, "1.5E", "", "");
        row("Readmotorcap value line", Reader::Readmotorcap, 0, "", {"12,5 7\n"}, "12#507", "", "");
        // With no value, the main result is 19 '+'. The second result shows the prompt, or "!>"
        // for the emergency mark.
        row("Readmotorcap prompt", Reader::Readmotorcap, 0, "", {">"}, QString(19, QLatin1Char('+')), ">", "");
        row("Readmotorcap emergency", Reader::Readmotorcap, 0, "", {"1!"}, QString(19, QLatin1Char('+')), "!>", "");
        // "12.34567" is cut to seven characters, "12.3456".
        row("ReadComputestSC cuts the decimals", Reader::ReadComputestSC, 0, "", {"ABCDEFG 12.34567 X\r"},
            "12.3456", "", "");
        // The short line is skipped. From the 64-character record, the value field " 123.456789"
        // is cut to "123.4567", and the second field is "HV10 2.5s".
        row("ReadAT200 skips short lines", Reader::ReadAT200, 0, "", {"short\r" + at200Line()}, "123.4567",
            "HV10 2.5s", "");
        // After the 'K', "001" is skipped. Each value takes nine characters, and "ABC" stands
        // between them.
        row("ReadComIBRi2kanal two values after K", Reader::ReadComIBRi2kanal, 0, "",
            {"xxK001+0012.345ABC+0001.250"}, "+0012.345", "+0001.250", "");
        row("ReadComIBRi from the fifth character", Reader::ReadComIBRi, 0, "", {"junkK001+0012.345"}, "+0012.345",
            "", "");
        row("ReadComIBRi2005 characters 4-12", Reader::ReadComIBRi2005, 0, "", {"001+12.3456\r"}, "+12.3456", "",
            "");
        // After the colon, Computest gives nine characters as main and six as second. AT180 swaps
        // the two results and cuts them differently.
        row("ReadComputest record after colon", Reader::ReadComputest, 0, "", {"xx:12.3456  0.1234\r"},
            " 12.3456 ", " 0.123", "");
        row("ReadAT180 record after colon", Reader::ReadAT180, 0, "", {"xx:12.3456  0.1234\r"}, " 0.12",
            " 12.3456 ", "");
        // Control bytes outside the number are framing: they neither shift a field nor end up in one.
        row("ReadComIBRi2kanal, control bytes in the frame", Reader::ReadComIBRi2kanal, 0, "",
            {"xxK\x01" "001+0012.345\x1f" "ABC+0001.250"}, "+0012.345", "+0001.250", "");
        row("ReadComIBRi, control bytes in the frame", Reader::ReadComIBRi, 0, "", {"junkK0\x01" "01\x1f+0012.345"},
            "+0012.345", "", "");
        row("ReadComIBRi2005, control bytes in the frame", Reader::ReadComIBRi2005, 0, "", {"0\x01" "01+12.3456\r"},
            "+12.3456", "", "");
        row("ReadComputest, control bytes in the frame", Reader::ReadComputest, 0, "",
            {"xx:\x01" "12.3456\x02  0.1234\r"}, " 12.3456 ", " 0.123", "");
        row("ReadAT180, control bytes in the frame", Reader::ReadAT180, 0, "", {"xx:\x01" "12.3456\x02  0.1234\r"},
            " 0.12", " 12.3456 ", "");
        // The "12" line has fewer than 6 characters, so reading goes on to "+012.50". With
        // argument 1, no STX is sent.
        row("HeidenhainGetVal reads until 6 characters", Reader::HeidenhainGetVal, 0, STX, {"12\n+012.50\n"},
            "+012.50", "", STX);
        row("HeidenhainGetVal without request", Reader::HeidenhainGetVal, 1, "", {"+012.50\n"}, "+012.50", "", "");
        // The blank after the sign is dropped, giving "-12.5".
        row("HeidenhainGetVal5 marks the sign", Reader::HeidenhainGetVal5, 0, STX, {"- 12.5\n"}, "-12.5", "", STX);
    }
    void readerRows()
    {
        QFETCH(Reader, reader);
        QFETCH(int, argument);
        QFETCH(QByteArray, request);
        QFETCH(QByteArrayList, replies);
        QFETCH(QString, main);
        QFETCH(QString, second);
        QFETCH(QByteArray, sent);

        // Without a request, all replies are sent unsolicited in one piece. Otherwise the rule
        // answers each request with the next reply.
        if (request.isEmpty())
            m_sim->send(replies.join());
        else
            m_sim->addRule(request, replies);
        QCOMPARE(m_reader->read(reader, argument), ReadEnd::Done);
        QCOMPARE(m_reader->fromHeidenhain(), main);
        QCOMPARE(m_reader->fromHeidenhainText(), second);
        QCOMPARE(m_sim->received(), sent);
    }

    // A control byte inside the number makes the read text no number, for the readers that
    // drop control bytes and for those that cut their number at fixed positions: the digits
    // around it are never glued into another number.
    void controlByteInsideTheNumberIsNoNumber_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("second");
        // Each entry gives the reply around its number. end is the line end that controlbytes::all
        // leaves out, because it would close the line inside the number.
        const struct {
            const char *name;
            Reader reader;
            QByteArray before, number, after;   // the reply around its number
            QByteArray end;                     // a line's end cannot stand inside the number
            bool second = false;                // the number is the second result
        } readers[] = {
            {"Read13", Reader::Read13, "", "12.5", "\r", "\r"},
            {"Read10", Reader::Read10, "", "12.5", "\n", "\n"},
            {"ReadComHelios", Reader::ReadComHelios, "", "12.5", "\r", "\r"},
            {"ReadDMC", Reader::ReadDMC, "", "12.5", "\r", "\r"},
            {"ReadComIBRi", Reader::ReadComIBRi, "K001", "+0012.345", "", ""},
            {"ReadComIBRi2kanal", Reader::ReadComIBRi2kanal, "K001", "+0012.345", "ABC+0001.250", ""},
            {"ReadComIBRi2kanal second", Reader::ReadComIBRi2kanal, "K001+0012.345ABC", "+0001.250", "", "", true},
            {"ReadComIBRi2005", Reader::ReadComIBRi2005, "001", "+12.3456", "\r", "\r"},
            {"ReadComputest", Reader::ReadComputest, ":", "12.3456", "  0.1234\r", ""},
            {"ReadAT180", Reader::ReadAT180, ":12.3456  ", "0.1234", "\r", ""},
            {"ReadComputestSC", Reader::ReadComputestSC, "ABCDEFG ", "12.34567", " X\r", "\r"},
            {"ReadAT200", Reader::ReadAT200, "ABCDE:X ", "123.456789", "HV10 2.5s" + QByteArray(37, 'z') + "\r", "\r"},
            {"ReadBMS", Reader::ReadBMS, "ABCDE:xxx", "123.45", "\n", "\n"},
        };
        // Each reader gets each control byte after places 1 to 3 of its number.
        for (const auto &r : readers)
            for (const char byte : controlbytes::all(r.end))
                for (const int place : {1, 2, 3})
                    QTest::addRow("%s, 0x%02x after %d", r.name, int(byte), place)
                        << r.reader << r.before + controlbytes::inside(r.number, place, byte) + r.after << r.second;
    }
    void controlByteInsideTheNumberIsNoNumber()
    {
        QFETCH(Reader, reader);
        QFETCH(QByteArray, reply);
        QFETCH(bool, second);
        m_sim->send(reply);
        QCOMPARE(m_reader->read(reader, 0), ReadEnd::Done);
        // For the second IBRi value, the number is read from the second result.
        const QString number = second ? m_reader->fromHeidenhainText() : m_reader->fromHeidenhain();
        QVERIFY2(!replydecoder::convert(number), qPrintable(number));
    }

    void controlBytesAroundTheNumberAreFraming()
    {
        // STX before, ETX and DEL after the number: Read13 must still decode 12.5.
        m_sim->send("\x02" "12.5\x03\x7f\r");
        QCOMPARE(m_reader->read(Reader::Read13, 0), ReadEnd::Done);
        QCOMPARE(replydecoder::convert(m_reader->fromHeidenhain()), 12.5);
    }

    void decimalPointBecomesTheLocaleSeparator()
    {
        // Under German, Read13 turns '.' into ',', while Mahr1240 drops it, leaving "125".
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_sim->send("12.5\r");
        QCOMPARE(m_reader->read(Reader::Read13), ReadEnd::Done);
        QCOMPARE(m_reader->fromHeidenhain(), QStringLiteral("12,5"));
        m_sim->send("12.5\r");
        QCOMPARE(m_reader->read(Reader::ReadComMahr1240), ReadEnd::Done);
        QCOMPARE(m_reader->fromHeidenhain(), QStringLiteral("125"));
    }

    void splitReplyIsCollectedWhole()
    {
        // The simulator splits the reply, and Read13NoFlush must join the pieces.
        m_sim->setSplit(2, 15);
        m_sim->send("-0012.75\r");
        QCOMPARE(m_reader->read(Reader::Read13NoFlush), ReadEnd::Done);
        QCOMPARE(m_reader->fromHeidenhain(), QStringLiteral("-0012.75"));
    }

    void stopClickEndsAReadWithinOneSlice()
    {
        // A silent simulator means only the cancel can end the read.
        m_sim->setSilent(true);
        QElapsedTimer sinceClick;
        QTimer::singleShot(100, this, [&] {
            sinceClick.start();
            m_reader->setCancelJob(true);
        });
        QCOMPARE(m_reader->read(Reader::Read13), ReadEnd::Cancelled);
        QVERIFY(sinceClick.isValid());
        // The read must return Cancelled no more than one wait slice after the flag is set.
        QVERIFY2(sinceClick.elapsed() <= THeidenhain6::WaitSliceMs,
                 qPrintable(QStringLiteral("%1 ms").arg(sinceClick.elapsed())));
    }

    void cancelledChannelSendsNothing()
    {
        // With cancel set beforehand, DMX3 must return without sending its "1\r" request. The 50
        // ms wait gives any stray bytes time to arrive.
        m_reader->setCancelJob(true);
        QCOMPARE(m_reader->read(Reader::ReadComDMX3), ReadEnd::Cancelled);
        QTest::qWait(50);
        QCOMPARE(m_sim->received(), QByteArray());
    }

    void muxAsksAgainAfterItsPassLimit()
    {
        m_sim->setSilent(true);
        QTimer::singleShot(1500, this, [&] { m_reader->setCancelJob(true); });
        QCOMPARE(m_reader->read(Reader::ReadComMUX), ReadEnd::Cancelled);
        // Exactly two requests in 1.5 s: the first one, and one more after the first pass limit
        // ran out.
        QCOMPARE(m_sim->received(), QByteArray("A\rA\r"));
    }

    // Twelve characters of a longer line arrive before MUX's pass limit, the rest after it:
    // that reply is dropped whole, its twelve characters are no reading and its rest, which the
    // next attempt receives, is none either; the answer to the next request is the reading.
    void muxDropsAReplyItsPassLimitCut()
    {
        int requests = 0;
        InstrumentSimulator *sim = m_sim.get();
        // The first request gets 12 characters after 30 ms and the "9\r" only after 1.5 s. Every
        // later request gets a full reply after 600 ms. The 6-second cancel is only a backstop,
        // since the read must still end Done.
        m_sim->setReplyHandler([&requests, sim](const QByteArray &received) {
            if (!received.endsWith("A\r"))
                return QByteArray();
            if (++requests == 1) {
                sim->send("+00123.45678", 30);
                sim->send("9\r", 1500);
            } else {
                sim->send("+00000.50000\r", 600);
            }
            return QByteArray();
        });
        QTimer::singleShot(6000, this, [&] { m_reader->setCancelJob(true); });
        QCOMPARE(m_reader->read(Reader::ReadComMUX), ReadEnd::Done);
        QCOMPARE(m_reader->fromHeidenhain(), QStringLiteral("+00000.50000"));
        QVERIFY(requests >= 2);
    }

    void computestRecordSurvivesACancelledCall()
    {
        // The record is cut off after ":12.3" by a cancel at 150 ms, and the flag is cleared
        // before the next read.
        m_sim->send(":12.3");
        QTimer::singleShot(150, this, [&] { m_reader->setCancelJob(true); });
        QCOMPARE(m_reader->read(Reader::ReadComputest), ReadEnd::Cancelled);
        m_reader->setCancelJob(false);
        // The rest of the interrupted record counts as a record of its own.
        m_sim->send("4567890123456789");
        QCOMPARE(m_reader->read(Reader::ReadComputest), ReadEnd::Done);
        // The new record, without a colon, splits into nine characters as main ("456789012") and
        // the next six as second ("345678").
        QCOMPARE(m_reader->fromHeidenhain(), QStringLiteral("456789012"));
        QCOMPARE(m_reader->fromHeidenhainText(), QStringLiteral("345678"));
    }

    // A 'K' restarts the two-value line also when a control byte stands before it.
    void ibri2KanalRestartsAtAKAfterAControlByte()
    {
        // The first 'K' starts a line, and the second 'K', after a control byte, restarts it. The
        // 3-second cancel is only a backstop.
        m_sim->send("K0\x01K001+0012.345ABC+0001.250");
        THeidenhain6 *reader = m_reader.get();
        QTimer::singleShot(3000, reader, [reader] { reader->setCancelJob(true); });
        QCOMPARE(m_reader->read(Reader::ReadComIBRi2kanal), ReadEnd::Done);
        QCOMPARE(m_reader->fromHeidenhain(), QStringLiteral("+0012.345"));
        QCOMPARE(m_reader->fromHeidenhainText(), QStringLiteral("+0001.250"));
    }

    void ibriGivesNineNineNineWhenCancelled()
    {
        // "K00" never completes a value, so the cancelled read leaves "999" as its reading.
        m_sim->send("K00");
        QTimer::singleShot(150, this, [&] { m_reader->setCancelJob(true); });
        QCOMPARE(m_reader->read(Reader::ReadComIBRi), ReadEnd::Cancelled);
        QCOMPARE(m_reader->fromHeidenhain(), QStringLiteral("999"));
    }

    void hangUpEndsAReadAsDeviceLost()
    {
        // The hang-up 100 ms into the read must end it as DeviceLost within a second, with the
        // cancel flag set.
        QTimer::singleShot(100, m_sim.get(), &InstrumentSimulator::hangUp);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(m_reader->read(Reader::Read13), ReadEnd::DeviceLost);
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(m_reader->CancelJob());
        // The next read does not wait: the loss stays until the port is opened again.
        clock.restart();
        QCOMPARE(m_reader->read(Reader::Read13), ReadEnd::DeviceLost);
        // The second read reports DeviceLost within 200 ms, without waiting.
        QVERIFY(clock.elapsed() < 200);
    }

    void closedPortEndsTheChannelsWork()
    {
        // After Close, a read reports NotReady and sets the cancel flag.
        m_reader->Close();
        QCOMPARE(m_reader->read(Reader::Read13), ReadEnd::NotReady);
        QVERIFY(m_reader->CancelJob());
    }

private:
    // Each member is recreated in init and destroyed in cleanup, the reader before the port it
    // uses.
    std::unique_ptr<InstrumentSimulator> m_sim;
    std::unique_ptr<SerialLine> m_port;
    std::unique_ptr<THeidenhain6> m_reader;
};

QTEST_MAIN(TestHeidenhain6)
#include "tst_heidenhain6.moc"
