// The reading engine on a scripted channel: the request steps of each protocol shape,
// the repeat and retry loops, every error policy, cancel, the amplifier codes, and the
// overload and wrap state the two channels share.
#include "fakereadingchannel.h"
#include "formtaster5.h"
#include "globals.h"
#include "instrumentreading.h"
#include "scripteddialogs.h"

#include <QLocale>
#include <QTest>
#include <cmath>

namespace {

// M1 and M2 differ only in "kein" against "keinen", and notices are compared as exact strings, so
// each row must name the text its code path really produces.
const QString M1 = QStringLiteral(
    " Das Programm kann kein Messwert erkennen. Keine Verbindung oder wählen Sie ein anderes Messgerät an. ");
const QString M2 = QStringLiteral(
    " Das Programm kann keinen Messwert erkennen. Keine Verbindung oder wählen Sie ein anderes Messgerät an. ");
// Hint is appended to M1 or M2 in the expected notices of the warning rows, while code 35 gets its
// raw reply text appended instead ("K1x/").
const QString Hint = QStringLiteral(" Schalten Sie zwischen AT 180 und Computest. ");

// "text|second" -> the two reply texts
ReplyTexts reply(const QString &answer)
{
    // Only the first bar splits the answer: "1|2" gives {"1","2"}, "a|b|c" gives {"a","b|c"}, and
    // an answer without a bar gives an empty second text.
    const qsizetype bar = answer.indexOf(u'|');
    if (bar < 0)
        return {answer, {}};
    return {answer.left(bar), answer.mid(bar + 1)};
}

// Wires one InstrumentReading to two scripted channels, a fake amplifier, a CounterWrap and an
// overload counter, so a test can read and change that shared state between reads.
struct Bench {
    FakeReadingChannel one;
    FakeReadingChannel two;
    FakeAmplifierChannel amplifier;
    CounterWrap wrap;
    // Starts at zero for each Bench; overloadStopsAtSecondMark checks that the first mark raises
    // it to 1 and that a later reply without a mark leaves it there.
    quint16 overloadCount = 0;
    // Declared last because members are built in declaration order: the channels, amplifier, wrap
    // and counter passed in must already exist when reading is constructed.
    InstrumentReading reading{one, two, amplifier, wrap, overloadCount};

    // Any number other than 2 selects channel one, so the tests only ever pass 1 or 2.
    FakeReadingChannel &channel(int number) { return number == 2 ? two : one; }
    // Queues `answers` for both the reader and the assembled lines of the channel.
    void script(int number, const QStringList &answers)
    {
        // Each answer goes into both queues in the same order, so a row need not know whether its
        // code reads through the reply reader or through assembled lines. The line copy keeps the
        // bar, for example "K1x|1.0" whole.
        for (const QString &answer : answers) {
            channel(number).replies.enqueue(reply(answer));
            channel(number).lines.enqueue(answer);
        }
    }
    // The second argument is always 7, which is why policies expects "stop <code> 7" and amplifier
    // expects "HPXread 7". The flag defaults to 0 for every caller except steps.
    ReadResult read(int number, int code, double &main, double &second, int flag = 0)
    {
        return number == 2 ? reading.TT2GetVal(code, 7, main, second, flag)
                           : reading.TT1GetVal(code, 7, main, second, flag);
    }
};

// An invalid expected value means the output must still hold `before`, so a row can assert that a
// value was left untouched. The 1e-9 tolerance absorbs conversion rounding, and the message prints
// 17 significant digits so that even a tiny mismatch is visible.
void compareValue(double actual, const QVariant &expected, double before)
{
    const double wanted = expected.isValid() ? expected.toDouble() : before;
    QVERIFY2(std::abs(actual - wanted) < 1e-9,
             qPrintable(QStringLiteral("%1 != %2").arg(actual, 0, 'g', 17).arg(wanted, 0, 'g', 17)));
}

} // namespace

