// One scripted instrument per request shape of the readings: streamed lines, replies to
// text requests, to STX, to a DTR pulse, wrong-then-right replies and a reply that never
// converts.
#include "replies_readings.h"

#include <algorithm>

namespace {

const QByteArray STX(1, 0x02);

const std::vector<InstrumentScript> scripts = {
    // assembled line, no request
    {.channel = 1, .code = 24, .streamLine = "12.5\r"},
    // assembled line after a text request
    {.channel = 1, .code = 22, .rules = {{"?", {"0012.5\r"}}}},
    {.channel = 2, .code = 10, .rules = {{"?", {"-3.25\r"}}}},
    // assembled line after STX; the first reply assembles to an empty line
    {.channel = 1, .code = 9, .rules = {{STX, {"abc\r", "-00012.5\r"}}}},
    {.channel = 2, .code = 8, .rules = {{STX, {"0012.5\r\n"}}}},
    // assembled line after a DTR pulse
    {.channel = 1, .code = 19, .dtrReplies = {"12.5\r"}},
    {.channel = 2, .code = 62, .dtrReplies = {"0007.5\r"}},
    // line reader, streaming
    {.channel = 1, .code = 23, .streamLine = "1.5\r"},
    {.channel = 2, .code = 58, .streamLine = "ABC-0012.5\r"},
    // line reader after a text request; the first reply is too short and is asked again
    {.channel = 1, .code = 1100, .rules = {{"DAS 1.1\r", {"K001+12.34567\r"}}}},
    {.channel = 1, .code = 73, .rules = {{"?\r", {"1\r", "-0012.5\r"}}}},
    {.channel = 2, .code = 80, .rules = {{"DAS 1.4\r", {"0112\r", "01+15.5000\r"}}}},
    // line reader after STX or a DTR pulse
    {.channel = 1, .code = 800, .rules = {{STX, {"- 12.5\n"}}}},
    {.channel = 1, .code = 62, .dtrReplies = {"0007.5\r"}},
    // a hardness tester whose record never holds a number
    {.channel = 1, .code = 1, .streamLine = ":ABCDEFGHIJKLMNOP"},
};

} // namespace

namespace readingreplies {

const InstrumentScript *find(int channel, int code)
{
    const auto hit = std::find_if(scripts.begin(), scripts.end(), [&](const InstrumentScript &script) {
        return script.channel == channel && script.code == code;
    });
    return hit == scripts.end() ? nullptr : &*hit;
}

void apply(InstrumentSimulator &sim, const InstrumentScript &script)
{
    sim.addRules(script.rules);
    if (!script.dtrReplies.isEmpty())
        sim.setDtrReplies(script.dtrReplies);
    if (!script.streamLine.isEmpty())
        sim.startStreaming(script.streamLine, 50);
}

} // namespace readingreplies
