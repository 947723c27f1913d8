// A raw pseudo-terminal pair for a device simulator, on a line the program can open.
#pragma once

#include <string>
#include <vector>

struct PtyPair {
    int master = -1;  // -1 when no pair could be opened
    int slave = -1;   // our own descriptor of the line, opened raw
    std::string slavePath;
};

// Opens a pair whose master has `masterFlags` besides O_RDWR | O_NOCTTY and whose slave, the
// line the program opens, has `slaveFlags` besides those and is set raw. A line that a live
// process still holds a serial-port lock file on is passed over: the kernel hands a line's
// number out again as soon as its last descriptor closes, while a program that used it may
// remove its lock file a moment later, and a process of the same program name may have taken
// over a dead one's PID; a serial port that finds such a lock refuses to open.
PtyPair openRawPtyPair(int masterFlags, int slaveFlags);

// The lock files a serial-port library may keep for the line `slavePath`, one per folder it
// may keep them in.
std::vector<std::string> serialLockFiles(const std::string &slavePath);