class TestInstrumentReading : public QObject
{
    Q_OBJECT

private slots:
    // Sets the C locale as the default so that any QLocale-based number conversion uses the dot,
    // whatever the machine's locale, before any row runs.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void steps_data();
    void steps();
    void policies_data();
    void policies();
    void cancelledOnEntryDoesNothing();
    void watchdogOffAfterCancel();
    void amplifier_data();
    void amplifier();
    void overloadStopsAtSecondMark();
    void wrapStateIsSharedByTheChannels();
};

// Each row gives a channel, code, flag and scripted answers, plus the exact sequence of channel
// actions the read must log, joined by "; ". When an answer does not satisfy the code, the log
// shows the engine pausing and repeating its request or read until a later answer does.
void TestInstrumentReading::steps_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("log");

    // Code 8 on channel one asks twice, first after 20 and then after 50; with flag 1 the second
    // request becomes <05> instead of <02>. On channel two, code 8 makes a single exchange.
    QTest::newRow("ch1 8 two STX") << 1 << 8 << 0 << QStringList{"1", "12.5"}
        << "wait 20; send <02>; line; wait 50; send <02>; line";
    QTest::newRow("ch1 8 flag ENQ") << 1 << 8 << 1 << QStringList{"1", "12.5"}
        << "wait 20; send <02>; line; wait 50; send <05>; line";
    QTest::newRow("ch1 9") << 1 << 9 << 0 << QStringList{"12.5"} << "wait 10; send <02>; line";
    // "abc" does not convert, so the engine waits 1, then repeats the whole wait, request and
    // read, and "12.5" ends the loop.
    QTest::newRow("ch1 9 retry yields") << 1 << 9 << 0 << QStringList{"abc", "12.5"}
        << "wait 10; send <02>; line; wait 1; wait 10; send <02>; line";
    QTest::newRow("ch1 11 IBRi line") << 1 << 11 << 0 << QStringList{"01+012.5"}
        << "wait 1; watchdog on; send DAS 1.1<0d>; wait 20; line; watchdog off";
    QTest::newRow("ch1 27 IBRi line") << 1 << 27 << 0 << QStringList{"01+012.5"}
        << "wait 1; watchdog on; send DAS 1.3<0d>; wait 20; line; watchdog off";
    QTest::newRow("ch1 1100 IBRi reader") << 1 << 1100 << 0 << QStringList{"12.5"}
        << "flush; send DAS 1.1<0d>; read ReadComIBRi 0";
    QTest::newRow("ch1 1600 IBRi reader") << 1 << 1600 << 0 << QStringList{"12.5"}
        << "flush; send DAS 2.0<0d>; read ReadComIBRi 0";
    // The first read uses Read13NoFlush on "x", then a separate ReadComIBRi2005 read takes "4.75";
    // both reads come after one flush and one request.
    QTest::newRow("ch1 1300 IBRi 2005") << 1 << 1300 << 0 << QStringList{"x", "4.75"}
        << "flush; wait 10; send DAS 1<0d>; wait 10; read Read13NoFlush 0; wait 10; read ReadComIBRi2005 0";
    QTest::newRow("ch1 35 IBRi two values") << 1 << 35 << 0 << QStringList{"1|2"}
        << "flush; send DAS<0d>; read ReadComIBRi2kanal 0";
    QTest::newRow("ch1 18 MUX") << 1 << 18 << 0 << QStringList{"A01000012.5"}
        << "flush; read ReadComMUX 0";
    QTest::newRow("ch1 19 DTR pulse") << 1 << 19 << 0 << QStringList{"12.5"}
        << "watchdog on; dtr off; wait 120; dtr on; line; watchdog off";
    QTest::newRow("ch1 1900 Helios") << 1 << 1900 << 0 << QStringList{"1.5"}
        << "flush; dtr on; read ReadComHelios 0; dtr off";
    QTest::newRow("ch1 line group") << 1 << 85 << 0 << QStringList{"5678"}
        << "watchdog on; line; watchdog off";
    QTest::newRow("ch1 22 AFG") << 1 << 22 << 0 << QStringList{"1"}
        << "watchdog on; send ?; wait 20; line; watchdog off";
    QTest::newRow("ch1 79") << 1 << 79 << 0 << QStringList{"1"}
        << "watchdog on; send *00D<0d>; line; watchdog off";
    QTest::newRow("ch1 83") << 1 << 83 << 0 << QStringList{"00000001000000002"}
        << "watchdog on; send n; line; watchdog off";
    // Lines are read until one has 13 to 15 characters: "12#5" (4) and "0012.5#0045.2500" (16) are
    // rejected, and "0012.5#0045.25" (14) is taken.
    QTest::newRow("ch1 21 until 13 to 15 characters") << 1 << 21 << 0
        << QStringList{"12#5", "0012.5#0045.2500", "0012.5#0045.25"}
        << "busy on; line; wait 1; line; wait 1; line";
    // "1#2" (3 characters) is read again after "busy on" is set a second time, and "-012.5#0012.3"
    // (13) ends the loop.
    QTest::newRow("ch1 2100 until 13 or 14 characters") << 1 << 2100 << 0
        << QStringList{"1#2", "-012.5#0012.3"}
        << "busy on; read Readmotorcap 0; wait 1; busy on; read Readmotorcap 0";
    QTest::newRow("ch1 36 no request") << 1 << 36 << 0 << QStringList{"1#2"} << "line";
    QTest::newRow("ch1 69") << 1 << 69 << 0 << QStringList{"1#2"} << "wait 1; send m; line";
    QTest::newRow("ch1 3800 Digicon") << 1 << 3800 << 0 << QStringList{"1#2", "  12.5#-0012.5"}
        << "read ReadDigicon3 0; wait 1; read ReadDigicon3 0";
    QTest::newRow("ch1 28") << 1 << 28 << 0 << QStringList{"1"}
        << "flush; send <0d>; wait 10; read Read13 0";
    QTest::newRow("ch1 39 Microtest") << 1 << 39 << 0 << QStringList{"1a", "123.45a"}
        << "wait 10; read ReadComMicrotestA 0; wait 10; read ReadComMicrotestA 0";
    QTest::newRow("ch1 42 MAV until 27") << 1 << 42 << 0
        << QStringList{"12345", "ABCDEFGHI  12.50XXXXX-0003.25"}
        << "read ReadMAV2 0; wait 1; read ReadMAV2 0";
    QTest::newRow("ch1 50 ComputestSC") << 1 << 50 << 0 << QStringList{"12.5"}
        << "wait 10; read ReadComputestSC 0";
    QTest::newRow("ch1 60") << 1 << 60 << 0 << QStringList{"1"} << "send ?; wait 45; read Read13NoFlush 0";
    QTest::newRow("ch1 62 DTR") << 1 << 62 << 0 << QStringList{"7.5"}
        << "flush; dtr off; wait 200; dtr on; read Read13 0";
    QTest::newRow("ch1 66") << 1 << 66 << 0 << QStringList{"1"} << "wait 1; send ?; line";
    QTest::newRow("ch1 71 DigiRock") << 1 << 71 << 0 << QStringList{"XXXXXXXXXX 45.5 HRC", "x"}
        << "read ReadDigiRock 0; read Read13 0";
    // Code 72 sends its request again on every pass; "12" is rejected and "  0012.5" accepted.
    QTest::newRow("ch1 72 request each pass") << 1 << 72 << 0 << QStringList{"12", "  0012.5"}
        << "send m<0d>; wait 1; read Read13 0; send m<0d>; wait 1; read Read13 0";
    QTest::newRow("ch1 73 Mark10") << 1 << 73 << 0 << QStringList{"12.55"}
        << "send ?<0d>; wait 10; read ReadMArk10 0";
    QTest::newRow("ch1 5700 Mahr") << 1 << 5700 << 0 << QStringList{"M1", "M+12345"}
        << "wait 100; send M<0d>; read ReadComMahr1240 0; wait 100; send M<0d>; read ReadComMahr1240 0";
    QTest::newRow("ch1 800 flag beeps") << 1 << 800 << 1 << QStringList{"1.5"}
        << "read HeidenhainGetVal5 1; beep";
    QTest::newRow("ch1 900 request") << 1 << 900 << 0 << QStringList{"1.5"} << "read HeidenhainGetVal5 0";
    QTest::newRow("ch1 6 TWIN") << 1 << 6 << 0 << QStringList{"1"} << "send M; read ReadTWIN 0";
    // Code 0 on channel one and code 1 on channel two do nothing, so their logs stay empty.
    QTest::newRow("ch1 0 nothing") << 1 << 0 << 0 << QStringList{} << "";
    QTest::newRow("ch2 line group") << 2 << 5 << 0 << QStringList{"3.25"}
        << "wait 1; watchdog on; line; watchdog off";
    QTest::newRow("ch2 10") << 2 << 10 << 0 << QStringList{"3.25"}
        << "wait 1; watchdog on; send ?; line; watchdog off";
    QTest::newRow("ch2 19 DTR pulse") << 2 << 19 << 0 << QStringList{"12.5"}
        << "wait 1; watchdog on; dtr off; wait 120; dtr on; line; watchdog off";
    QTest::newRow("ch2 57") << 2 << 57 << 0 << QStringList{"ST+012.3456"}
        << "wait 1; watchdog on; send M<0d>; line; watchdog off";
    QTest::newRow("ch2 8 one exchange") << 2 << 8 << 0 << QStringList{"1"} << "wait 10; send <02>; line";
    QTest::newRow("ch2 9 flag ENQ") << 2 << 9 << 1 << QStringList{"1"} << "wait 10; send <05>; line";
    // "0112" has 4 characters and is refused; the request is sent again, and "015.5000" (8) ends
    // the loop.
    QTest::newRow("ch2 80 IBRi until 8 characters") << 2 << 80 << 0 << QStringList{"0112", "015.5000"}
        << "wait 2; watchdog on; send DAS 1.4<0d>; wait 20; wait 0; line; "
           "send DAS 1.4<0d>; wait 20; wait 0; line; watchdog off";
    QTest::newRow("ch2 2700 IBRi reader") << 2 << 2700 << 0 << QStringList{"1"}
        << "flush; send DAS 1.3<0d>; read ReadComIBRi 0";
    QTest::newRow("ch2 18 MUX 2004") << 2 << 18 << 0 << QStringList{"A01000012.5"}
        << "read ReadComMUX2004 0";
    QTest::newRow("ch2 1900 Helios pulses") << 2 << 1900 << 0 << QStringList{"1.5", "-00001.5"}
        << "dtr off; wait 100; wait 0; dtr on; wait 100; read ReadComHelios2004 0; "
           "dtr off; wait 100; wait 0; dtr on; wait 100; read ReadComHelios2004 0";
    // Channel two's code 21 turns its lines off, sends <01> through port 1 before each read, and
    // restores the lines only after the accepted reply.
    QTest::newRow("ch2 21 SOH on port 1") << 2 << 21 << 0 << QStringList{"short", "  12.5#-0012.5"}
        << "lines off; port1 <01>; read ReadDigiconC 0; wait 1; port1 <01>; read ReadDigiconC 0; lines back";
    QTest::newRow("ch2 28 LTTD") << 2 << 28 << 0 << QStringList{"1"} << "flush; read Read13LTTD 3";
    QTest::newRow("ch2 62 line") << 2 << 62 << 0 << QStringList{"1"} << "flush; dtr off; wait 200; dtr on; line";
    QTest::newRow("ch2 6911") << 2 << 6911 << 0 << QStringList{"12#5"} << "wait 1; send m; line";
    QTest::newRow("ch2 2200") << 2 << 2200 << 0 << QStringList{"1"} << "read Read13 0";
    QTest::newRow("ch2 8000 flag") << 2 << 8000 << 1 << QStringList{"1"} << "read HeidenhainGetVal 1";
    QTest::newRow("ch2 8000 request") << 2 << 8000 << 0 << QStringList{"1"} << "read HeidenhainGetVal 0";
    QTest::newRow("ch2 1 nothing") << 2 << 1 << 0 << QStringList{} << "";
}

