// One fault, one message. A damaged database stays damaged and a full disk stays full until
// the user acts: once a message has told such a fault, later messages that would only repeat
// it are left out, and what the program writes on its own (the settings at the end) does not
// tell the same full disk again.
#pragma once

#include <QString>

namespace toldfaults {

// `sentence` tells a fault that lasts for the rest of the session (a damaged database file).
void noteLasting(const QString &sentence);
// Whether a message of `text` is to be shown: false when it carries a lasting fault that an
// earlier shown message carried already. Marks the lasting faults it carries as told.
bool toBeShown(const QString &text);

// The user is told that the disk holding `path` is full.
void noteDiskFull(const QString &path);
// Whether the user was told that the disk holding `path` (the same file system) is full.
bool diskFullTold(const QString &path);

// Forgets every fault (tests that play several sessions in one process).
void reset();

} // namespace toldfaults
