// Deletes samples with every row that depends on them (measurements, curve and switch
// points, value statistics, plan copies, sample statistics), each sample in a transaction of
// its own: whatever interrupts a deletion (Esc, a failing statement, a crash) leaves every
// sample either whole or gone. The database's delete cascade of the sample table does the
// dependent rows, one set-based statement per table.
#pragma once

#include <QString>

#include <functional>

class Database;
class Table;

class SampleDeletion
{
public:
    struct Outcome {
        int deleted = 0;
        bool cancelled = false;  // stopped on request with samples left
        QString error;           // the failure, as a sentence; empty when none
        bool failed() const { return !error.isEmpty(); }
    };
    // Runs after each deleted sample with the number deleted so far; false stops the
    // deletion there.
    using AfterSample = std::function<bool(int deleted)>;

    // Deletes from the view of `samples` (the sample table over `db`); both must outlive this.
    SampleDeletion(Table &samples, Database &db);

    // Deletes the current sample; nothing when the view is empty.
    Outcome deleteCurrent();
    // Deletes the samples in view from the first, until none is left, a deletion fails
    // (that sample stays whole and the later ones untouched) or `afterSample` says stop.
    Outcome deleteAll(const AfterSample &afterSample);

private:
    bool removeCurrent(Outcome &outcome);

    Table &m_samples;
    Database &m_db;
};