// Beyond the exact log, checks that a read driven only by its script never raises the cancel flag
// and never touches the other channel.
void TestInstrumentReading::steps()
{
    QFETCH(int, channel);
    QFETCH(int, code);
    QFETCH(int, flag);
    QFETCH(QStringList, answers);
    QFETCH(QString, log);
    ScriptedDialogs dialogs;
    Bench bench;
    bench.script(channel, answers);
    double main = MainBefore;
    double second = SecondBefore;
    bench.read(channel, code, main, second, flag);
    QCOMPARE(bench.channel(channel).log.join(QStringLiteral("; ")), log);
    QVERIFY(!bench.channel(channel).cancelFlag);
    // The channel not being read must log nothing, even though the two share one engine.
    QVERIFY(bench.channel(channel == 1 ? 2 : 1).log.isEmpty());
}

// Rows cover each outcome: Ok, Cancelled, NotConverted, Failed and NoValue, along with whether the
// channel was stopped, how many beeps were logged, and which notices were queued.
void TestInstrumentReading::policies_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("answers");   // then the queue runs dry: cancel
    QTest::addColumn<QString>("cancelText");    // what the cancelled read returns
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<QVariant>("main");
    QTest::addColumn<QVariant>("second");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    QTest::newRow("retry bad then good") << 1 << 9 << QStringList{"abc", "0012.5"} << ""
        << ReadStatus::Ok << QVariant(12.5) << Kept << false << 0 << none;
    QTest::newRow("retry until cancelled") << 2 << 24 << QStringList{"abc", "x"} << ""
        << ReadStatus::Cancelled << Kept << Kept << false << 0 << none;
    // Code 83 converts 12.5 from "00012.50abc" and then cancels on the next attempt, and main
    // keeps 12.5: a failed attempt does not roll values back.
    QTest::newRow("retry keeps values of a failed attempt") << 1 << 83 << QStringList{"00012.50abc"} << ""
        << ReadStatus::Cancelled << QVariant(12.5) << Kept << false << 0 << none;
    // The first reply's third field "xxxxxxx" fails, so the read repeats; the values come from the
    // second reply, giving 13.5 and 35.56.
    QTest::newRow("retry third field then good") << 1 << 52
        << QStringList{"  12.50;0034.56;xxxxxxxE", "  13.50;0035.56;0001.23E"} << ""
        << ReadStatus::Ok << QVariant(13.5) << QVariant(35.56) << false << 0 << none;
    QTest::newRow("warn M1 stops channel") << 1 << 33 << QStringList{"HV"} << ""
        << ReadStatus::Cancelled << Kept << Kept << true << 1 << QStringList{M1 + Hint};
    QTest::newRow("warn M2 stops channel") << 1 << 5000 << QStringList{"?"} << ""
        << ReadStatus::Cancelled << Kept << Kept << true << 1 << QStringList{M2 + Hint};
    // Code 35 stops the channel and warns with M2 followed by the raw text "K1x/" instead of Hint.
    QTest::newRow("35 stop then warn with raw text") << 1 << 35 << QStringList{"K1x|1.0"} << ""
        << ReadStatus::Cancelled << Kept << Kept << true << 1 << QStringList{M2 + "K1x/"};
    QTest::newRow("35 two values") << 1 << 35 << QStringList{"-00045.5|0012.34"} << ""
        << ReadStatus::Ok << QVariant(-45.5) << QVariant(12.34) << false << 0 << none;
    QTest::newRow("ignored keeps value") << 1 << 800 << QStringList{"x"} << ""
        << ReadStatus::NotConverted << Kept << Kept << false << 0 << none;
    QTest::newRow("ignored 40 keeps both") << 2 << 40 << QStringList{"abcdef 04000.0d"} << ""
        << ReadStatus::NotConverted << Kept << Kept << false << 0 << none;
    // This policy writes 0.0 to main on a failed conversion while the second value stays
    // untouched.
    QTest::newRow("zero 66") << 1 << 66 << QStringList{"x"} << ""
        << ReadStatus::NotConverted << QVariant(0.0) << Kept << false << 0 << none;
    QTest::newRow("zero ch2 6911") << 2 << 6911 << QStringList{"a#5"} << ""
        << ReadStatus::NotConverted << QVariant(0.0) << Kept << false << 0 << none;
    QTest::newRow("caller 18") << 1 << 18 << QStringList{"A01xyz"} << ""
        << ReadStatus::Failed << Kept << Kept << false << 0 << none;
    QTest::newRow("caller 71") << 1 << 71 << QStringList{"short", "x"} << ""
        << ReadStatus::Failed << Kept << Kept << false << 0 << none;
    QTest::newRow("caller ch2 28") << 2 << 28 << QStringList{"E"} << ""
        << ReadStatus::Failed << Kept << Kept << false << 0 << none;
    QTest::newRow("beep ch2 44") << 2 << 44 << QStringList{"x"} << ""
        << ReadStatus::NotConverted << Kept << Kept << false << 1 << none;
    QTest::newRow("beep and stop ch2 8000") << 2 << 8000 << QStringList{"x"} << ""
        << ReadStatus::Cancelled << Kept << Kept << true << 1 << none;
    // For these reader codes a cancel whose text is "999" writes 999 into main, but the row below
    // shows a cancelled "12.5" leaves main as it was.
    QTest::newRow("1100 cancel gives 999") << 1 << 1100 << QStringList{} << "999"
        << ReadStatus::Cancelled << QVariant(999.0) << Kept << false << 0 << none;
    QTest::newRow("ch2 2700 cancel gives 999") << 2 << 2700 << QStringList{} << "999"
        << ReadStatus::Cancelled << QVariant(999.0) << Kept << false << 0 << none;
    QTest::newRow("1100 cancel with a previous text") << 1 << 1100 << QStringList{} << "12.5"
        << ReadStatus::Cancelled << Kept << Kept << false << 0 << none;
    QTest::newRow("1300 cancel converts nothing") << 1 << 1300 << QStringList{"x"} << "4.5"
        << ReadStatus::Cancelled << Kept << Kept << false << 0 << none;
    QTest::newRow("29 cancel converts nothing") << 1 << 29 << QStringList{} << "1.2"
        << ReadStatus::Cancelled << Kept << Kept << false << 0 << none;
    QTest::newRow("66 cancel converts nothing") << 1 << 66 << QStringList{} << "5"
        << ReadStatus::Cancelled << Kept << Kept << false << 0 << none;
    QTest::newRow("ch2 6911 cancel converts nothing") << 2 << 6911 << QStringList{} << "5#1"
        << ReadStatus::Cancelled << Kept << Kept << false << 0 << none;
    // Code 47 has no entry, so the read reports NoValue and logs nothing.
    QTest::newRow("code without a row") << 1 << 47 << QStringList{} << ""
        << ReadStatus::NoValue << Kept << Kept << false << 0 << none;
    QTest::newRow("6 TWIN stores nothing") << 1 << 6 << QStringList{"12.5"} << ""
        << ReadStatus::NoValue << Kept << Kept << false << 0 << none;
    // The second text "!>" adds the emergency notice, while a plain ">" ends with NoValue and no
    // notice; neither stores a value.
    QTest::newRow("2100 prompt ends without values") << 1 << 2100 << QStringList{"+++++++++++++++++++|>"} << ""
        << ReadStatus::NoValue << Kept << Kept << false << 0 << none;
    QTest::newRow("2100 emergency prompt") << 1 << 2100 << QStringList{"+++++++++++++++++++|!>"} << ""
        << ReadStatus::NoValue << Kept << Kept << false << 0 << QStringList{"Notaus! Emergency switch!"};
    QTest::newRow("2100 value") << 1 << 2100 << QStringList{"-012.5#0012.3"} << ""
        << ReadStatus::Ok << QVariant(-12.5) << QVariant(12.3) << false << 0 << none;
}

