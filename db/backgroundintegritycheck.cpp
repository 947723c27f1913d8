// The check's thread opens the file immutable (no locks, no journal, read-only), so the
// working connection's exclusive lock does not keep it out, and runs the engine's integrity
// check; cancelling interrupts the statement. The verdict travels to the starting thread as
// a queued call that looks at the cancel flag there, on the thread that sets it.
#include "backgroundintegritycheck.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QUrl>

#include <sqlite3.h>

#include <mutex>

struct BackgroundIntegrityCheck::Shared {
    std::mutex mutex;
    sqlite3 *reader = nullptr;   // set while the check's statement may run
    bool cancelled = false;      // set and read under `mutex` on the checking thread ...
    bool over = false;           // ... and read on the starting thread
    Done done;
};

namespace {

using Verdict = BackgroundIntegrityCheck::Verdict;

struct Outcome {
    Verdict verdict = Verdict::Undecided;
    QString finding;
};

bool damagedCode(int rc)
{
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// Runs the check on `db`.
Outcome check(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
    Outcome outcome;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const QString first = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            outcome = first == QLatin1String("ok") ? Outcome{Verdict::Sound, {}} : Outcome{Verdict::Damaged, first};
        }
    }
    if (outcome.verdict == Verdict::Undecided && damagedCode(rc))
        outcome = Outcome{Verdict::Damaged, QString::fromUtf8(sqlite3_errmsg(db))};
    sqlite3_finalize(stmt);
    return outcome;
}

} // namespace

BackgroundIntegrityCheck::~BackgroundIntegrityCheck()
{
    cancel();
}

void BackgroundIntegrityCheck::start(const QString &path, Done done)
{
    cancel();
    auto shared = std::make_shared<Shared>();
    shared->done = std::move(done);
    m_shared = shared;
    QUrl uri = QUrl::fromLocalFile(path);
    uri.setQuery(QStringLiteral("immutable=1&mode=ro"));
    const QByteArray name = uri.toString(QUrl::FullyEncoded).toUtf8();
    QObject *home = QCoreApplication::instance();
    m_thread = std::thread([shared, name, home] {
        sqlite3 *db = nullptr;
        const int opened =
            sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        bool checking = false;
        {
            std::lock_guard lock(shared->mutex);
            checking = opened == SQLITE_OK && !shared->cancelled;
            if (checking)
                shared->reader = db;
        }
        Outcome outcome;
        if (checking)
            outcome = check(db);
        {
            std::lock_guard lock(shared->mutex);
            shared->reader = nullptr;
        }
        sqlite3_close_v2(db);
        if (!home)
            return;
        QMetaObject::invokeMethod(home, [shared, verdict = outcome] {
            if (shared->cancelled || shared->over)
                return;
            shared->over = true;
            shared->done(verdict.verdict, verdict.finding);
        }, Qt::QueuedConnection);
    });
}

void BackgroundIntegrityCheck::cancel()
{
    if (m_shared) {
        std::lock_guard lock(m_shared->mutex);
        m_shared->cancelled = true;
        if (m_shared->reader)
            sqlite3_interrupt(m_shared->reader);
    }
    if (m_thread.joinable())
        m_thread.join();
    m_shared.reset();
}

bool BackgroundIntegrityCheck::isRunning() const
{
    return m_shared && !m_shared->cancelled && !m_shared->over;
}
