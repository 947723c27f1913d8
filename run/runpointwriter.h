// Writes the points of a run into its measurement (`werte`) while they are recorded: each
// write is one small transaction forced to the disk, so a crash or a power cut loses at most
// what came since the last write. The writer knows the row of every slot it stored, so a
// return point updates the row of its forward point, and the settling write leaves exactly
// the slots of the curve set, as a paste of the whole buffer would.
#pragma once

#include "curvestore.h"
#include "result.h"

#include <QtGlobal>

#include <vector>

class Database;
struct RunPoints;

class RunPointWriter
{
public:
    explicit RunPointWriter(Database &db) : m_db(db) {}

    // The measurement the next writes go to; forgets the rows of the previous one.
    void begin(const MeasurementKey &key);
    // Rows already stored for slots 0..n-1 (a continued series), in slot order; they stay
    // when the run discards what it recorded.
    void adopt(std::vector<qint64> rows);
    // Stores the changed slots of `points` (and every slot before them not stored yet);
    // return values only when `withReturn`. One transaction; on a failure nothing of this
    // write is stored.
    [[nodiscard]] Result<void> write(const RunPoints &points, bool withReturn);
    // The measurement's points become slots 0..count-1 of `points`: slots not stored yet are
    // inserted, changed ones updated, rows of later slots deleted. One transaction.
    Result<void> settle(const RunPoints &points, int count, bool withReturn);
    // Deletes the rows this writer inserted; adopted rows stay.
    Result<void> discard();
    // Slots stored so far.
    int stored() const { return int(m_rows.size()); }
    // The measurement the writes go to.
    const MeasurementKey &measurement() const { return m_key; }

private:
    bool writeSlots(const RunPoints &points, int upTo, bool withReturn);
    bool deleteRowsFrom(int slot);
    // Runs `work` (false: failed, Database::lastError() tells why) in one transaction
    // committed with a full sync.
    template <typename Work>
    Result<void> durably(Work work);

    Database &m_db;
    MeasurementKey m_key;
    std::vector<qint64> m_rows;   // row key (`Nummer`) of slot i
    int m_adopted = 0;
};
