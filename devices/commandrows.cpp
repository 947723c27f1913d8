// The stop and tare tables. Codes that stop or tare alike share a row.
#include "commandrows.h"

#include "coderows.h"

namespace {

using Step = CommandStep;
using K = Step::Kind;

// These build the table steps; send steps carry ms 0 and wait steps carry no bytes.
Step wait(int ms) { return {K::Wait, ms}; }
Step send(const QByteArray &bytes) { return {K::Send, 0, bytes}; }
Step sendActive(const QByteArray &bytes) { return {K::SendActive, 0, bytes}; }
// A one-byte array holding the ASCII ENQ control character.
const QByteArray ENQ(1, 0x05);

} // namespace

namespace commandrows {

const std::vector<CommandRow> &stops()
{
    // The table is built once on the first call; rowWithCode takes the first row holding a code,
    // so a code listed twice takes its first row.
    static const std::vector<CommandRow> rows = {
        {{21}, {wait(10)}},
        {{36, 38, 55, 56, 84}, {send(" "), wait(10)}},
        {{37, 77}, {{K::Release}}},
        {{41, 44}, {send("hv!\r"), wait(500), send("free!\r"), wait(100)}},
        {{51}, {send("AOUT00\r")}},
        {{5600}, {send("c")}},
    };
    return rows;
}

// Any channel other than 2 gets the channel-1 table.
const std::vector<CommandRow> &tares(int channel)
{
    static const std::vector<CommandRow> one = {
        {{21, 6900}, {wait(50), {K::DriveSend, 0, "z"}, wait(50), {K::FlushActive}}},
        {{22}, {send(ENQ), wait(50)}},
        {{37, 77}, {{K::Tare}}},
        {{51, 78}, {sendActive("Z\r")}},
        {{60}, {send("Z"), wait(50)}},
        {{79}, {send("*00r\r"), wait(10)}},
    };
    static const std::vector<CommandRow> two = {
        {{37, 77}, {{K::Tare2}}},
        {{79}, {send("*00r\r"), wait(10)}},
    };
    return channel == 2 ? two : one;
}

// nullptr for a code with no stop row, for example 22.
const CommandRow *findStop(int code)
{
    return rowWithCode(stops(), code);
}

// Channel 2 knows only codes 37, 77 and 79; for example, code 60 finds a row on channel 1 only.
const CommandRow *findTare(int channel, int code)
{
    return rowWithCode(tares(channel), code);
}

} // namespace commandrows