void TestInstrumentReading::policies()
{
    QFETCH(int, channel);
    QFETCH(int, code);
    QFETCH(QStringList, answers);
    QFETCH(QString, cancelText);
    QFETCH(ReadStatus, status);
    QFETCH(QVariant, main);
    QFETCH(QVariant, second);
    QFETCH(bool, stopped);
    QFETCH(int, beeps);
    QFETCH(QStringList, messages);
    // Sets the language to German before the read so that the warning texts match M1, M2 and Hint.
    globals::LangNo = globals::LangGerman;  // the instruments' texts as the program words them in German
    ScriptedDialogs dialogs;
    Bench bench;
    bench.script(channel, answers);
    bench.channel(channel).cancelText = cancelText;

    double mainValue = MainBefore;
    double secondValue = SecondBefore;
    const ReadResult result = bench.read(channel, code, mainValue, secondValue);
    QCOMPARE(result.status, status);
    compareValue(mainValue, main, MainBefore);
    compareValue(secondValue, second, SecondBefore);
    const QStringList &log = bench.channel(channel).log;
    // A stopped row must log exactly one "stop " entry, and that entry must carry this code and
    // the fixed 7.
    QCOMPARE(log.filter(QStringLiteral("stop ")).size(), stopped ? 1 : 0);
    if (stopped)
        QVERIFY(log.contains(QStringLiteral("stop %1 7").arg(code)));
    QCOMPARE(log.count(QStringLiteral("beep")), beeps);
    // Told once the reading is over, never shown inside it.
    QVERIFY(dialogs.shown.isEmpty());
    // Warnings must be queued on the channel as notices in order; the check above shows that no
    // dialog is opened during the read itself.
    QCOMPARE(bench.channel(channel).notices, messages);
    if (status == ReadStatus::Failed)
        QVERIFY(!result.message.isEmpty());
    // For code 2100, any ending other than Ok must leave channel one's motorCapBusy cleared after
    // the "busy on" the read sets.
    if (code == 2100)
        QVERIFY(status == ReadStatus::Ok || !bench.one.motorCapBusy);
}

