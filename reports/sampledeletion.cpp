#include "sampledeletion.h"

#include "database.h"
#include "table.h"

SampleDeletion::SampleDeletion(Table &samples, Database &db)
    : m_samples(samples)
    , m_db(db)
{
}

bool SampleDeletion::removeCurrent(Outcome &outcome)
{
    // The table's delete runs the cascade and the row's delete in one transaction, rolled
    // back as a whole when any statement fails.
    if (!m_samples.remove()) {
        outcome.error = m_db.lastError();
        return false;
    }
    ++outcome.deleted;
    return true;
}

SampleDeletion::Outcome SampleDeletion::deleteCurrent()
{
    Outcome outcome;
    if (!m_samples.isEmpty())
        removeCurrent(outcome);
    return outcome;
}

SampleDeletion::Outcome SampleDeletion::deleteAll(const AfterSample &afterSample)
{
    Outcome outcome;
    m_samples.first();
    while (!m_samples.isEmpty()) {
        if (!removeCurrent(outcome))
            break;
        if (!afterSample(outcome.deleted)) {
            outcome.cancelled = !m_samples.isEmpty();
            break;
        }
    }
    return outcome;
}
