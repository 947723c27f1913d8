// The two channels' set-up and start tables. Codes that set up or start alike share a row.
#include "setuprows.h"

#include "coderows.h"
#include "controlcharacters.h"

namespace {

using ascii::EOT;

using Step = SetupStep;
using K = Step::Kind;
// Step constants for the kinds that carry no data, so rows can list them by name.
const Step start{K::Start};
const Step flush{K::Flush};
const Step flushIn{K::FlushIn};
const Step listenOn{K::ListenOn};
// Each maker fills only the field its kind reads: ms for Wait, bytes for Trigger, Send and
// SendDriveNoCr, and reader for DropRead.
Step wait(int ms) { return {K::Wait, ms}; }
Step trigger(const char *text) { return {K::Trigger, 0, text}; }
// Takes a QByteArray so raw bytes, such as the EOT byte in the shared start of code 5600, can be
// sent as well as literals.
Step send(const QByteArray &text) { return {K::Send, 0, text}; }
Step driveSend(const char *text) { return {K::SendDriveNoCr, 0, text}; }
// The read runs for its effect on the line; its value is not used.
Step dropRead(Reader reader) { return {K::DropRead, 0, {}, reader}; }

// Codes 5 (both channels) and 19 (channel 2) read assembled lines: they get the CR trigger
// of their group, so their readings end instead of waiting for ever.
const std::vector<SetupRow> &channel1Rows()
{
    // Built once on first call and returned by reference, so row pointers from findSetup stay
    // valid. Designated initializers follow SetupRow's member order (codes, framing,
    // dtrBeforeOpen, keepRate, steps), and omitted fields keep F8N1, false and no steps, so a row
    // such as code 18's only stores the code.
    static const std::vector<SetupRow> rows = {
        {.codes = {1, 3, 4, 6, 7, 10, 33, 34, 39, 40, 43, 44, 45, 48, 52, 53, 54, 59, 61}, .steps = {start}},
        {.codes = {5, 22, 24, 32, 56, 79, 85}, .steps = {trigger("\r"), start}},
        {.codes = {83}, .steps = {trigger("m"), start}},
        {.codes = {51, 78}, .steps = {trigger("\n"), start}},
        {.codes = {8}, .framing = Framing::F7E2, .steps = {trigger("\n")}},
        {.codes = {9, 19}, .framing = Framing::F7E2, .steps = {trigger("\r")}},
        {.codes = {11, 13, 16, 17, 27}, .steps = {trigger("\r")}},
        {.codes = {18, 1100, 1600, 1700, 2700}},
        {.codes = {20, 5000}, .framing = Framing::F8N2},
        {.codes = {23, 25}, .framing = Framing::F7O1},
        {.codes = {75, 76}, .framing = Framing::F7O1, .steps = {trigger("\n")}},
        {.codes = {28, 29, 30, 60, 62, 800}, .framing = Framing::F7E2},
        {.codes = {31, 35, 58}},
        {.codes = {63}, .framing = Framing::F7E1},
        {.codes = {21}, .steps = {flush, wait(1000), {K::QuietTrigger, 0, "\r"}, start, wait(50)}},
        {.codes = {36, 38, 55, 69}, .steps = {flush, wait(3000), listenOn, trigger("\r"), start, wait(50)}},
        {.codes = {41}, .steps = {wait(3000), start, wait(50)}},
        {.codes = {42}, .steps = {wait(200), send("sbl? 2\r"), wait(10), dropRead(Reader::Read10),
                                  {K::ResetOverload}}},
        {.codes = {50, 81, 82}, .dtrBeforeOpen = true},
        {.codes = {57}, .steps = {send("I\r"), wait(50), flushIn, wait(200), trigger("\r")}},
        {.codes = {65, 67}, .steps = {flush, trigger("\r"), start}},
        {.codes = {66}, .steps = {flush, trigger("\n"), start}},
        {.codes = {68}, .steps = {flush, trigger("\t"), start}},
        {.codes = {71, 72}, .steps = {flush, wait(3000), start, wait(50)}},
        {.codes = {73}, .steps = {flush, wait(10)}},
        {.codes = {74}, .steps = {start, trigger("d")}},
        {.codes = {84}, .steps = {flush, wait(3000), listenOn, trigger("\n"), start, wait(50)}},
        {.codes = {3800}, .keepRate = true, .steps = {flush, {K::BaudSwitch}, wait(3000), start, wait(50)}},
        {.codes = {5100}, .steps = {send("AOUT1\r")}},
        {.codes = {37}, .framing = Framing::Amplifier, .steps = {{K::Activate}}},
        {.codes = {77}, .framing = Framing::Amplifier, .steps = {{K::ActivateExtended}}},
    };
    return rows;
}

const std::vector<SetupRow> &channel2Rows()
{
    // Channel 2 differs from channel 1 in places: code 10 gets a CR trigger here but only a start
    // there, and code 19 here raises and drops DTR around a dropped read.
    static const std::vector<SetupRow> rows = {
        {.codes = {1, 3, 4, 6, 7, 33, 34, 39, 40, 43, 44, 45, 48, 52, 53, 54, 59, 61}, .steps = {start}},
        {.codes = {5, 10, 22, 24, 32, 56, 79}, .steps = {trigger("\r"), start}},
        {.codes = {8}, .framing = Framing::F7E2, .steps = {trigger("\n")}},
        {.codes = {9}, .framing = Framing::F7E2, .steps = {trigger("\r")}},
        {.codes = {11, 13, 16, 17, 27, 80}, .steps = {trigger("\r")}},
        {.codes = {18}},
        {.codes = {19}, .framing = Framing::F7E2, .steps = {flushIn, {K::DtrOn}, dropRead(Reader::ReadComHelios),
                                                            {K::DtrOff}, trigger("\r")}},
        {.codes = {20, 5000}, .framing = Framing::F8N2},
        {.codes = {21, 36, 38, 55}, .steps = {flush, wait(1000), trigger("\r"), start, wait(50), flushIn}},
        {.codes = {28, 29, 30, 60}, .framing = Framing::F7E2},
        {.codes = {62}, .framing = Framing::F7E2, .steps = {trigger("\r")}},
        {.codes = {31, 58}},
        {.codes = {63}, .framing = Framing::F7E1, .steps = {trigger("\r")}},
        {.codes = {41}, .steps = {wait(3000), start, wait(50)}},
        {.codes = {42}, .steps = {wait(200), send("sbl? 0\r"), {K::ResetOverload}}},
        {.codes = {57}, .steps = {send("I\r"), flushIn, dropRead(Reader::Read13), flushIn, wait(200),
                                  trigger("\r")}},
        {.codes = {65, 67, 69}, .steps = {flush, trigger("\r"), start}},
        {.codes = {66}, .steps = {flush, trigger("\n"), start}},
        {.codes = {68}, .steps = {flush, trigger("\t"), start}},
        {.codes = {37}, .framing = Framing::Amplifier, .steps = {{K::Activate}}},
        {.codes = {77}, .framing = Framing::Amplifier, .steps = {{K::ActivateExtended}}},
    };
    return rows;
}

// Start commands of the device codes that start alike on both channels.
std::vector<StartRow> withSharedStarts(std::vector<StartRow> own)
{
    // Appends the starts shared by both channels after the channel's own rows; the list is taken
    // by value so it is extended in place and returned.
    own.insert(own.end(), {
        {{36, 38, 55, 56, 84}, {send("c"), wait(10), flushIn}},
        {{40, 74}, {{K::ResetWrap}}},
        {{41}, {send("sv!\r"), wait(100)}},
        {{51, 78}, {send("AOUT1\r")}},
        {{61}, {send("m"), wait(100)}},
        {{5600}, {send("c"), wait(800), send(QByteArray(1, EOT)), wait(800), send("d"), wait(500)}},
    });
    return own;
}

// Start commands: channel 1 by Port1.DeviceCode, channel 2 by the code argument.
const std::vector<StartRow> &channel1Starts()
{
    // These starts belong to channel 1 only; e.g. code 21 here sends CR and then "?" in the drive
    // form, while channel 2's code 21 sends only "?".
    static const std::vector<StartRow> rows = withSharedStarts({
        {{21}, {driveSend("\r"), wait(50), driveSend("?"), wait(50), flushIn}},
        {{6911}, {driveSend("r"), wait(10), flushIn}},
        {{65000}, {send("c"), wait(200), dropRead(Reader::Read10), wait(50), dropRead(Reader::Read10)}},
    });
    return rows;
}

const std::vector<StartRow> &channel2Starts()
{
    static const std::vector<StartRow> rows = withSharedStarts({
        {{21}, {driveSend("?"), wait(10), flushIn}},
        {{6500}, {send("c"), wait(200), dropRead(Reader::Read10), wait(50), dropRead(Reader::Read10)}},
        {{69000}, {driveSend("r"), wait(10), flushIn}},
    });
    return rows;
}

} // namespace

namespace setuprows {

const std::vector<SetupRow> &setups(int channel)
{
    // Any channel other than 2, such as 0 or 3, is given channel 1's table.
    return channel == 2 ? channel2Rows() : channel1Rows();
}

const std::vector<StartRow> &starts(int channel)
{
    return channel == 2 ? channel2Starts() : channel1Starts();
}

const SetupRow *findSetup(int channel, int code)
{
    // Searches the chosen channel's rows by code; e.g. findSetup(2, 10) finds the CR-trigger row,
    // while findSetup(1, 10) finds the start-only row.
    return rowWithCode(setups(channel), code);
}

const StartRow *findStart(int channel, int code)
{
    // Own and shared start rows are searched alike, since withSharedStarts merged them into one
    // list.
    return rowWithCode(starts(channel), code);
}

} // namespace setuprows