// A cancel flag that is already set makes the read return Cancelled before any step, so nothing is
// logged and main keeps its value even though a reply waits in the queue.
void TestInstrumentReading::cancelledOnEntryDoesNothing()
{
    Bench bench;
    bench.one.cancelFlag = true;
    bench.script(1, {"12.5"});
    double main = MainBefore;
    double second = SecondBefore;
    QCOMPARE(bench.reading.TT1GetVal(9, 7, main, second, 0).status, ReadStatus::Cancelled);
    QVERIFY(bench.one.log.isEmpty());
    QCOMPARE(main, MainBefore);
}

// With nothing scripted, code 13 reaches the dry queue and cancels, and the watchdog must still
// end switched off, as the last logged action.
void TestInstrumentReading::watchdogOffAfterCancel()
{
    Bench bench;
    double main = MainBefore;
    double second = SecondBefore;
    QCOMPARE(bench.reading.TT1GetVal(13, 7, main, second, 0).status, ReadStatus::Cancelled);
    QCOMPARE(bench.one.log.constLast(), QStringLiteral("watchdog off"));
    QVERIFY(!bench.one.watchdogOn);
}

// A result of 1 stores 0.25 in main; a result of 0 or -1 gives NoValue and leaves main alone. No
// case writes to second.
void TestInstrumentReading::amplifier_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("result");
    QTest::addColumn<ReadStatus>("status");
    QTest::addColumn<double>("main");
    QTest::newRow("ch1 37 value") << 1 << 37 << 1 << ReadStatus::Ok << 0.25;
    QTest::newRow("ch1 37 buffer empty") << 1 << 37 << 0 << ReadStatus::NoValue << MainBefore;
    QTest::newRow("ch2 77 value") << 2 << 77 << 1 << ReadStatus::Ok << 0.25;
    QTest::newRow("ch2 77 failure") << 2 << 77 << -1 << ReadStatus::NoValue << MainBefore;
}

