// Reply scripts of instruments whose readings are tested on a pty: for one device code
// on one channel, the replies to its requests, to its DTR pulse, or the line it streams.
#pragma once

#include "instrumentsimulator.h"

#include <QByteArray>
#include <QList>
#include <vector>

struct InstrumentScript {
    int channel = 1;
    int code = 0;
    std::vector<SimRule> rules{};        // replies to requests
    QList<QByteArray> dtrReplies{};      // replies to DTR pulses, in order
    QByteArray streamLine{};             // sent every 50 ms without a request
};

namespace readingreplies {

// The script of device `code` on `channel`; nullptr when there is none.
const InstrumentScript *find(int channel, int code);

// Gives `sim` the rules, DTR replies and stream of `script`.
void apply(InstrumentSimulator &sim, const InstrumentScript &script);

} // namespace readingreplies
