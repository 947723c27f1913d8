// Bulk changes of the master-data editors run as one transaction: either every row they
// touch changes, or none does.
#pragma once

#include <functional>

class Database;

// Runs `change` in one transaction of `db`, or inside the caller's when one is active.
// When `change` returns false, or the commit fails, every row stays as it was; false then,
// with the reason in db.lastError().
bool asOneChange(Database &db, const std::function<bool()> &change);
