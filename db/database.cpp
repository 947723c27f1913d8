// The exclusive SQLite connection: opening checks, bound statements, transactions and
// the whole-file operations (flush, compact, check, copy).
#include "database.h"

#include "databaseerror.h"
#include "messages.h"
#include "toldfaults.h"
#include "transaction.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <sqlite3.h>

#include <cstdio>

namespace {

// Pages written between two checkpoints of the journal into the file (the engine's default).
constexpr int JournalPagesPerCheckpoint = 1000;

} // namespace

// The checker exists for the object's whole life, so cancelBackgroundCheck() can use m_check
// without a null test.
Database::Database() : m_check(std::make_unique<BackgroundIntegrityCheck>())
{
}

Database::~Database()
{
    close();
}

bool Database::open(const QString &path, const Acceptance &accept)
{
    // Closing first lets a second open replace the old connection; the error is cleared so a
    // success leaves no stale text.
    close();
    m_error.clear();
    const QFileInfo info(path);
    if (!info.exists()) {
        fail(msgText(Msg::DatabaseFileMissing).arg(path));
        return false;
    }
    if (!info.isFile()) {
        fail(msgText(info.isDir() ? Msg::DatabaseIsFolder : Msg::DatabaseNotRegularFile).arg(path));
        return false;
    }
    // A file without any write permission is read-only even for a user who could
    // override that (root): the program must not change a file protected this way.
    const QFileDevice::Permissions writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!info.isWritable() || !(info.permissions() & writable)) {
        fail(msgText(Msg::DatabaseFileReadOnly).arg(path));
        return false;
    }
    // The lock file sits beside the database as its absolute path plus ".lock"; tryLock(0) returns
    // at once, and only LockFailedError counts as another holder, any other failure being reported
    // as an unwritable folder.
    auto lock = std::make_unique<QLockFile>(info.absoluteFilePath() + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        fail(msgText(lock->error() == QLockFile::LockFailedError ? Msg::DatabaseInUse : Msg::DatabaseFolderNotWritable)
                 .arg(path));
        return false;
    }
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    // One thread uses the connection, so SQLite's per-call connection mutex is left out.
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // The engine may hand back a handle even on failure; its message is read first and the
        // handle closed after, while a null handle gives the cannot-open sentence.
        fail(databaseerror::lastFailure(db, path));
        sqlite3_close(db);
        return false;
    }
    // m_db is set before simple(), because prepared() refuses every statement while it is null.
    m_db = db;
    m_path = info.absoluteFilePath();
    // The schema read proves the file is a database before any pragma may write to it;
    // the exclusive transaction takes the lock that keeps other programs out.
    bool ok = simple("PRAGMA locking_mode=EXCLUSIVE") && simple("SELECT count(*) FROM sqlite_master")
        && sqlite3_db_readonly(m_db, "main") == 0;
    // sqlite3_db_readonly gives 1 only for a read-only database; the sentence is built before
    // close(), which sets m_db to null and so would lose the engine's message.
    if (!ok) {
        const QString why = sqlite3_db_readonly(m_db, "main") == 1
            ? databaseerror::sentence(databaseerror::Kind::ReadOnly, path)
            : databaseerror::lastFailure(m_db, path);
        close();
        fail(why);
        return false;
    }
    if (const QString refusal = accept ? accept(*this) : QString(); !refusal.isEmpty()) {
        close();
        fail(refusal);
        return false;
    }
    ok = simple("PRAGMA journal_mode=WAL") && simple("PRAGMA synchronous=NORMAL") && simple("BEGIN EXCLUSIVE")
        && simple("COMMIT");
    if (!ok) {
        const QString why = databaseerror::lastFailure(m_db, path);
        close();
        fail(why);
        return false;
    }
    // The lock is kept only on success; on every earlier return the local unique_ptr releases it.
    m_lock = std::move(lock);
    return true;
}

