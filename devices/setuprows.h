// The set-up and start rows of the two instrument channels: for each device code the
// port's framing, the steps that set the channel up (trigger, start command, special
// steps) and the steps of its start command. TFormTaster5 runs them.
#pragma once

#include "heidenhain6.h"

#include <QByteArray>
#include <vector>

enum class Framing { F8N1, F8N2, F7E1, F7E2, F7O1, Amplifier };

// One step of a set-up or start command.
struct SetupStep {
    enum class Kind {
        Start,          // the channel's start command
        Flush,          // discard input, then output, while not cancelled
        FlushIn,        // discard input while not cancelled
        Wait,           // wait `ms` while processing events
        Trigger,        // new data trigger on `bytes`; line assembly on
        QuietTrigger,   // new data trigger on `bytes`; line assembly unchanged
        ListenOn,       // line assembly on
        Send,           // send `bytes` on the channel's port while not cancelled
        SendDriveNoCr,  // the drive's command form on port 1: flush in, send, wait 10 ms
        DropRead,       // one read of `reader` on the channel, result dropped
        DtrOn,
        DtrOff,
        ResetOverload,  // MAVOverloadCount := 0
        ResetWrap,      // WrapLastValue, WrapCount := 0; the next reading sets the baseline
        BaudSwitch,     // the instrument's rate switch chosen by the baud argument
        Activate,       // amplifier activation
        ActivateExtended, // amplifier extended activation
    };
    Kind kind;
    int ms = 0;
    QByteArray bytes {};
    Reader reader = Reader::Read10;
};

struct SetupRow {
    std::vector<int> codes;
    Framing framing = Framing::F8N1;
    bool dtrBeforeOpen = false;   // DTR on before the port is opened
    bool keepRate = false;        // opened at the port's current rate
    std::vector<SetupStep> steps {};
};

struct StartRow {
    std::vector<int> codes;
    std::vector<SetupStep> steps {};
};

namespace setuprows {

// The set-up row of device `code` on channel 1 or 2; nullptr when the channel only stores the code.
const SetupRow *findSetup(int channel, int code);
// The start row of device `code` on channel 1 or 2; nullptr when it sends no start command.
const StartRow *findStart(int channel, int code);

// Every row of a channel (1 or 2), in table order.
const std::vector<SetupRow> &setups(int channel);
const std::vector<StartRow> &starts(int channel);

} // namespace setuprows
