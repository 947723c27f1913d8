// Creates a database file from the schema declaration and checks an existing file (or
// an open connection) against it. A file of ours carries databasefile::ApplicationId in
// its header; anything else is "not a database of ours". Opening for a check never
// creates or changes a file.
#pragma once

#include "schema.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct sqlite3;

namespace databasefile {

// Stored in the SQLite header (PRAGMA application_id) of every file created here ("VGMD").
inline constexpr int ApplicationId = 0x56474D44;

enum class Status {
    Ok,           // every declared table, field and index is there (see tablesToCreate)
    Mismatch,     // a database of ours that differs from the declaration: see problems
    NotOurs,      // an SQLite database, but not one this program created
    NotADatabase, // the file is no SQLite database at all
    Missing,      // no file at that path (nothing was created)
    Unreadable,   // the file exists but cannot be opened or read (locked, no rights ...)
    Folder,       // the path names a folder, not a file
};

enum class ProblemKind { MissingTable, MissingField, MisplacedField, WrongType, MissingIndex, WrongIndex };

struct Problem {
    ProblemKind kind;
    QString table;
    QString subject;  // the field or index concerned; empty for a whole table
    QString message;  // one readable line
};

struct CheckResult {
    Status status = Status::Ok;
    QString message;                // what is wrong, one line per problem; empty when Ok
    std::vector<Problem> problems;  // filled for Mismatch
    QStringList tablesToCreate;     // absent tables that the data module creates from the
                                    // declaration when missing; they do not make a Mismatch

    bool ok() const { return status == Status::Ok; }
};

// Creates a new database file at `path` with every declared table and index (WAL
// journal). Refuses an existing file; on failure no file is left behind. Returns the
// error, or nothing on success.
std::optional<QString> create(const QString &path);

// Creates one declared table and its indexes on an open connection, all or nothing.
// Returns the error, or nothing on success.
std::optional<QString> createTable(sqlite3 *db, const TableDef &table);

// Whose file lies at `path`, told from its header bytes alone: no database connection is
// made, so a rollback journal or WAL beside a file of another program is never replayed
// or removed, and the file stays byte-identical. Ok means a database of ours (its tables
// are not checked); otherwise Missing, Folder, Unreadable, NotADatabase or NotOurs.
CheckResult checkOwner(const QString &path);

// Checks the file at `path` against the declaration: first its owner (checkOwner), then,
// for a file of ours, its tables on a read-only connection of its own. A missing file is
// reported, never created.
CheckResult checkFile(const QString &path);

// Checks the database of an open connection against the declaration; reads only.
CheckResult check(sqlite3 *db);

// The SQLite column type that stores a field of `type`.
QString columnType(FieldType type);

} // namespace databasefile