void Database::close()
{
    // Statements are finalized before the connection closes, and the lock file is released only
    // after, so no other program gets in while the connection still exists.
    cancelBackgroundCheck();
    for (sqlite3_stmt *stmt : std::as_const(m_statements))
        sqlite3_finalize(stmt);
    m_statements.clear();
    if (m_db) {
        if (m_inTransaction)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The journal stays as it is: copying it into a damaged file would write into it.
        if (m_damaged)
            sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_inTransaction = false;
    // Reset so that the next open starts undamaged and outside a transaction.
    m_damaged = false;
    m_path.clear();
    m_lock.reset();
}

sqlite3_stmt *Database::prepared(const QString &sql)
{
    if (!m_db) {
        fail(msgText(Msg::DatabaseNotOpen));
        return nullptr;
    }
    // Statements are cached by their exact text; a cached one is reset and its bindings cleared,
    // so every caller starts from the first row with all parameters NULL.
    sqlite3_stmt *stmt = m_statements.value(sql);
    if (stmt) {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    } else {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr)
            != SQLITE_OK) {
            setError();
            return nullptr;
        }
        // A failed prepare is never cached; setError() has recorded why.
        m_statements.insert(sql, stmt);
    }
    // Checked on every use, cached statements included, so a file found damaged later refuses
    // writes from then on.
    if (!sqlite3_stmt_readonly(stmt) && refusedAsDamaged())
        return nullptr;
    return stmt;
}

bool Database::bindValue(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    // Null is tested before the type, so a null integer binds as SQL NULL rather than 0.
    if (value.isNull())
        return sqlite3_bind_null(stmt, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        // Every integer type goes in as 64 bits; bool becomes 0 or 1.
        return sqlite3_bind_int64(stmt, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    case QMetaType::QDate:
        // Dates and date-times go in as ISO text, times as hours, minutes and seconds, so
        // milliseconds are dropped.
        return bindValue(stmt, index, value.toDate().toString(Qt::ISODate));
    case QMetaType::QTime:
        return bindValue(stmt, index, value.toTime().toString(QStringLiteral("HH:mm:ss")));
    case QMetaType::QDateTime:
        return bindValue(stmt, index, value.toDateTime().toString(Qt::ISODate));
    // Any other type is bound as its UTF-8 string form; SQLITE_TRANSIENT makes the engine copy the
    // local buffer before it goes away.
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8)
            == SQLITE_OK;
    }
    }
}

bool Database::bindAll(sqlite3_stmt *stmt, const QVariantList &params)
{
    // The first value goes to index 1; binding stops at the first failure, leaving the rest NULL.
    for (int i = 0; i < params.size(); ++i)
        if (!bindValue(stmt, i + 1, params.at(i)))
            return false;
    return true;
}

QVariant Database::columnValue(sqlite3_stmt *stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, col));
    case SQLITE_TEXT:
        // The text pointer is fetched before its byte count, the order the engine needs for a
        // correct length.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, col)),
                                          sqlite3_column_bytes(stmt, col)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, col)),
                                   sqlite3_column_bytes(stmt, col)));
    default:
        return QVariant();
    }
}

bool Database::execute(const QString &sql, const QVariantList &params)
{
    sqlite3_stmt *stmt = prepared(sql);
    if (!stmt)
        return false;
    if (!bindAll(stmt, params)) {
        setError();
        return false;
    }
    int rc = step(stmt);
    // Result rows are stepped through and dropped, so a reading statement can be executed too.
    while (rc == SQLITE_ROW)
        rc = step(stmt);
    if (rc != SQLITE_DONE) {
        // Reset on both paths, so the cached statement holds no open read and is ready for its
        // next use; step() has already recorded the failure.
        sqlite3_reset(stmt);
        return false;
    }
    sqlite3_reset(stmt);
    return true;
}

