// Parameter and answer byte counts of every amplifier command code (0..153).
#pragma once

namespace qjhpx {

// Value of the awaited code when no command is awaited; it is also a code without command.
inline constexpr int kNoCommand = 153;

struct CommandCounts {
    int paramBytes = -1;  // bytes sent after the code, most significant first; -1 = no command
    int answerBytes = -1; // bytes answered after ';' or '$'; -1 = no command
};

// Counts of `code`; codes outside 0..153 and codes without command give {-1, -1}.
CommandCounts commandCounts(int code);

// True when `code` is a command the device knows.
bool isCommand(int code);

} // namespace qjhpx
