// The engine's result codes grouped into what the user can act on, and one sentence each.
#include "databaseerror.h"

#include "messages.h"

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
    if (!detail.trimmed().isEmpty())
        text += QLatin1Char('\n') + msgText(Msg::EngineDetail).arg(detail.trimmed());
    return text;
}

QString lastFailure(sqlite3 *db, const QString &path)
{
    if (!db)
        return sentence(Kind::CannotOpen, path);
    return sentence(kindOf(sqlite3_extended_errcode(db), sqlite3_system_errno(db)), path,
                    QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace databaseerror
