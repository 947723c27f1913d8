// The device commands of the two instrument channels besides the readings and the start
// commands: for each device code the steps of its stop command and of its tare on channel
// 1 or 2. ChannelCommands runs them.
#pragma once

#include <QByteArray>
#include <vector>

struct CommandStep {
    enum class Kind {
        Send,         // send `bytes` on the row's port
        SendActive,   // send `bytes` unless the row's channel is cancelled
        DriveSend,    // the rotary drive's form on port 1: flush in, send, 10 ms (while channel 1 runs)
        FlushActive,  // discard the port's input unless the channel is cancelled
        Wait,         // wait `ms`
        Release,      // HPXrelease of the amplifier
        Tare,         // the amplifier tare of channel 1
        Tare2,        // the amplifier tare of channel 2
    };
    Kind kind;
    int ms = 0;
    QByteArray bytes {};
};

struct CommandRow {
    std::vector<int> codes;
    std::vector<CommandStep> steps;
};

namespace commandrows {

// The stop command of device `code` (sent on channel 1); nullptr when it has none.
const CommandRow *findStop(int code);
// The tare of device `code` on channel 1 or 2; nullptr when it has none.
const CommandRow *findTare(int channel, int code);

// Every row, in table order: the stop commands, the tares of channel 1 or 2.
const std::vector<CommandRow> &stops();
const std::vector<CommandRow> &tares(int channel);

} // namespace commandrows
