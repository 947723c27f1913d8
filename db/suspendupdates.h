// Scoped suspension of a table's display updates: balanced on every path, so the
// table's watchers get exactly one catch-up signal when the last guard ends.
#pragma once

#include "table.h"

class SuspendUpdates
{
public:
    explicit SuspendUpdates(Table &table) : m_table(table) { m_table.suspendUpdates(); }
    ~SuspendUpdates() { m_table.resumeUpdates(); }
    SuspendUpdates(const SuspendUpdates &) = delete;
    SuspendUpdates &operator=(const SuspendUpdates &) = delete;

private:
    Table &m_table;
};
