// Maps a COM port number to a serial device path, one rule for the program and the
// amplifier library, configurable at run time through the environment:
//   VG_COM_<n>=<path>     the device of COM n (e.g. VG_COM_3=/dev/pts/7, used by tests);
//   VG_COM_PATTERN=<pat>  the device of every other COM n; "{n}" is replaced by n and
//                          "{index}" by n-1. Default "/dev/ttyS{index}".
// Numbers below 1 have no default device; they map only through VG_COM_<n>.
#pragma once

#include <string>

namespace commap {

// Device path of COM `comNumber`, or an empty string when the number is unmapped.
std::string devicePath(int comNumber);

} // namespace commap
