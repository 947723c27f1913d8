// The character mapping of line assembly: what a received character becomes in an
// assembled line of channel 1 or 2, by the channel's device code (dropped = nullopt).
#pragma once

#include <QChar>
#include <optional>

namespace assembly {

// The mapped character, or nullopt when the character is dropped. `decimalSeparator` is
// what '.' (and for most codes ',') becomes.
std::optional<QChar> assembledChar(int channel, int deviceCode, char received, QChar decimalSeparator);

// True when channel 1 with this code treats '!' as the drive's emergency-switch mark.
bool isEmergencyMark(int channel, int deviceCode, char received);

} // namespace assembly
