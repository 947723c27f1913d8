// The motor protocol table without a port: command steps per type and operation (the
// worked examples of the operations), framing, clamping and its warnings, every type's row,
// the reads with their parse hooks, and the reply collection rules including replies split
// over blocks.
#include "motorprotocols.h"
#include "motorreplycollector.h"

#include <QTest>

#include <limits>

namespace {

// The Line steps of an operation, framed and concatenated; waits and reads as markers.
QByteArray wire(int type, MotorOp op, const MotorArgs &args)
{
    QByteArray out;
    // Each Line step goes through the type's own framing, so the expected strings carry CR,
    // brackets or a prefix. Every other step kind becomes a marker such as <20> for a 20 ms wait,
    // so one byte string checks the commands and the pauses in order.
    for (const MotorStep &s : motorprotocols::commands(type, op, args).steps) {
        switch (s.kind) {
        case MotorStep::Kind::Line: out += motorprotocols::framed(type, s.text); break;
        case MotorStep::Kind::Wait: out += "<" + QByteArray::number(s.ms) + ">"; break;
        case MotorStep::Kind::Standstill: out += "<still>"; break;
        case MotorStep::Kind::PositionRead: out += "<pos>"; break;
        case MotorStep::Kind::EscStop: out += "<esc>"; break;
        case MotorStep::Kind::BlankReset: out += "<blank>"; break;
        // The marker drops the first character of the step's text, so StartCom on type 4 shows up
        // as <start 03>, with 03 as the DA58 channel.
        case MotorStep::Kind::FmStart: out += "<start " + s.text.mid(1) + ">"; break;
        }
    }
    return out;
}

} // namespace

