// RunPointWriter: slots map to rows by position in m_rows; rows are inserted in slot order,
// so the slots 0..stored()-1 always have rows and a write only appends or updates.
#include "runpointwriter.h"

#include "database.h"
#include "runpoints.h"
#include "transaction.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

const QString InsertSql = QStringLiteral(
    "INSERT INTO \"werte\" (\"MainID\", \"LnrStatMat\", \"LaufendeNr\", \"Tiefe\", \"Haerte\", \"Tiefe2\", \"Haerte2\")"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
const QString UpdateSql = QStringLiteral(
    "UPDATE \"werte\" SET \"LaufendeNr\" = ?3, \"Tiefe\" = ?4, \"Haerte\" = ?5, \"Tiefe2\" = ?6, \"Haerte2\" = ?7"
    " WHERE \"MainID\" = ?1 AND \"LnrStatMat\" = ?2 AND \"Nummer\" = ?8");
const QString DeleteSql = QStringLiteral(
    "DELETE FROM \"werte\" WHERE \"MainID\" = ?1 AND \"LnrStatMat\" = ?2 AND \"Nummer\" = ?3");

// Binds the key and the values of slot `i`; the return columns stay null without a return curve.
void bindSlot(sqlite3_stmt *stmt, const MeasurementKey &key, const RunPoints &p, int i, bool withReturn)
{
    sqlite3_bind_double(stmt, 1, key.mainId);
    sqlite3_bind_int64(stmt, 2, key.lnr);
    sqlite3_bind_int(stmt, 3, p.number[std::size_t(i)]);
    sqlite3_bind_double(stmt, 4, p.x1[std::size_t(i)]);
    sqlite3_bind_double(stmt, 5, p.y1[std::size_t(i)]);
    if (withReturn) {
        sqlite3_bind_double(stmt, 6, p.x2[std::size_t(i)]);
        sqlite3_bind_double(stmt, 7, p.y2[std::size_t(i)]);
    } else {
        sqlite3_bind_null(stmt, 6);
        sqlite3_bind_null(stmt, 7);
    }
}

// Steps a bound statement once; false (recorded as the database's error) when it fails.
bool stepDone(Database &db, sqlite3_stmt *stmt)
{
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    if (!done)
        db.setError();
    sqlite3_reset(stmt);
    return done;
}

} // namespace

void RunPointWriter::begin(const MeasurementKey &key)
{
    m_key = key;
    m_rows.clear();
    m_adopted = 0;
}

void RunPointWriter::adopt(std::vector<qint64> rows)
{
    m_rows = std::move(rows);
    m_adopted = int(m_rows.size());
}

template <typename Work>
Result<void> RunPointWriter::durably(Work work)
{
    if (!m_db.execute(QStringLiteral("PRAGMA synchronous=FULL")))
        return Failure{m_db.lastError()};
    const std::vector<qint64> before = m_rows;
    const int adoptedBefore = m_adopted;
    bool ok = false;
    {
        Transaction transaction = m_db.transaction();
        ok = transaction.isActive() && work() && transaction.commit();
    }
    const QString error = m_db.lastError();
    m_db.execute(QStringLiteral("PRAGMA synchronous=NORMAL"));
    if (ok)
        return {};
    // Rolled back: the rows are as they were before this write.
    m_rows = before;
    m_adopted = adoptedBefore;
    return Failure{error};
}

bool RunPointWriter::writeSlots(const RunPoints &p, int upTo, bool withReturn)
{
    upTo = std::clamp(upTo, 0, RunPoints::Capacity);
    const int existing = std::min(stored(), upTo);
    if (p.changedFrom < existing) {
        sqlite3_stmt *update = m_db.prepared(UpdateSql);
        if (!update) {
            m_db.setError();
            return false;
        }
        for (int i = p.changedFrom; i < std::min(p.changedTo, existing); ++i) {
            bindSlot(update, m_key, p, i, withReturn);
            sqlite3_bind_int64(update, 8, m_rows[std::size_t(i)]);
            if (!stepDone(m_db, update))
                return false;
        }
    }
    if (stored() < upTo) {
        sqlite3_stmt *insert = m_db.prepared(InsertSql);
        if (!insert) {
            m_db.setError();
            return false;
        }
        for (int i = stored(); i < upTo; ++i) {
            bindSlot(insert, m_key, p, i, withReturn);
            if (!stepDone(m_db, insert))
                return false;
            m_rows.push_back(m_db.lastInsertId());
        }
    }
    return true;
}

bool RunPointWriter::deleteRowsFrom(int slot)
{
    if (slot >= stored())
        return true;
    sqlite3_stmt *remove = m_db.prepared(DeleteSql);
    if (!remove) {
        m_db.setError();
        return false;
    }
    for (int i = std::max(slot, 0); i < stored(); ++i) {
        sqlite3_bind_double(remove, 1, m_key.mainId);
        sqlite3_bind_int64(remove, 2, m_key.lnr);
        sqlite3_bind_int64(remove, 3, m_rows[std::size_t(i)]);
        if (!stepDone(m_db, remove))
            return false;
    }
    m_rows.resize(std::size_t(std::max(slot, 0)));
    m_adopted = std::min(m_adopted, stored());
    return true;
}

Result<void> RunPointWriter::write(const RunPoints &points, bool withReturn)
{
    if (!points.hasChanges())
        return {};
    return durably([&] { return writeSlots(points, points.changedTo, withReturn); });
}

Result<void> RunPointWriter::settle(const RunPoints &points, int count, bool withReturn)
{
    return durably([&] { return writeSlots(points, count, withReturn) && deleteRowsFrom(count); });
}

Result<void> RunPointWriter::discard()
{
    return durably([&] { return deleteRowsFrom(m_adopted); });
}
