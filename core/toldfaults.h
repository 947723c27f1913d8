// One fault, one message. A damaged database stays damaged and a full disk stays full until
// the user acts: once a message has told such a fault, later messages about what the program
// found by itself (the background check, a read, its own writes such as the settings at the
// end) that would only repeat it are left out. A message that answers the user's own action
// is always shown; it counts as telling the faults it carries.
#pragma once

#include <QString>

namespace toldfaults {

// `sentence` tells a fault that lasts for the rest of the session (a damaged database file).
void noteLasting(const QString &sentence);
// Whether a message of `text` about a finding of the program is to be shown: false when it
// carries a lasting fault that an earlier shown message carried already. Marks the lasting
// faults it carries as told.
bool toBeShown(const QString &text);
// A message of `text` is shown whatever it repeats: the lasting faults and the full disks
// it carries count as told.
void noteShown(const QString &text);

// `text` says that the disk holding `path` is full: a shown message that carries it tells
// the user so.
void noteDiskFullText(const QString &path, const QString &text);
// Whether the user was told that the disk holding `path` (the same file system) is full.
bool diskFullTold(const QString &path);
// A write to the disk holding `path` succeeded: once full again, it is told again.
void noteDiskHasRoom(const QString &path);

// Forgets every fault (tests that play several sessions in one process).
void reset();

} // namespace toldfaults