class TestMotorProtocols : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a type, an operation, a value in mm or a speed, a step count per mm and the
    // expected wire bytes with markers.
    void commands_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<MotorOp>("op");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("steps");
        QTest::addColumn<QByteArray>("expected");
        const auto row = [](const char *name, int type, MotorOp op, double v, double s, const QByteArray &e) {
            QTest::newRow(name) << type << op << v << s << e;
        };
        // The distance is the value in mm times stepsPerMM, signed with + or - and ended by CR:
        // -1.0 × 200 gives -200. GoA then waits 20 ms and checks for standstill.
        row("1 back -1 mm at 200", 1, MotorOp::GoA, -1.0, 200, "-200\r<20><still>");
        row("1 forward 1 mm at 200", 1, MotorOp::GoA, 1.0, 200, "+200\r<20><still>");
        // -0.019 × 100 = -1.9 is cut toward zero to -1, not rounded to -2. GoANoAM waits 100 ms
        // before the line and does not check for standstill afterwards.
        row("1 cut toward zero", 1, MotorOp::GoANoAM, -0.019, 100, "<100>-1\r");
        // 0.001 × 100 = 0.1 is cut to 0, which still carries a plus sign.
        row("1 tiny forward is +0", 1, MotorOp::GoANoAM, 0.001, 100, "<100>+0\r");
        row("1 microstep waits 50", 1, MotorOp::GoAMicrostep, 0.05, 20, "+1\r<50>");
        row("1 zero", 1, MotorOp::Zero, 0, 20, "o\r<10>Z\r<20>Z\r<20>Z\r<20>o\r<10>");
        row("0 negative distance", 0, MotorOp::GoANoAM, -6.0, 20, "<100>:DR -120\r");
        // Type 7 shortens only backward moves: -1.0 × 100 = -100 becomes -98, while the forward
        // 100 stays.
        row("7 back shortened by 2 %", 7, MotorOp::GoA, -1.0, 100, "MR=-98\r<still>");
        row("7 forward not shortened", 7, MotorOp::GoA, 1.0, 100, "MR=100\r<still>");
        row("5 speed 1 raised to 60", 5, MotorOp::SetSpeed, 1, 20, "#1o60\r");
        row("5 speed capped at 25000", 5, MotorOp::SetSpeed, 65535, 20, "#1o25000\r");
        row("6 speed capped at 255", 6, MotorOp::SetSpeed, 100, 20, "smsspd 255\r");
        // Type 4 sends the speed as four hex digits: 200 is held at 80, which is 0050 in hex.
        row("4 speed 200 limited to 80", 4, MotorOp::SetSpeed, 200, 20, "[1VP0050]");
        row("4 accel 0 raised to 1", 4, MotorOp::SetAccel, 0, 20, "[1AP0001]");
        row("4 go zero", 4, MotorOp::GoZero, 0, 20, "[1FA00000000]");
        // -1.0 × 20 = -20 is sent as eight hex digits of 32-bit two's complement, FFFFFFEC.
        row("4 negative move two's complement", 4, MotorOp::GoA, -1.0, 20, "[1FRFFFFFFEC]");
        row("4 start with DA58 channel", 4, MotorOp::StartCom, 0, 20, "<start 03>");
        // Type 2 sends raw bytes without framing, and speed 100 becomes the byte FF. The explicit
        // size of 4 keeps the embedded zero byte in the next row from ending the literal early.
        row("2 speed 100 is $FF", 2, MotorOp::SetSpeed, 100, 20, QByteArray("\x01\xFF\x02\xFF", 4));
        row("2 speed 0 is a zero byte", 2, MotorOp::SetSpeed, 0, 20, QByteArray("\x01\x00\x02\x00", 4));
        // Type 5 zeroing places position reads between its lines instead of fixed waits.
        row("5 zero reads the position", 5, MotorOp::Zero, 0, 20, "#1c\r<pos><pos>#1c\r<pos>");
        row("6 limit waits between", 6, MotorOp::LimitNormallyOpen, 0, 20, "stopinv 1\r<10>smstore\r");
        row("1 break is ESC", 1, MotorOp::Break, 0, 20, "<esc>");
        row("1 reset is a blank", 1, MotorOp::Reset, 0, 20, "<blank>");
        // Type 3 and the no-motor type both give an empty step list, so nothing is sent for these
        // operations.
        row("3 runs programs only", 3, MotorOp::GoA, 10, 20, "");
        row("99 has no commands", MotorTypNone, MotorOp::GoA, 10, 20, "");
        // Values from a damaged settings file never reach the wire as wrapped integers.
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // 2147483647 and -2147483648 are the signed 32-bit limits; out-of-range speeds are held
        // there, and NaN becomes 0.
        row("1 speed 1e308 held", 1, MotorOp::SetSpeed, 1e308, 20, "V 2147483647\r");
        row("1 speed nan is 0", 1, MotorOp::SetSpeed, nan, 20, "V 0\r");
        row("1 speed -inf held", 1, MotorOp::SetSpeed, -inf, 20, "V -2147483648\r");
        // The step count is held as well: 1 mm times an infinite stepsPerMM is sent as the 32-bit
        // maximum.
        row("1 steps inf held", 1, MotorOp::GoANoAM, 1, inf, "<100>+2147483647\r");
        row("7 steps nan is 0", 7, MotorOp::GoA, 1, nan, "MR=0\r<still>");
        // A NaN speed on type 4 ends at that type's minimum of 1, not at 0.
        row("4 speed nan raised to 1", 4, MotorOp::SetSpeed, nan, 20, "[1VP0001]");
        row("6 speed -1e308 held", 6, MotorOp::SetSpeed, -1e308, 20, "smsspd -2147483648\r");
    }
    void commands()
    {
        QFETCH(int, type);
        QFETCH(MotorOp, op);
        QFETCH(double, value);
        QFETCH(double, steps);
        QFETCH(QByteArray, expected);
        // The designated initialisers leave every other MotorArgs field at its default.
        QCOMPARE(wire(type, op, {.value = value, .stepsPerMM = steps}), expected);
    }

    // 100 is the largest type 2 speed that fits the byte. 101 and 1000 would go past it, so they
    // are held at FF and carry a warning.
    void speedByteClampWarns_data()
    {
        QTest::addColumn<double>("speed");
        QTest::addColumn<bool>("warns");
        QTest::newRow("100 fits") << 100.0 << false;
        QTest::newRow("101 would wrap") << 101.0 << true;
        QTest::newRow("1000 would wrap") << 1000.0 << true;
    }
    void speedByteClampWarns()
    {
        QFETCH(double, speed);
        QFETCH(bool, warns);
        const MotorCommands c = motorprotocols::commands(MotorTyp2, MotorOp::SetSpeed, {.value = speed});
        QCOMPARE(!c.warning.isEmpty(), warns);
        // The second step holds the speed byte, and it is FF in all three rows.
        QCOMPARE(c.steps.at(1).text, QByteArray(1, '\xFF'));
    }

    // Every value a controller cannot take is fitted into its range, and every such fit
    // tells: the warning names the value asked for and the one sent.
    void everyClampWarns_data()
    {
        // The numbers in a warning are in the controller's units, not the value asked for. For
        // example, type 2 speed 101 is told as 258 held at 255, type 5 speed 10 as 5 raised to 60,
        // and type 6 speed 10 as 276 held at 255. They depend on the fixed 20 steps and 27.59999
        // speed per mm below.
        QTest::addColumn<int>("type");
        QTest::addColumn<MotorOp>("op");
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QStringList>("told");   // empty: the value fitted, no warning
        const auto row = [](const char *name, int type, MotorOp op, double v, const QByteArray &e,
                            const QStringList &told) { QTest::newRow(name) << type << op << v << e << told; };
        row("2 speed byte fits", 2, MotorOp::SetSpeed, 100, QByteArray("\x01\xFF\x02\xFF", 4), {});
        row("2 speed byte held at 255", 2, MotorOp::SetSpeed, 101, QByteArray("\x01\xFF\x02\xFF", 4), {"258", "255"});
        row("4 speed fits", 4, MotorOp::SetSpeed, 80, "[1VP0050]", {});
        row("4 speed held at 80", 4, MotorOp::SetSpeed, 81, "[1VP0050]", {"81", "80"});
        row("4 speed raised to 1", 4, MotorOp::SetSpeed, 0, "[1VP0001]", {"0", "1"});
        row("4 accel fits", 4, MotorOp::SetAccel, 1, "[1AP0001]", {});
        row("4 accel raised to 1", 4, MotorOp::SetAccel, 0, "[1AP0001]", {"0", "1"});
        row("4 accel held at 80", 4, MotorOp::SetAccel, 200, "[1AP0050]", {"200", "80"});
        row("5 speed fits", 5, MotorOp::SetSpeed, 600, "#1o276\r", {});
        row("5 speed raised to 60", 5, MotorOp::SetSpeed, 10, "#1o60\r", {"5", "60"});
        row("5 speed held at 25000", 5, MotorOp::SetSpeed, 65535, "#1o25000\r", {"30146", "25000"});
        row("6 speed fits", 6, MotorOp::SetSpeed, 9, "smsspd 248\r", {});
        row("6 speed held at 255", 6, MotorOp::SetSpeed, 10, "smsspd 255\r", {"276", "255"});
    }
    void everyClampWarns()
    {
        QFETCH(int, type);
        QFETCH(MotorOp, op);
        QFETCH(double, value);
        QFETCH(QByteArray, expected);
        QFETCH(QStringList, told);
        // Fixing stepsPerMM and speedPer1MM keeps the converted numbers in the rows stable.
        const MotorArgs args{.value = value, .stepsPerMM = 20.0, .speedPer1MM = 27.59999};
        QCOMPARE(wire(type, op, args), expected);
        const QString warning = motorprotocols::commands(type, op, args).warning;
        QCOMPARE(warning.isEmpty(), told.isEmpty());
        for (const QString &number : told)
            QVERIFY2(warning.contains(number), qPrintable(warning));
    }

    // Every motor type has its row: the standstill wait, the reads and the plan editor's
    // speed range it brings.
    void everyTypeHasItsRow_data()
    {
        // Type 0 waits for an answer rather than polling. Types 2, 3 and 4 have no standstill wait
        // at all, and marks are single bytes, so 75 for type 5 means a 7 or a 5.
        QTest::addColumn<int>("type");
        QTest::addColumn<MotorStandstill>("standstill");
        QTest::addColumn<QByteArray>("marks");   // any of them in the answer ends the wait
        QTest::addColumn<bool>("position");
        QTest::addColumn<bool>("inputs");
        QTest::addColumn<QList<int>>("speedRange");   // minimum, maximum, step; empty: none
        using S = MotorStandstill;
        QTest::newRow("0") << MotorTyp0 << S::Answer << QByteArray("SY") << false << false << QList<int>{};
        QTest::newRow("1") << MotorTyp1 << S::Poll << QByteArray("0") << true << true << QList<int>{1, 400, 1};
        QTest::newRow("2") << MotorTyp2 << S::None << QByteArray("") << false << false << QList<int>{};
        QTest::newRow("3") << MotorTyp3Berger << S::None << QByteArray("") << false << false << QList<int>{};
        QTest::newRow("4") << MotorTyp4FM << S::None << QByteArray("") << true << false << QList<int>{};
        QTest::newRow("5") << MotorTyp5 << S::Poll << QByteArray("75") << true << false << QList<int>{10, 3600, 10};
        QTest::newRow("6") << MotorTyp6 << S::Poll << QByteArray("0") << true << false << QList<int>{1, 100, 1};
        QTest::newRow("7") << MotorTyp7 << S::Poll << QByteArray("0") << false << false << QList<int>{};
    }
    void everyTypeHasItsRow()
    {
        QFETCH(int, type);
        QFETCH(MotorStandstill, standstill);
        QFETCH(QByteArray, marks);
        QFETCH(bool, position);
        QFETCH(bool, inputs);
        QFETCH(QList<int>, speedRange);
        const MotorTypeInfo *info = motorprotocols::typeInfo(type);
        QVERIFY(info);
        QCOMPARE(info->type, type);
        QCOMPARE(info->standstill, standstill);
        // The poll text and the marks are empty exactly when a type has no standstill wait, so a
        // polled type cannot lack its poll command or its marks.
        QCOMPARE(info->pollText.isEmpty(), standstill == MotorStandstill::None);
        QCOMPARE(info->standstillMarks.isEmpty(), standstill == MotorStandstill::None);
        QCOMPARE(info->standstillMarks, marks);
        QCOMPARE(motorprotocols::positionRead(type) != nullptr, position);
        QCOMPARE(motorprotocols::inputsRead(type) != nullptr, inputs);
        // Only types 1, 5 and 6 bring a speed range for the plan editor; the others leave it
        // empty.
        QCOMPARE(info->speedRange.has_value(), !speedRange.isEmpty());
        if (info->speedRange)
            QCOMPARE((QList<int>{info->speedRange->minimum, info->speedRange->maximum, info->speedRange->step}),
                     speedRange);
    }

    // With no motor there is no row and no reads, and a huge speed gives no warning because no
    // commands are built to clamp.
    void noMotorHasNoRow()
    {
        QVERIFY(!motorprotocols::typeInfo(MotorTypNone));
        QVERIFY(!motorprotocols::positionRead(MotorTypNone));
        QVERIFY(!motorprotocols::inputsRead(MotorTypNone));
        QVERIFY(motorprotocols::commands(MotorTypNone, MotorOp::SetSpeed, {.value = 1e6}).warning.isEmpty());
    }

    // A read's command on the wire and what its hook makes of a reply: a number of steps,
    // or none when the reply does not convert (the driver then reads again).
    void positionReads_data()
    {
        // Type 1 drops leading zeros but keeps the sign. Type 4 needs a ! and reads the hex as
        // signed 32 bits, so FFFFE3E0 is -7200. Type 5 takes the number after C and ignores an
        // echo in front of it. Type 6 ignores the surrounding spaces.
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("converts");
        QTest::addColumn<double>("steps");
        const auto row = [](const char *name, int type, const QByteArray &sent, const QString &reply, bool ok,
                            double steps) { QTest::newRow(name) << type << sent << reply << ok << steps; };
        row("1 leading zeros", 1, "Z\r", "0000120", true, 120);
        row("1 negative", 1, "Z\r", "-0000042", true, -42);
        row("1 all zeros", 1, "Z\r", "0000000", true, 0);
        row("1 empty", 1, "Z\r", "", false, 0);
        row("4 hex count", 4, "[1PA]", "!00000FA0", true, 4000);
        row("4 negative count", 4, "[1PA]", "!FFFFE3E0", true, -7200);
        row("4 no bang", 4, "[1PA]", "00000FA0", false, 0);
        row("5 after C", 5, "#1C\r", "C-1234", true, -1234);
        row("5 echo before C", 5, "#1C\r", "1C+17", true, 17);
        row("5 no C", 5, "#1C\r", "1234", false, 0);
        row("6 number", 6, "smgap\r", " 250 ", true, 250);
        row("6 not a number", 6, "smgap\r", "?", false, 0);
    }
    void positionReads()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, sent);
        QFETCH(QString, reply);
        QFETCH(bool, converts);
        QFETCH(double, steps);
        const MotorPositionRead *read = motorprotocols::positionRead(type);
        QVERIFY(read);
        // The expected bytes include the framing: CR for types 1 and 6, #1 and CR for type 5, and
        // brackets for type 4.
        QCOMPARE(motorprotocols::framed(type, read->command), sent);
        // Of these reads, only type 4's is sent as a command.
        QCOMPARE(read->asCommand, type == MotorTyp4FM);
        const std::optional<double> got = read->parse(reply);
        QCOMPARE(got.has_value(), converts);
        if (converts)
            QCOMPARE(*got, steps);
    }

    // The inputs read answers with the seventh character of the reply and with an empty string
    // when the reply is shorter, the same rule that switchDigit checks.
    void inputsRead()
    {
        const MotorInputsRead *read = motorprotocols::inputsRead(MotorTyp1);
        QVERIFY(read);
        QCOMPARE(motorprotocols::framed(MotorTyp1, read->command), QByteArray("A129\r"));
        QCOMPARE(read->parse(QStringLiteral("0000005")), QStringLiteral("5"));
        QCOMPARE(read->parse(QStringLiteral("0005")), QString());
    }

    // Types 2 and 3 send the text raw. An unknown type gives empty bytes, not unframed text, so
    // nothing goes out for a type without a row.
    void framing_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("framed");
        QTest::newRow("0 CR") << 0 << QByteArray("X\r");
        QTest::newRow("2 raw") << 2 << QByteArray("X");
        QTest::newRow("3 raw") << 3 << QByteArray("X");
        QTest::newRow("4 brackets") << 4 << QByteArray("[X]");
        QTest::newRow("5 #1 and CR") << 5 << QByteArray("#1X\r");
        QTest::newRow("unknown type sends nothing") << 42 << QByteArray();
    }
    void framing()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, framed);
        QCOMPARE(motorprotocols::framed(type, "X"), framed);
    }

    // feed returns only the replies that a block completes and keeps the rest for the next block.
    // Type 1 keeps only digits and the point. Type 4 starts at the ! and stops before the ], and
    // gives an empty reply when no ! came. Type 7 gives an empty reply for each CR.
    void collector_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<QByteArray>>("blocks");
        QTest::addColumn<QStringList>("replies");
        using B = QList<QByteArray>;
        QTest::newRow("1 digits up to LF") << 1 << B{"00001234\r\n"} << QStringList{"00001234"};
        QTest::newRow("1 letters and & dropped") << 1 << B{"A&12.5x\n"} << QStringList{"12.5"};
        QTest::newRow("1 split over blocks") << 1 << B{"000", "0005\n"} << QStringList{"0000005"};
        QTest::newRow("5 split reply keeps every digit") << 5 << B{"C12", "34\r"} << QStringList{"C1234"};
        // The LF after a CR is dropped instead of becoming the first byte of the next reply.
        QTest::newRow("5 LF after CR not in next") << 5 << B{"C1\r\nC2\r"} << QStringList{"C1", "C2"};
        QTest::newRow("4 bang and hex up to ]") << 4 << B{"xx!0000", "0FA0]"} << QStringList{"!00000FA0"};
        QTest::newRow("4 nothing before bang") << 4 << B{"OK]"} << QStringList{""};
        QTest::newRow("6 numeric up to CR") << 6 << B{"-42\r"} << QStringList{"-42"};
        QTest::newRow("7 collects nothing") << 7 << B{"0\r"} << QStringList{""};
        // Type 0 has no trigger byte, so no reply is ever completed.
        QTest::newRow("0 has no trigger") << 0 << B{"S\r"} << QStringList{};
        QTest::newRow("incomplete reply waits") << 6 << B{"12"} << QStringList{};
    }
    void collector()
    {
        QFETCH(int, type);
        QFETCH(QList<QByteArray>, blocks);
        QFETCH(QStringList, replies);
        // One collector takes every block of the row in order, so the text carried between feeds
        // is what the split rows test.
        MotorReplyCollector collector(type);
        QStringList got;
        for (const QByteArray &b : blocks)
            got += collector.feed(b);
        QCOMPARE(got, replies);
    }

    // A position needs a ! followed by exactly eight hex digits in either case, read as signed 32
    // bits: ffffffff is -1. A shorter reply or a non-hex digit fails.
    void fmPosition_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("counts");
        QTest::newRow("positive") << "!00000FA0" << true << 4000;
        QTest::newRow("negative") << "!FFFFE3E0" << true << -7200;
        QTest::newRow("lower case") << "!ffffffff" << true << -1;
        QTest::newRow("too short") << "!0FA0" << false << 0;
        QTest::newRow("no bang") << "00000FA0" << false << 0;
        QTest::newRow("not hex") << "!0000G000" << false << 0;
    }
    void fmPosition()
    {
        QFETCH(QString, reply);
        QFETCH(bool, ok);
        QFETCH(int, counts);
        qint32 got = 0;
        QCOMPARE(motorprotocols::parseFmPosition(reply, got), ok);
        if (ok)
            QCOMPARE(got, counts);
    }

    // The digit is the seventh character: 00000031 gives 3, not the last character, and a reply
    // under seven characters gives an empty string.
    void switchDigit_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("digit");
        QTest::newRow("seven characters ending in 5") << "0000005" << "5";
        QTest::newRow("longer reply") << "00000031" << "3";
        QTest::newRow("short reply") << "0005" << "";
    }
    void switchDigit()
    {
        QFETCH(QString, reply);
        QFETCH(QString, digit);
        QCOMPARE(motorprotocols::switchDigit(reply), digit);
    }

    // The trigger is the byte that ends a reply in MotorReplyCollector: LF for type 1, ] for type
    // 4 and CR for types 5 to 7. Type 0 has none, which matches its empty collector row.
    void everyTypeHasItsTrigger_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("trigger");
        QTest::addColumn<int>("baud");
        QTest::newRow("0") << 0 << QByteArray() << 9600;
        QTest::newRow("1") << 1 << QByteArray("\n") << 0;
        QTest::newRow("4") << 4 << QByteArray("]") << 0;
        QTest::newRow("5") << 5 << QByteArray("\r") << -1;
        QTest::newRow("6") << 6 << QByteArray("\r") << 38400;
        QTest::newRow("7") << 7 << QByteArray("\r") << 0;
    }
    void everyTypeHasItsTrigger()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, trigger);
        QFETCH(int, baud);
        const MotorTypeInfo *info = motorprotocols::typeInfo(type);
        QVERIFY(info);
        QCOMPARE(info->trigger, trigger);
        QCOMPARE(info->baud, baud);
        // Every row also checks again that the no-motor type has no row.
        QVERIFY(!motorprotocols::typeInfo(MotorTypNone));
    }
};

QTEST_MAIN(TestMotorProtocols)
#include "tst_motorprotocols.moc"
