// The working database: one exclusive SQLite connection (a lock file beside the database
// plus SQLite's exclusive locking mode), WAL journal. Every value reaches SQL as a bound
// parameter; prepared statements are cached by their text. Opening never creates a file.
#pragma once

#include "backgroundintegritycheck.h"
#include "queryresult.h"

#include <QHash>
#include <QLockFile>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
class Transaction;

class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Decides, by reading only, whether an opened file is acceptable: empty = yes, else why not.
    using Acceptance = std::function<QString(Database &)>;

    // Opens an existing database file exclusively. False (see lastError()) when the file
    // is missing, locked by another program, read-only, not an SQLite database or not
    // accepted by `accept`; the file is never created or changed then.
    bool open(const QString &path, const Acceptance &accept = {});
    // Closes the connection (a no-op when closed).
    void close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // The SQLite connection, for the schema check and table creation; nullptr when closed.
    sqlite3 *handle() const { return m_db; }
    // The last failure as a sentence for the user (what, which file, what to do; the
    // engine's own text on a detail line), in the language current when it happened.
    QString lastError() const { return m_error; }

    // Runs one statement with bound `params`; false on failure.
    [[nodiscard]] bool execute(const QString &sql, const QVariantList &params = {});
    // Runs one reading statement with bound `params`; result.ok is false on failure.
    QueryResult query(const QString &sql, const QVariantList &params = {});
    // The first column of the first row of a query; null when there is none.
    QVariant queryValue(const QString &sql, const QVariantList &params = {});
    // The rowid given by the last successful INSERT.
    qint64 lastInsertId() const;
    // Rows changed by the last write.
    int changes() const;

    // Starts a transaction that rolls back unless committed. A second one while one is
    // active is refused before any write: the returned guard is inactive.
    Transaction transaction();
    bool inTransaction() const { return m_inTransaction; }

    // Writes the file's header back unchanged, in one transaction: false (see lastError())
    // when the file cannot be written at all (a full or failing disk, a damaged file).
    bool probeWrite();
    // Makes every committed write durable in the database file itself.
    bool flush();
    // Rebuilds the file without free pages (VACUUM).
    bool compact();
    // Integrity check followed by a rebuild of every index; false with the first problem.
    bool check();
    // Checks the whole file beside the program (a large file takes seconds); meanwhile the
    // changes stay in the journal. A damaged verdict marks the file damaged. A flush, a
    // compaction, a check or the close cancels it first.
    void startBackgroundCheck();

    // A damaged file (the engine met a damaged page, or a check found one) is told once,
    // through the handler, and nothing more is written into it: every writing statement is
    // refused with the damaged sentence as lastError(), and the close leaves the file alone.
    bool isDamaged() const { return m_damaged; }
    // Marks the file damaged; `finding`: what the check or the engine found.
    void markDamaged(const QString &finding);
    // Called once, when the file is first found damaged, with the sentence for the user.
    void setDamagedHandler(std::function<void(const QString &sentence)> handler)
    {
        m_damagedHandler = std::move(handler);
    }
    // Steps `stmt` (from prepared()) and records a failure as lastError(), a damaged page
    // included; the result code of sqlite3_step.
    int step(sqlite3_stmt *stmt);
    // Copies the whole database into a new file `target` through the backup API. The
    // copy is written beside the target and renamed at the end: on failure nothing is
    // left behind, and the working file itself is refused as target.
    bool copyTo(const QString &target);

    // The prepared statement for `sql`, reset and with no bindings (nullptr on a syntax
    // error). For hot loops that bind and step themselves; owned by the database.
    sqlite3_stmt *prepared(const QString &sql);
    // Binds `params` to `stmt` from index 1 on.
    static bool bindAll(sqlite3_stmt *stmt, const QVariantList &params);
    static bool bindValue(sqlite3_stmt *stmt, int index, const QVariant &value);
    // Column `col` of the current result row as a QVariant (null, integer, real, text, blob).
    static QVariant columnValue(sqlite3_stmt *stmt, int col);
    // Records the connection's last failure as lastError().
    void setError();
    // Puts an earlier failure back as lastError() (after a rollback that ran since).
    void restoreError(const QString &message) { m_error = message; }

private:
    friend class Transaction;
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();
    bool simple(const char *sql);
    void fail(const QString &message);
    // True, with the damaged sentence as the error, when the file is damaged: a write is refused.
    bool refusedAsDamaged();
    void cancelBackgroundCheck();
    void backgroundCheckEnded(BackgroundIntegrityCheck::Verdict verdict, const QString &finding);

    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    QHash<QString, sqlite3_stmt *> m_statements;
    bool m_inTransaction = false;
    bool m_damaged = false;
    std::function<void(const QString &)> m_damagedHandler;
    std::unique_ptr<BackgroundIntegrityCheck> m_check;
};