void TestInstrumentReading::amplifier()
{
    QFETCH(int, channel);
    QFETCH(int, code);
    QFETCH(int, result);
    QFETCH(ReadStatus, status);
    QFETCH(double, main);
    Bench bench;
    bench.amplifier.result = result;
    bench.amplifier.value = 0.25;
    double mainValue = MainBefore;
    double secondValue = SecondBefore;
    QCOMPARE(bench.read(channel, code, mainValue, secondValue).status, status);
    QCOMPARE(mainValue, main);
    QCOMPARE(secondValue, SecondBefore);
    // The amplifier codes go only through the amplifier, so both the amplifier log and the channel
    // log check that no serial step ran.
    QCOMPARE(bench.amplifier.log, QStringList{QStringLiteral("HPXread 7")});
    QVERIFY(bench.channel(channel).log.isEmpty());
}

// Code 42: the first overload mark is counted, the second (on either channel) stops the
// channel that sees it.
void TestInstrumentReading::overloadStopsAtSecondMark()
{
    // The two channels expect different reply layouts for code 42; both carry -3.25 as their last
    // number, which ends up in main.
    const QString full = QStringLiteral("ABCDEFGHI  12.50XXXXX-0003.25");
    const QString fullCh2 = QStringLiteral("AAAAAAA 12.500XXXXXX-0003.2");
    Bench bench;
    double main = MainBefore;
    double second = SecondBefore;

    // The "**" second text is an overload mark: the first one is counted and the read still
    // succeeds.
    bench.script(1, {full + "|**"});
    QCOMPARE(bench.reading.TT1GetVal(42, 7, main, second, 0).status, ReadStatus::Ok);
    QCOMPARE(bench.overloadCount, quint16(1));
    QCOMPARE(main, -3.25);
    QVERIFY(!bench.one.cancelFlag);

    // A blank second text carries no mark and leaves the count at 1.
    bench.script(1, {full + "| "});
    QCOMPARE(bench.reading.TT1GetVal(42, 7, main, second, 0).status, ReadStatus::Ok);
    QCOMPARE(bench.overloadCount, quint16(1));

    main = MainBefore;
    // Channel two sees the second mark, so it cancels itself, stores nothing in main, and leaves
    // channel one's cancel flag clear.
    bench.script(2, {fullCh2 + "|**"});
    QCOMPARE(bench.reading.TT2GetVal(42, 7, main, second, 0).status, ReadStatus::Cancelled);
    QVERIFY(bench.two.cancelFlag);
    QVERIFY(bench.two.log.contains(QStringLiteral("cancel")));
    QCOMPARE(main, MainBefore);
    QVERIFY(!bench.one.cancelFlag);
}

