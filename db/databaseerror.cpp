// The engine's result codes grouped into what the user can act on, and one sentence each.
#include "databaseerror.h"

#include "messages.h"
#include "toldfaults.h"

#include <QDir>

#include <sqlite3.h>

#include <cerrno>

namespace databaseerror {

Kind kindOf(int sqliteCode, int systemErrno)
{
    switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Kind::Locked;
    case SQLITE_FULL:
        return Kind::DiskFull;
    case SQLITE_IOERR:
        return systemErrno == ENOSPC || systemErrno == EFBIG || systemErrno == EDQUOT ? Kind::DiskFull : Kind::IoError;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Kind::ReadOnly;
    case SQLITE_NOTADB:
        return Kind::NotADatabase;
    case SQLITE_CORRUPT:
        return Kind::Damaged;
    case SQLITE_CANTOPEN:
        return Kind::CannotOpen;
    default:
        return Kind::Other;
    }
}

QString sentence(Kind kind, const QString &path, const QString &detail)
{
    Msg id = Msg::DatabaseOtherError;
    switch (kind) {
    case Kind::Locked: id = Msg::DatabaseLocked; break;
    case Kind::DiskFull: id = Msg::DatabaseDiskFull; break;
    case Kind::ReadOnly: id = Msg::DatabaseReadOnly; break;
    case Kind::NotADatabase: id = Msg::DatabaseNotADatabase; break;
    case Kind::IoError: id = Msg::DatabaseIoError; break;
    case Kind::Damaged: id = Msg::DatabaseDamaged; break;
    case Kind::CannotOpen: id = Msg::DatabaseCannotOpen; break;
    case Kind::Other: break;
    }
    QString text = msgText(id).arg(QDir::toNativeSeparators(path));
    // A full disk told for the database is the full disk of every file beside it, and it
    // lasts until the user makes room.
    if (kind == Kind::DiskFull) {
        toldfaults::noteDiskFullText(path, text);
        toldfaults::noteLasting(text);
    }
    if (!detail.trimmed().isEmpty())
        text += QLatin1Char('\n') + msgText(Msg::EngineDetail).arg(detail.trimmed());
    return text;
}

namespace {

// The errno of the system call that failed: the engine's record of it, or, when that was
// lost on the way, what the write-ahead log or the database file itself kept.
int failedErrno(sqlite3 *db)
{
    if (const int recorded = sqlite3_system_errno(db); recorded != 0)
        return recorded;
    int kept = 0;
    sqlite3_file *journal = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal) == SQLITE_OK && journal
        && journal->pMethods && journal->pMethods->xFileControl(journal, SQLITE_FCNTL_LAST_ERRNO, &kept) == SQLITE_OK
        && kept != 0)
        return kept;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &kept) == SQLITE_OK)
        return kept;
    return 0;
}

} // namespace

QString lastFailure(sqlite3 *db, const QString &path)
{
    if (!db)
        return sentence(Kind::CannotOpen, path);
    const int code = sqlite3_extended_errcode(db);
    return sentence(kindOf(code, (code & 0xff) == SQLITE_IOERR ? failedErrno(db) : 0), path,
                    QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace databaseerror
