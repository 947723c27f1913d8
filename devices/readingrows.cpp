// The two tables of device rows. Codes that share a protocol share a row; a row that is
// the same on both channels is built once by a function and listed in both tables.
#include "readingrows.h"

#include "coderows.h"
#include "controlcharacters.h"

namespace {

using Kind = ReadingStep::Kind;
using Target = FieldRule::Target;
using Source = FieldRule::Source;
using Part = FieldRule::Part;
using Strip = FieldRule::Strip;
using R = Reader;

using ascii::STX;
using ascii::SOH;

// Step makers: each sets the kind and at most one argument; every other ReadingStep member keeps
// its default, so wait(20) carries no bytes and no reader row.
ReadingStep wait(int ms) { return {.kind = Kind::Wait, .ms = ms}; }
ReadingStep flushIn() { return {.kind = Kind::FlushIn}; }
// The text is copied up to its terminating zero, so a send step cannot carry a zero byte; channel
// 1's code 8 uses both send("\x02") and the separate SendStx kind.
ReadingStep send(const char *text) { return {.kind = Kind::Send, .bytes = QByteArray(text)}; }
ReadingStep sendStx() { return {.kind = Kind::SendStx}; }
// One byte wrapped as a one-byte array; only channel 2's code 21 uses it, with SOH.
ReadingStep toPort1(char byte) { return {.kind = Kind::SendToPort1, .bytes = QByteArray(1, byte)}; }
// Channel 1's code 1900 turns DTR on before its read and off after it; codes 19, 62 and 63 pulse
// it off, wait, then on.
ReadingStep dtrOff() { return {.kind = Kind::DtrOff}; }
ReadingStep dtrOn() { return {.kind = Kind::DtrOn}; }
// The ibriLine and requestLine makers all put it in before, as does channel 1's line group of
// codes 5, 24 and the rest; codes 8 and 9 read a line without it.
ReadingStep watchdogOn() { return {.kind = Kind::WatchdogOn}; }
// Channel 1's code 21 sets the busy flag once in before, code 2100 in each.
ReadingStep motorCapBusy() { return {.kind = Kind::MotorCapBusy}; }
// Takes a reader row of its own; channel 1 uses it before the main read for code 1300 and after it
// for code 71.
ReadingStep readDropped(Reader row) { return {.kind = Kind::ReadDropped, .reader = row}; }
ReadingStep lineDropped() { return {.kind = Kind::LineDropped}; }
// Used only as a pair, pauseLines in before and resumeLines in after, for channel 2's code 21.
ReadingStep pauseLines() { return {.kind = Kind::PauseLines}; }
ReadingStep resumeLines() { return {.kind = Kind::ResumeLines}; }

// main := convert(text), the most common extraction.
const FieldRule wholeText{};
// wholeSZ and trimmedSZ differ only in trim; every other FieldRule member keeps its default, as in
// wholeText.
const FieldRule wholeSZ{.strip = Strip::SZ};
const FieldRule trimmedSZ{.trim = true, .strip = Strip::SZ};

// A reading of a reader row that converts the whole result, with the given policy.
ReadingRow readerRow(std::vector<int> codes, Reader reader, FieldRule field, ErrorPolicy policy)
{
    // before, each and after stay empty, so the read runs with no request and no pause; the one
    // field rule is the whole of fields.
    return {.codes = std::move(codes), .read = ReadKind::Reader, .reader = reader,
            .fields = {field}, .policy = policy};
}

// Hardness testers: a reply that does not convert stops the channel with a warning.
ReadingRow warnRow(std::vector<int> codes, Reader reader, WarnText text)
{
    // Used for four pairs of channel 1: WarnText M1 for codes 1, 20, 33 and 34, M2 for codes 3, 4,
    // 7 and 5000.
    return {.codes = std::move(codes), .read = ReadKind::Reader, .reader = reader,
            .fields = {wholeText}, .policy = ErrorPolicy::Warn, .warnText = text};
}

// Split at '#': main := Trim(before), second := SZ(after).
std::vector<FieldRule> hashTrimSZ()
{
    // Used by codes 36, 38, 74, 3800 and 6900 on channel 1 and by code 21 on channel 2; code 2100
    // spells out a variant that also strips SZ from the main text.
    return {{.target = Target::Main, .part = Part::BeforeHash, .trim = true},
            {.target = Target::Second, .part = Part::AfterHash, .strip = Strip::SZ}};
}

// Split at '#': main := SL(Trim(before)), second := SL(after).
std::vector<FieldRule> hashSL()
{
    // Used by channel 1's code 21 and, through motorCapLine69, by code 69 on both channels.
    return {{.target = Target::Main, .part = Part::BeforeHash, .trim = true, .strip = Strip::SL},
            {.target = Target::Second, .part = Part::AfterHash, .strip = Strip::SL}};
}

// --- rows read the same way on both channels -----------------------------------------

ReadingRow ibriRequested(int code, const char *request, Reader reader, ErrorPolicy policy)
{
    // Flushes the input, then sends the request; these are the only rows that set cancelGives999.
    // Channel 1 lists codes 1100, 1600, 1700 and 2700, channel 2 only 2700.
    return {.codes = {code}, .before = {flushIn(), send(request)}, .read = ReadKind::Reader,
            .reader = reader, .fields = {wholeText}, .policy = policy, .cancelGives999 = true};
}

ReadingRow amplifier()
{
    // Only the codes and the read kind are set; fields, policy and the rest keep ReadingRow's
    // defaults, as for channel 1's code 6.
    return {.codes = {37, 77}, .read = ReadKind::Amplifier};
}

ReadingRow microtest40()
{
    // The 10 ms wait is in each rather than before, and W3000 is the only wrap besides code 74's
    // W6000; main takes positions 1 to 6, second 8 to 14.
    return {.codes = {40}, .each = {wait(10)}, .read = ReadKind::Reader,
            .reader = R::ReadComMicrotestAD, .minLength = 15,
            .fields = {{.target = Target::Main, .from = 1, .to = 6},
                       {.target = Target::Second, .from = 8, .to = 14}},
            .policy = ErrorPolicy::Ignored, .wrap = WrapKind::W3000};
}

ReadingRow twoPassRead13(int code)
{
    // Channel 1's code 54 has the same reader, minLength, field and policy but no 10 ms wait in
    // each.
    return {.codes = {code}, .each = {wait(10)}, .read = ReadKind::Reader, .reader = R::Read13,
            .minLength = 4, .fields = {trimmedSZ}, .policy = ErrorPolicy::Retry};
}

ReadingRow mav(int code, Reader reader, int minLength, int from, int to)
{
    // For example mav(45, R::ReadMAV10, 16, 11, 17) asks for minLength 16 and takes main from 11
    // to 17, trimmed and SZ-stripped, with the Retry policy.
    return {.codes = {code}, .read = ReadKind::Reader, .reader = reader, .minLength = minLength,
            .fields = {{.target = Target::Main, .from = from, .to = to, .trim = true,
                        .strip = Strip::SZ}},
            .policy = ErrorPolicy::Retry};
}

ReadingRow mavHt48()
{
    // Like mav with positions 12 to 17 and minLength 21, plus negateAt 11 with the character '>'.
    return {.codes = {48}, .read = ReadKind::Reader, .reader = R::ReadMAVHT, .minLength = 21,
            .fields = {{.target = Target::Main, .from = 12, .to = 17, .trim = true,
                        .strip = Strip::SZ, .negateAt = 11, .negateChar = '>'}},
            .policy = ErrorPolicy::Retry};
}

ReadingRow afterQuestionMark(int code, Reader reader)
{
    // A "?" then a 45 ms pause before the read; both channels use it only for code 60 with
    // Read13NoFlush.
    return {.codes = {code}, .before = {send("?"), wait(45)}, .read = ReadKind::Reader,
            .reader = reader, .fields = {wholeSZ}, .policy = ErrorPolicy::Ignored};
}

ReadingRow motorCapLine69()
{
    // The line is split with hashSL; channel 2's code 6911 sends the same "m" but keeps only the
    // part before '#' and uses the Zero policy.
    return {.codes = {69}, .before = {wait(1), send("m")}, .read = ReadKind::Line,
            .fields = hashSL(), .policy = ErrorPolicy::Retry};
}

ReadingRow zeroOnErrorLine66()
{
    // The same row serves code 66 on both channels; Zero is its policy, shared with codes 2200,
    // 3200 and 6911.
    return {.codes = {66}, .before = {wait(1), send("?")}, .read = ReadKind::Line,
            .fields = {wholeSZ}, .policy = ErrorPolicy::Zero};
}

ReadingRow mahr5700()
{
    // The 100 ms pause and "M\r" are in each; main takes positions 3 to -1, trimmed, with divisor
    // 10000.0 and the Ignored policy.
    return {.codes = {5700}, .each = {wait(100), send("M\r")}, .read = ReadKind::Reader,
            .reader = R::ReadComMahr1240, .minLength = 3,
            .fields = {{.target = Target::Main, .from = 3, .to = -1, .trim = true, .divisor = 10000.0}},
            .policy = ErrorPolicy::Ignored};
}

// --- channel 1 -------------------------------------------------------------------------

// The IBRi gauges answering a "DAS ..." request with an assembled line.
ReadingRow ibriLine1(int code, const char *request)
{
    // Channel 1 sends the request once, in before, and keeps positions 3 to 14 unstripped;
    // ibriLine2 puts it in each with minLength 8 and strips SZ.
    return {.codes = {code}, .before = {wait(1), watchdogOn(), send(request), wait(20)},
            .read = ReadKind::Line, .fields = {{.target = Target::Main, .from = 3, .to = 14}},
            .policy = ErrorPolicy::Retry};
}

// Line-group gauges with a request: watchdog, request, assembled line.
ReadingRow requestLine1(int code, std::vector<ReadingStep> request, std::vector<FieldRule> fields)
{
    // The watchdog comes first and the request steps follow in order: requestLine1(22, {send("?"),
    // wait(20)}, ...) gives watchdogOn, send "?", wait 20.
    std::vector<ReadingStep> before{watchdogOn()};
    before.insert(before.end(), request.begin(), request.end());
    return {.codes = {code}, .before = std::move(before), .read = ReadKind::Line,
            .fields = std::move(fields), .policy = ErrorPolicy::Retry};
}

ReadingRow scaledRead13(int code, double factor)
{
    // Flush, a carriage return and 10 ms, then Read13 with the Caller policy; the field sets only
    // the factor, so codes 28, 29 and 30 differ only in 1.0, 2.5 and 10.0.
    return {.codes = {code}, .before = {flushIn(), send("\r"), wait(10)}, .read = ReadKind::Reader,
            .reader = R::Read13, .fields = {{.factor = factor}}, .policy = ErrorPolicy::Caller};
}

std::vector<ReadingRow> channel1()
{
    // For codes both tables list, channel 1 differs thus: code 8 sends "\x02", drops a line and
    // waits 50 ms before sendStx; codes 62 and 63 use Read13 instead of a line; 2200 and 3200 use
    // Read13NoFlush; 1900 sets DTR on before and off after the read.
    return {
        warnRow({1, 20}, R::ReadAT180, WarnText::M1),
        warnRow({33, 34}, R::ReadAT200, WarnText::M1),
        warnRow({3, 4}, R::ReadComputest, WarnText::M2),
        warnRow({7, 5000}, R::ReadAT130, WarnText::M2),
        {.codes = {35}, .before = {flushIn(), send("DAS\r")}, .read = ReadKind::Reader,
         .reader = R::ReadComIBRi2kanal,
         .fields = {{.target = Target::Main, .strip = Strip::SZ},
                    {.target = Target::Second, .source = Source::SecondText, .strip = Strip::SZ}},
         .policy = ErrorPolicy::StopWarnRaw},
        {.codes = {6}, .before = {send("M")}, .read = ReadKind::Reader, .reader = R::ReadTWIN},
        {.codes = {8}, .before = {wait(20), send("\x02"), lineDropped(), wait(50), sendStx()},
         .read = ReadKind::Line, .fields = {wholeSZ}, .policy = ErrorPolicy::Retry},
        {.codes = {9}, .before = {wait(10), sendStx()}, .read = ReadKind::Line,
         .fields = {wholeSZ}, .policy = ErrorPolicy::Retry},
        {.codes = {800, 900}, .read = ReadKind::Reader, .reader = R::HeidenhainGetVal5,
         .readerTakesFlag = true, .fields = {wholeText}, .policy = ErrorPolicy::Ignored,
         .beepWhenFlagged = true},
        ibriLine1(11, "DAS 1.1\r"),
        ibriLine1(13, "DAS 1\r"),
        ibriLine1(16, "DAS 2\r"),
        ibriLine1(17, "DAS 1.2\r"),
        ibriLine1(27, "DAS 1.3\r"),
        ibriRequested(1100, "DAS 1.1\r", R::ReadComIBRi, ErrorPolicy::Caller),
        ibriRequested(1600, "DAS 2.0\r", R::ReadComIBRi, ErrorPolicy::Caller),
        ibriRequested(1700, "DAS 1.2\r", R::ReadComIBRi, ErrorPolicy::Caller),
        ibriRequested(2700, "DAS 1.3\r", R::ReadComIBRi, ErrorPolicy::Caller),
        // The first line of the 2005 gauge stays in the reader: ReadComIBRi2005 appends to it.
        {.codes = {1300},
         .before = {flushIn(), wait(10), send("DAS 1\r"), wait(10), readDropped(R::Read13NoFlush), wait(10)},
         .read = ReadKind::Reader, .reader = R::ReadComIBRi2005, .fields = {wholeText},
         .policy = ErrorPolicy::Caller},
        {.codes = {18}, .before = {flushIn()}, .read = ReadKind::Reader, .reader = R::ReadComMUX,
         .fields = {{.from = 4, .to = 15, .strip = Strip::SZ}}, .policy = ErrorPolicy::Caller},
        // Helios: the DTR pulse is the request.
        {.codes = {19}, .before = {watchdogOn(), dtrOff(), wait(120), dtrOn()}, .read = ReadKind::Line,
         .fields = {wholeText}, .policy = ErrorPolicy::Retry},
        {.codes = {1900}, .before = {flushIn(), dtrOn()}, .read = ReadKind::Reader,
         .reader = R::ReadComHelios, .after = {dtrOff()}, .fields = {wholeSZ},
         .policy = ErrorPolicy::Caller},
        {.codes = {5, 24, 32, 51, 56, 65, 67, 68, 76, 78, 85}, .before = {watchdogOn()},
         .read = ReadKind::Line, .fields = {wholeText}, .policy = ErrorPolicy::Retry},
        requestLine1(22, {send("?"), wait(20)}, {wholeText}),
        requestLine1(57, {send("M\r")}, {{.from = 3, .to = 11}}),
        requestLine1(75, {send("M")}, {wholeText}),
        requestLine1(79, {send("*00D\r")}, {{.strip = Strip::SL}}),
        requestLine1(83, {send("n")}, {{.target = Target::Main, .from = 1, .to = 8},
                                       {.target = Target::Second, .from = 9, .to = 22}}),
        {.codes = {21}, .before = {motorCapBusy()}, .read = ReadKind::Line, .minLength = 13,
         .maxLength = 15, .fields = hashSL(), .policy = ErrorPolicy::Retry},
        {.codes = {2100}, .each = {motorCapBusy()}, .read = ReadKind::Reader,
         .reader = R::Readmotorcap, .minLength = 13, .maxLength = 14,
         .fields = {{.target = Target::Main, .part = Part::BeforeHash, .trim = true, .strip = Strip::SZ},
                    {.target = Target::Second, .part = Part::AfterHash, .strip = Strip::SZ}},
         .policy = ErrorPolicy::Retry, .motorCapPrompt = true},
        {.codes = {36, 38}, .read = ReadKind::Line, .fields = hashTrimSZ(), .policy = ErrorPolicy::Retry},
        {.codes = {55}, .read = ReadKind::Line,
         .fields = {{.target = Target::Main, .part = Part::AfterHash, .from = 1, .to = 8, .trim = true},
                    {.target = Target::Second, .part = Part::BeforeHash, .strip = Strip::SZ}},
         .policy = ErrorPolicy::Retry},
        motorCapLine69(),
        {.codes = {74}, .read = ReadKind::Line, .fields = hashTrimSZ(), .policy = ErrorPolicy::Retry,
         .wrap = WrapKind::W6000},
        {.codes = {84}, .read = ReadKind::Line,
         .fields = {{.target = Target::Main, .from = 1, .to = -8, .strip = Strip::SZ},
                    {.target = Target::Second, .from = -7, .to = -1, .strip = Strip::SZ}},
         .policy = ErrorPolicy::Retry},
        {.codes = {3800, 6900}, .read = ReadKind::Reader, .reader = R::ReadDigicon3,
         .minLength = 13, .fields = hashTrimSZ(), .policy = ErrorPolicy::Retry},
        readerRow({23, 25, 44, 53}, R::Read13, wholeText, ErrorPolicy::Retry),
        scaledRead13(28, 1.0),
        scaledRead13(29, 2.5),
        scaledRead13(30, 10.0),
        readerRow({31}, R::ReadComDMX3, {.from = 4, .to = 15, .strip = Strip::SZ}, ErrorPolicy::Retry),
        readerRow({58}, R::ReadComDMX3SigleValue, {.from = 4, .to = 15, .strip = Strip::SZ},
                  ErrorPolicy::Retry),
        amplifier(),
        {.codes = {39}, .each = {wait(10)}, .read = ReadKind::Reader, .reader = R::ReadComMicrotestA,
         .minLength = 7, .fields = {{.from = 1, .to = 6}}, .policy = ErrorPolicy::Ignored},
        microtest40(),
        twoPassRead13(41),
        {.codes = {54}, .read = ReadKind::Reader, .reader = R::Read13, .minLength = 4,
         .fields = {trimmedSZ}, .policy = ErrorPolicy::Retry},
        {.codes = {42}, .read = ReadKind::Reader, .reader = R::ReadMAV2, .minLength = 27,
         .fields = {{.target = Target::Second, .from = 10, .to = 16, .trim = true, .strip = Strip::SZ},
                    {.target = Target::Main, .from = 22, .to = 29, .trim = true, .strip = Strip::SZ}},
         .policy = ErrorPolicy::Retry, .overloadCount = true},
        mav(43, R::ReadMAV2, 16, 8, 14),
        mav(45, R::ReadMAV10, 16, 11, 17),
        mavHt48(),
        readerRow({59}, R::ReadMAVHTCont, trimmedSZ, ErrorPolicy::Retry),
        {.codes = {50, 81, 82}, .each = {wait(10)}, .read = ReadKind::Reader,
         .reader = R::ReadComputestSC, .minLength = 3, .fields = {wholeText},
         .policy = ErrorPolicy::Retry},
        {.codes = {52}, .read = ReadKind::Reader, .reader = R::ReadA9000, .minLength = 24,
         .fields = {{.target = Target::Main, .from = 1, .to = 7, .trim = true},
                    {.target = Target::Second, .from = 9, .to = 15},
                    {.target = Target::Check, .from = 17, .to = 23}},
         .policy = ErrorPolicy::Retry},
        afterQuestionMark(60, R::Read13NoFlush),
        readerRow({61}, R::ReadBMS, wholeSZ, ErrorPolicy::Ignored),
        {.codes = {62, 63}, .before = {flushIn(), dtrOff(), wait(200), dtrOn()},
         .read = ReadKind::Reader, .reader = R::Read13, .fields = {wholeSZ},
         .policy = ErrorPolicy::Ignored},
        zeroOnErrorLine66(),
        readerRow({2200, 3200}, R::Read13NoFlush, wholeSZ, ErrorPolicy::Zero),
        {.codes = {71}, .read = ReadKind::Reader, .reader = R::ReadDigiRock,
         .after = {readDropped(R::Read13)},
         .fields = {{.from = 11, .to = 16, .trim = true}}, .policy = ErrorPolicy::Caller},
        {.codes = {72}, .each = {send("m\r"), wait(1)}, .read = ReadKind::Reader, .reader = R::Read13,
         .minLength = 7, .fields = {trimmedSZ}, .policy = ErrorPolicy::Retry},
        {.codes = {73}, .each = {send("?\r"), wait(10)}, .read = ReadKind::Reader,
         .reader = R::ReadMArk10, .minLength = 4, .fields = {trimmedSZ}, .policy = ErrorPolicy::Retry},
        {.codes = {5100}, .read = ReadKind::Reader, .reader = R::ReadMArk10, .minLength = 4,
         .fields = {trimmedSZ}, .policy = ErrorPolicy::Retry},
        {.codes = {5600}, .read = ReadKind::Reader, .reader = R::ReadDMC, .minLength = 4,
         .fields = {{.trim = true}}, .policy = ErrorPolicy::Retry},
        mahr5700(),
    };
}

// --- channel 2 -------------------------------------------------------------------------

// Line-group gauges of channel 2: a 1 ms pause, the watchdog, an optional request, a line.
ReadingRow requestLine2(std::vector<int> codes, std::vector<ReadingStep> request,
                        std::vector<FieldRule> fields)
{
    // Compared with requestLine1, a 1 ms wait comes before the watchdog and a list of codes shares
    // the row; an empty request, as for the first row, leaves before as wait 1 and watchdogOn.
    std::vector<ReadingStep> before{wait(1), watchdogOn()};
    before.insert(before.end(), request.begin(), request.end());
    return {.codes = std::move(codes), .before = std::move(before), .read = ReadKind::Line,
            .fields = std::move(fields), .policy = ErrorPolicy::Retry};
}

// The IBRi gauges of channel 2 repeat their request until the line has 8 characters.
ReadingRow ibriLine2(int code, const char *request)
{
    // The request and both waits are in each, the 2 ms pause and watchdog in before, so only the
    // former are repeated.
    return {.codes = {code}, .before = {wait(2), watchdogOn()},
            .each = {send(request), wait(20), wait(0)}, .read = ReadKind::Line, .minLength = 8,
            .fields = {{.from = 3, .to = 14, .strip = Strip::SZ}}, .policy = ErrorPolicy::Retry};
}

ReadingRow scaledLttd(int code, double factor)
{
    // readerArgument 3 goes to the read as its argument, which ReadingChannel::read documents as
    // Read13LTTD's minimum length; as with scaledRead13, codes 28 to 30 differ only in factor.
    return {.codes = {code}, .before = {flushIn()}, .read = ReadKind::Reader, .reader = R::Read13LTTD,
            .readerArgument = 3, .fields = {{.factor = factor}}, .policy = ErrorPolicy::Caller};
}

std::vector<ReadingRow> channel2()
{
    // For shared codes channel 2 differs thus: 8000 exists only here, with HeidenhainGetVal and
    // BeepStop; 23, 25 and 44 (no 53) take wholeSZ with Beep; 42 takes main from 21 to 27 and a
    // check from 8 to 14; 31 uses Caller instead of Retry.
    return {
        requestLine2({5, 24, 32, 51, 56, 65, 67, 68, 76, 78}, {}, {wholeText}),
        requestLine2({10, 22}, {send("?")}, {wholeText}),
        requestLine2({19}, {dtrOff(), wait(120), dtrOn()}, {wholeText}),
        requestLine2({57}, {send("M\r")}, {{.from = 3, .to = 11}}),
        requestLine2({75}, {send("M")}, {wholeText}),
        requestLine2({79}, {send("*00D\r")}, {{.strip = Strip::SL}}),
        {.codes = {8, 9}, .before = {wait(10), sendStx()}, .read = ReadKind::Line,
         .fields = {wholeSZ}, .policy = ErrorPolicy::Retry},
        {.codes = {8000}, .read = ReadKind::Reader, .reader = R::HeidenhainGetVal,
         .readerTakesFlag = true, .fields = {wholeText}, .policy = ErrorPolicy::BeepStop},
        ibriLine2(11, "DAS 1.1\r"),
        ibriLine2(13, "DAS 1\r"),
        ibriLine2(16, "DAS 2\r"),
        ibriLine2(17, "DAS 1.2\r"),
        ibriLine2(27, "DAS 1.3\r"),
        ibriLine2(80, "DAS 1.4\r"),
        ibriRequested(2700, "DAS 1.3\r", R::ReadComIBRi, ErrorPolicy::Caller),
        readerRow({18}, R::ReadComMUX2004, {.from = 4, .to = 15, .strip = Strip::SZ}, ErrorPolicy::Caller),
        {.codes = {1900}, .each = {dtrOff(), wait(100), wait(0), dtrOn(), wait(100)},
         .read = ReadKind::Reader, .reader = R::ReadComHelios2004, .minLength = 8,
         .fields = {wholeSZ}, .policy = ErrorPolicy::Retry},
        // The rotary drive on port 1 answers the SOH with a line on port 2. The channel's
        // set-up listens for lines on port 2, which would take the reader's characters.
        {.codes = {21}, .before = {pauseLines()}, .each = {toPort1(SOH)}, .read = ReadKind::Reader,
         .reader = R::ReadDigiconC, .minLength = 13, .after = {resumeLines()}, .fields = hashTrimSZ(),
         .policy = ErrorPolicy::Retry},
        readerRow({23, 25, 44}, R::Read13, wholeSZ, ErrorPolicy::Beep),
        scaledLttd(28, 1.0),
        scaledLttd(29, 2.5),
        scaledLttd(30, 10.0),
        readerRow({31}, R::ReadComDMX3, {.from = 4, .to = 15, .strip = Strip::SZ}, ErrorPolicy::Caller),
        readerRow({58}, R::ReadComDMX3SigleValue, {.from = 4, .to = 15, .strip = Strip::SZ},
                  ErrorPolicy::Retry),
        amplifier(),
        microtest40(),
        twoPassRead13(41),
        {.codes = {42}, .read = ReadKind::Reader, .reader = R::ReadMAV2, .minLength = 27,
         .fields = {{.target = Target::Main, .from = 21, .to = 27, .trim = true, .strip = Strip::SZ},
                    {.target = Target::Check, .from = 8, .to = 14, .trim = true, .strip = Strip::SZ}},
         .policy = ErrorPolicy::Retry, .overloadCount = true},
        mav(43, R::ReadMAV2, 16, 8, 14),
        mav(45, R::ReadMAV10, 16, 11, 17),
        mavHt48(),
        readerRow({59}, R::ReadMAVHTCont, trimmedSZ, ErrorPolicy::Retry),
        afterQuestionMark(60, R::Read13NoFlush),
        readerRow({61}, R::ReadBMS, wholeSZ, ErrorPolicy::Ignored),
        {.codes = {62, 63}, .before = {flushIn(), dtrOff(), wait(200), dtrOn()},
         .read = ReadKind::Line, .fields = {wholeSZ}, .policy = ErrorPolicy::Ignored},
        zeroOnErrorLine66(),
        {.codes = {6911}, .before = {wait(1), send("m")}, .read = ReadKind::Line,
         .fields = {{.part = Part::BeforeHash, .strip = Strip::SZ}}, .policy = ErrorPolicy::Zero},
        motorCapLine69(),
        readerRow({2200, 3200}, R::Read13, wholeSZ, ErrorPolicy::Zero),
        mahr5700(),
    };
}

} // namespace

namespace readingrows {

const std::vector<ReadingRow> &rows(int channel)
{
    // Function-local statics: both tables are built on the first call whatever the channel, the
    // language runs each initialisation only once even across threads, and the references returned
    // stay valid to the program's end.
    static const std::vector<ReadingRow> one = channel1();
    static const std::vector<ReadingRow> two = channel2();
    // Any channel but 2, such as 0 or 3, gets channel 1's table.
    return channel == 2 ? two : one;
}

const ReadingRow *find(int channel, int code)
{
    // The search is rowWithCode's over the table rows() picks, so an unknown channel searches
    // channel 1.
    return rowWithCode(rows(channel), code);
}

} // namespace readingrows
