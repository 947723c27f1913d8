// Failures of the database engine and of the database file told as sentences for the user:
// what happened, to which file, and what to do. The engine's own words follow at most as
// a detail line, never as the message itself.
#pragma once

#include <QString>

struct sqlite3;

namespace databaseerror {

// What went wrong, as far as the user can act on it.
enum class Kind {
    Locked,        // another program holds the file
    DiskFull,      // no room left to write
    ReadOnly,      // the file may not be written, or it was moved away while open
    NotADatabase,  // the file is no database (or an encrypted one)
    IoError,       // the disk reported an error
    Damaged,       // the file's content is inconsistent
    CannotOpen,    // the file or its folder cannot be reached
    Other,
};

// The kind of an SQLite result code, primary or extended. `systemErrno` is the errno of the
// failed system call (sqlite3_system_errno): an I/O error with ENOSPC, EFBIG or EDQUOT is a
// full disk (or a file size limit), whatever code the engine chose for it.
Kind kindOf(int sqliteCode, int systemErrno = 0);

// The sentence for `kind` on the database file `path` in the current language, then
// `detail` (the engine's own text) on a line of its own when not empty.
QString sentence(Kind kind, const QString &path, const QString &detail = {});

// The sentence for the last failure of connection `db` (nullptr: it could not be made) on
// the database file `path`, with the engine's text as detail.
QString lastFailure(sqlite3 *db, const QString &path);

} // namespace databaseerror
