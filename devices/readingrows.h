// The device rows of the two channels' readings: for each device code the request
// steps, how the reply is read and repeated, which characters become the main and the
// second value, and what a reply that does not convert causes. InstrumentReading runs a
// row; ReplyDecoder cuts and converts its values.
#pragma once

#include "readingchannel.h"

#include <QByteArray>
#include <climits>
#include <vector>

// One step of a request, run in order; sends are skipped while the channel is cancelled.
struct ReadingStep {
    enum class Kind {
        Wait,          // wait `ms` while processing events (0 = process events once)
        FlushIn,       // discard the port's input
        Send,          // send `bytes` on the channel's port
        SendStx,       // send STX, or ENQ when the reading's flag is non-zero
        SendToPort1,   // send `bytes` to the rotary drive on port 1
        DtrOff,
        DtrOn,
        WatchdogOn,    // the watchdog is switched off again when the reading ends
        MotorCapBusy,  // MotorCapBusy := true
        ReadDropped,   // one read with `reader` whose texts are not used
        LineDropped,   // one assembled line that is not used
        PauseLines,    // line assembly off, so a line reader gets the port's characters
        ResumeLines,   // line assembly back as it was before PauseLines
    };
    Kind kind = Kind::Wait;
    int ms = 0;
    QByteArray bytes{};
    Reader reader = Reader::Read13;
};

// Where a value's text comes from and how it is cleaned before conversion.
struct FieldRule {
    enum class Target { Main, Second, Check };  // Check: must convert, value unused
    enum class Source { Text, SecondText };
    enum class Part { Whole, BeforeHash, AfterHash };  // split at the first '#'
    enum class Strip { None, SZ, SL };                  // StripZerosAfterSign / StripLeadingZeros

    Target target = Target::Main;
    Source source = Source::Text;
    Part part = Part::Whole;
    int from = 0;              // 1-based first character; 0 = whole text; negative counts from the end
    int to = -1;               // 1-based last character; -1 = the last, -8 = all but the last 7
    bool trim = false;         // remove leading and trailing blanks (before stripping)
    Strip strip = Strip::None;
    double factor = 1.0;       // the converted value is multiplied by it ...
    double divisor = 1.0;      // ... and divided by this
    int negateAt = 0;          // 1-based position of the raw text that negates the value ...
    char negateChar = '\0';    // ... when it holds this character
};

// What a reply that does not convert causes.
enum class ErrorPolicy {
    None,       // the row converts nothing
    Retry,      // read again from the first step until it converts or the channel is cancelled
    Warn,       // beep, warning with the row's message, stop the channel
    StopWarnRaw,// stop the channel, beep, warning with M2, the raw text and "/"
    Ignored,    // the value keeps its previous content
    Zero,       // main := 0
    Caller,     // the caller gets a failed status with the message
    Beep,       // beep, keep the previous value
    BeepStop,   // beep, then stop the channel
};

enum class WarnText { None, M1, M2 };
enum class WrapKind { None, W3000, W6000 };

enum class ReadKind {
    None,       // the code reads nothing
    Reader,     // a line reader row
    Line,       // an assembled line of the channel's port
    Amplifier,  // HPXread
};

struct ReadingRow {
    std::vector<int> codes{};
    std::vector<ReadingStep> before{};  // once per attempt
    std::vector<ReadingStep> each{};    // before each read of the repeat loop
    ReadKind read = ReadKind::None;
    Reader reader = Reader::Read13;
    int readerArgument = 0;           // Read13LTTD's minimum length
    bool readerTakesFlag = false;     // the reading's flag goes to the reader (no request)
    int minLength = 0;                // repeat the read until the text has minLength ..
    int maxLength = INT_MAX;          // .. maxLength characters (or the channel is cancelled)
    std::vector<ReadingStep> after{};   // after the read, also after a cancel
    std::vector<FieldRule> fields{};    // converted in order; the first failure stops
    ErrorPolicy policy = ErrorPolicy::None;
    WarnText warnText = WarnText::None;
    WrapKind wrap = WrapKind::None;
    bool cancelGives999 = false;      // ReadComIBRi: "999" after a cancel is stored as main
    bool overloadCount = false;       // code 42: count '*' marks, stop at the second
    bool motorCapPrompt = false;      // code 2100: the drive's prompt ends the reading
    bool beepWhenFlagged = false;     // codes 800/900: beep after a reading with the flag set
};

namespace readingrows {

// The row of device `code` on channel 1 or 2; nullptr when the channel reads nothing for it.
const ReadingRow *find(int channel, int code);

// Every row of a channel (1 or 2), in table order.
const std::vector<ReadingRow> &rows(int channel);

} // namespace readingrows
