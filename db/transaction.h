// A scoped database transaction: rolls back on destruction unless committed. Only one
// is active at a time; a guard refused because another is active is inactive.
#pragma once

class Database;

class Transaction
{
public:
    Transaction(Transaction &&other) noexcept;
    Transaction &operator=(Transaction &&) = delete;
    Transaction(const Transaction &) = delete;
    ~Transaction();

    // True while this guard owns an open transaction.
    bool isActive() const { return m_db != nullptr; }
    // Commits; false (and rolled back) when the commit fails or the guard is inactive.
    [[nodiscard]] bool commit();
    // Rolls back now (a no-op when inactive).
    void rollback();

private:
    friend class Database;
    explicit Transaction(Database *db) : m_db(db) {}
    Database *m_db = nullptr;
};
