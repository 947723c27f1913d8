// RunPointWriter: slots map to rows by position in m_rows; rows are inserted in slot order,
// so the slots 0..stored()-1 always have rows and a write only appends or updates.
#include "runpointwriter.h"

#include "database.h"
#include "runpoints.h"
#include "transaction.h"

#include <algorithm>
#include <span>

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
    // Should the return to the usual setting fail, the connection stays at FULL: slower, no
    // less safe, and this write's own outcome stands.
    if (!m_db.execute(QStringLiteral("PRAGMA synchronous=NORMAL")))
        qWarning("synchronous=NORMAL not restored: %s", qPrintable(m_db.lastError()));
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
        const int to = std::min(p.changedTo, existing);
        const std::span<const qint64> rows(m_rows);
        if (p.changedFrom < to
            && !curvestore::updateSlots(m_db, m_key, p, p.changedFrom,
                                        rows.subspan(std::size_t(p.changedFrom), std::size_t(to - p.changedFrom)),
                                        withReturn))
            return false;
    }
    const auto inserted = curvestore::insertSlots(m_db, m_key, p, stored(), upTo, withReturn);
    if (!inserted)
        return false;
    m_rows.insert(m_rows.end(), inserted->begin(), inserted->end());
    return true;
}

bool RunPointWriter::deleteRowsFrom(int slot)
{
    slot = std::max(slot, 0);
    if (slot >= stored())
        return true;
    if (!curvestore::deleteRows(m_db, m_key, std::span<const qint64>(m_rows).subspan(std::size_t(slot))))
        return false;
    m_rows.resize(std::size_t(slot));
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