// The raw counter values of code 40 read alternately on both channels wrap as one sequence.
void TestInstrumentReading::wrapStateIsSharedByTheChannels()
{
    // Assigning a default CounterWrap clears the 5 set just before, so the final WrapCount of 1
    // comes from these reads alone.
    Bench bench;
    bench.wrap.WrapCount = 5;
    bench.wrap = CounterWrap{};  // the start command
    // The raw second value rises 2000, 4000, 6000, then drops to 3.0, read as 6556.6 (3.0 +
    // 6553.6). The next read on channel one keeps that offset: 10.0 becomes 6563.6.
    const struct {
        int channel;
        const char *reply;
        double second;
    } readings[] = {
        {1, "0001.0 02000.0d", 2000.0},
        {2, "0001.0 04000.0d", 4000.0},
        {1, "0001.0 06000.0d", 6000.0},
        {2, "0001.0 00003.0d", 6556.6},
        {1, "0001.0 00010.0d", 6563.6},
    };
    for (const auto &reading : readings) {
        bench.script(reading.channel, {QString::fromLatin1(reading.reply)});
        double main = MainBefore;
        double second = SecondBefore;
        QCOMPARE(bench.read(reading.channel, 40, main, second).status, ReadStatus::Ok);
        QCOMPARE(main, 1.0);
        QVERIFY2(std::abs(second - reading.second) < 1e-9, qPrintable(QString::number(second)));
    }
    // One drop across the five reads leaves one wrap counted, although the drop and the following
    // read came on different channels.
    QCOMPARE(bench.wrap.WrapCount, 1);
}

// Runs the tests under a QCoreApplication, so no GUI is created.
QTEST_GUILESS_MAIN(TestInstrumentReading)
#include "tst_instrumentreading.moc"