QueryResult Database::query(const QString &sql, const QVariantList &params)
{
    QueryResult result;
    sqlite3_stmt *stmt = prepared(sql);
    if (!stmt)
        return result;
    if (!bindAll(stmt, params)) {
        setError();
        return result;
    }
    const int count = sqlite3_column_count(stmt);
    // Column names are read before stepping, so even an empty result carries them.
    for (int c = 0; c < count; ++c)
        result.columns.append(QString::fromUtf8(sqlite3_column_name(stmt, c)));
    int rc;
    while ((rc = step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(count);
        for (int c = 0; c < count; ++c)
            row.append(columnValue(stmt, c));
        result.rows.push_back(std::move(row));
    }
    // A failure midway keeps the rows read so far but clears ok; a prepare or bind failure returns
    // ok false with no columns at all.
    result.ok = rc == SQLITE_DONE;
    sqlite3_reset(stmt);
    return result;
}

QVariant Database::queryValue(const QString &sql, const QVariantList &params)
{
    const QueryResult result = query(sql, params);
    // A failed query, an empty result and a NULL value all give a null QVariant.
    return result.rows.empty() ? QVariant() : result.rows.front().value(0);
}

qint64 Database::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

Transaction Database::transaction()
{
    // A failed begin hands the guard nullptr, which makes it inactive.
    return Transaction(beginTransaction() ? this : nullptr);
}

bool Database::beginTransaction()
{
    if (m_inTransaction) {
        fail(msgText(Msg::DatabaseBusyWithChange));
        return false;
    }
    // IMMEDIATE takes the write lock at the start, so a conflict shows here rather than at the
    // first write.
    if (!execute(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    m_inTransaction = true;
    return true;
}

bool Database::commitTransaction()
{
    if (!m_inTransaction)
        return false;
    // A damaged file never commits: the transaction is rolled back and the error in place is kept
    // as lastError().
    if (m_damaged) {
        const QString error = m_error;
        rollbackTransaction();
        m_error = error;
        return false;
    }
    if (!execute(QStringLiteral("COMMIT"))) {
        // rollbackTransaction() also clears m_inTransaction after a failed COMMIT.
        rollbackTransaction();
        return false;
    }
    m_inTransaction = false;
    return true;
}

void Database::rollbackTransaction()
{
    if (!m_inTransaction)
        return;
    // A failed statement may already have ended the transaction; ROLLBACK then fails harmlessly.
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    m_inTransaction = false;
}

bool Database::probeWrite()
{
    const QueryResult version = query(QStringLiteral("PRAGMA user_version"));
    if (!version.ok || version.isEmpty())
        return false;
    Transaction transaction = this->transaction();
    // The version read is written back as text in the statement itself; a missing row or a failed
    // read returns false before any transaction starts.
    return transaction.isActive()
        && execute(QStringLiteral("PRAGMA user_version = %1").arg(version.rows.front().value(0).toLongLong()))
        && transaction.commit();
}

bool Database::flush()
{
    if (refusedAsDamaged())
        return false;
    cancelBackgroundCheck();
    // Inside a transaction this returns false with lastError() left as it was.
    return !m_inTransaction && simple("PRAGMA wal_checkpoint(FULL)");
}

bool Database::compact()
{
    if (refusedAsDamaged())
        return false;
    cancelBackgroundCheck();
    return !m_inTransaction && simple("VACUUM");
}

bool Database::check()
{
    cancelBackgroundCheck();
    // A sound file gives a single row "ok"; otherwise the first row is the first problem found,
    // and an empty result counts as damage with no finding.
    const QueryResult result = query(QStringLiteral("PRAGMA integrity_check"));
    if (!result.ok)
        return false;
    const QString first = result.rows.empty() ? QString() : result.rows.front().value(0).toString();
    if (first != QLatin1String("ok")) {
        markDamaged(first);
        return false;
    }
    return simple("REINDEX");
}

void Database::startBackgroundCheck()
{
    if (!m_db || m_damaged)
        return;
    // The check reads the file alone: what the journal holds goes into the file first, and
    // later changes stay in the journal until the check has ended.
    if (!simple("PRAGMA wal_checkpoint(TRUNCATE)") || !simple("PRAGMA wal_autocheckpoint=0"))
        return;
    m_check->start(m_path, [this](BackgroundIntegrityCheck::Verdict verdict, const QString &finding) {
        backgroundCheckEnded(verdict, finding);
    });
}

void Database::cancelBackgroundCheck()
{
    if (!m_check->isRunning())
        return;
    m_check->cancel();
    // An undecided end restores the automatic checkpoint, so flush, compact and check always run
    // with it back on.
    backgroundCheckEnded(BackgroundIntegrityCheck::Verdict::Undecided, {});
}

void Database::backgroundCheckEnded(BackgroundIntegrityCheck::Verdict verdict, const QString &finding)
{
    // A damaged verdict leaves the automatic checkpoint off, so nothing more from the journal goes
    // into the file.
    if (verdict == BackgroundIntegrityCheck::Verdict::Damaged) {
        markDamaged(finding);
        return;
    }
    const QString error = m_error;
    // The saved error is put back, so restoring the checkpoint never overwrites a failure the
    // caller has yet to read.
    simple(QStringLiteral("PRAGMA wal_autocheckpoint=%1").arg(JournalPagesPerCheckpoint).toLatin1().constData());
    m_error = error;
}

void Database::markDamaged(const QString &finding)
{
    const QString sentence = databaseerror::sentence(databaseerror::Kind::Damaged, m_path);
    // lastError() is renewed on every call with the finding, while the lasting note and the
    // handler get the plain sentence only the first time.
    fail(databaseerror::sentence(databaseerror::Kind::Damaged, m_path, finding));
    if (m_damaged)
        return;
    m_damaged = true;
    toldfaults::noteLasting(sentence);
    if (m_damagedHandler)
        m_damagedHandler(m_error);
}

bool Database::refusedAsDamaged()
{
    if (m_damaged)
        fail(databaseerror::sentence(databaseerror::Kind::Damaged, m_path));
    return m_damaged;
}

int Database::step(sqlite3_stmt *stmt)
{
    const int rc = sqlite3_step(stmt);
    // Only SQLITE_ROW and SQLITE_DONE count as success; every other code goes through setError().
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        setError();
    return rc;
}

bool Database::copyTo(const QString &target)
{
    if (!m_db) {
        fail(msgText(Msg::DatabaseNotOpen));
        return false;
    }
    const QFileInfo targetInfo(target);
    const QString canonicalTarget = targetInfo.canonicalFilePath();
    // The canonical path is empty for a target that does not exist yet; for an existing one it
    // catches a link or another spelling of the working file.
    if (targetInfo.absoluteFilePath() == m_path || (!canonicalTarget.isEmpty() && canonicalTarget == QFileInfo(m_path).canonicalFilePath())) {
        fail(msgText(Msg::CopyOntoItself));
        return false;
    }
    const QString partial = targetInfo.absoluteFilePath() + QStringLiteral(".partial");
    // An old leftover is removed first, so it is never opened as the copy.
    QFile::remove(partial);
    sqlite3 *copy = nullptr;
    const QByteArray partialName = QFile::encodeName(partial);
    bool ok = sqlite3_open_v2(partialName.constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        == SQLITE_OK;
    if (ok) {
        sqlite3_backup *backup = sqlite3_backup_init(copy, "main", m_db, "main");
        // A step of -1 copies every page at once; finish runs whenever init succeeded, and a
        // failing finish also fails the copy.
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = (backup ? sqlite3_backup_finish(backup) == SQLITE_OK : false) && ok;
    }
    if (!ok)
        fail(msgText(Msg::DatabaseCopyFailed).arg(target) + QLatin1Char('\n') + databaseerror::lastFailure(copy, target));
    sqlite3_close_v2(copy);
    // Only a complete copy is renamed onto the target's absolute path; any failure removes the
    // partial file.
    if (ok && std::rename(partialName.constData(), QFile::encodeName(targetInfo.absoluteFilePath()).constData()) != 0) {
        fail(msgText(Msg::DatabaseCopyNotStored).arg(target));
        ok = false;
    }
    if (!ok)
        QFile::remove(partial);
    return ok;
}

void Database::setError()
{
    // The low byte holds the primary code, so every extended corruption code counts as damage; a
    // null connection gives the cannot-open sentence.
    if (m_db && (sqlite3_extended_errcode(m_db) & 0xff) == SQLITE_CORRUPT)
        markDamaged(QString::fromUtf8(sqlite3_errmsg(m_db)));
    else
        fail(databaseerror::lastFailure(m_db, m_path));
}

bool Database::simple(const char *sql)
{
    // Runs through execute(), so these statements are cached and refused like any other.
    return execute(QString::fromLatin1(sql));
}

void Database::fail(const QString &message)
{
    m_error = message;
}
