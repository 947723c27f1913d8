// The scoped transaction guard over Database.
#include "transaction.h"

#include "database.h"

Transaction::Transaction(Transaction &&other) noexcept
    : m_db(other.m_db)
{
    // Leaves the source inactive so its destructor cannot roll back.
    other.m_db = nullptr;
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_db)
        return false;
    Database *db = m_db;
    // Cleared first, so the destructor never rolls back after a commit attempt.
    m_db = nullptr;
    return db->commitTransaction();
}

void Transaction::rollback()
{
    if (!m_db)
        return;
    Database *db = m_db;
    m_db = nullptr;
    db->rollbackTransaction();
}
