// One transaction around a bulk change.
#include "onechange.h"

#include "database.h"
#include "transaction.h"

bool asOneChange(Database &db, const std::function<bool()> &change)
{
    // The caller's transaction decides; its rollback takes this change along.
    if (db.inTransaction())
        return change();
    Transaction transaction = db.transaction();
    return transaction.isActive() && change() && transaction.commit();
}
