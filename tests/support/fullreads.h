// Counts, while it lives, the full reads of a curve on a database: the read-only statements
// that deliver at least `rows` result rows, found by SQLite's own statement trace. A write
// that collects the rows it changes is no read; the view of a grid and the reload of a graph
// are. The statements' texts tell a failing test which reads it saw.
#pragma once

#include "database.h"

#include <QStringList>

#include <sqlite3.h>

#include <map>

class FullReads
{
public:
    // Traces `db`, which must outlive the counter; `rows`: the rows a read needs to count.
    FullReads(Database &db, int rows) : m_handle(db.handle()), m_rows(rows)
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT | SQLITE_TRACE_ROW, &FullReads::traced, this);
    }
    ~FullReads() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    FullReads(const FullReads &) = delete;
    FullReads &operator=(const FullReads &) = delete;

    int count() const { return int(m_statements.size()); }
    const QStringList &statements() const { return m_statements; }
    void reset() { m_statements.clear(); }

private:
    static int traced(unsigned type, void *context, void *statement, void *)
    {
        auto *self = static_cast<FullReads *>(context);
        auto *stmt = static_cast<sqlite3_stmt *>(statement);
        if (type == SQLITE_TRACE_STMT)
            self->m_delivered[stmt] = 0;
        else if (type == SQLITE_TRACE_ROW && ++self->m_delivered[stmt] == self->m_rows && sqlite3_stmt_readonly(stmt))
            self->m_statements.append(QString::fromUtf8(sqlite3_sql(stmt)));
        return 0;
    }

    sqlite3 *m_handle;
    int m_rows;
    std::map<sqlite3_stmt *, int> m_delivered;
    QStringList m_statements;
};
