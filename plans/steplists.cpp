// Step positions generated and numbered in one transaction each.
#include "steplists.h"

#include "database.h"
#include "onechange.h"
#include "runningnumbers.h"

bool StepLists::nameTaken(const QString &name)
{
    return !m_db.queryValue(QStringLiteral("SELECT 1 FROM \"StepsList\" WHERE \"Text\" = ? LIMIT 1"), {name}).isNull();
}

StepLists::Generation StepLists::generate(qint64 listCode, int count, double widthMm)
{
    Q_ASSERT(count >= MinCount && count <= MaxCount);
    bool hasPositions = false;
    // The existence check and the inserts share one change, so a refusal or a failed insert leaves
    // no new position behind.
    const bool stored = asOneChange(m_db, [&] {
        const QVariant any =
            m_db.queryValue(QStringLiteral("SELECT 1 FROM \"StepsWerte\" WHERE \"Code\" = ? LIMIT 1"), {listCode});
        if (!any.isNull()) {
            // This flag is what tells a refusal apart from a failed insert, since both make the
            // lambda return false.
            hasPositions = true;
            return false;
        }
        for (int k = 1; k <= count; ++k) {
            // Example: count 3 and widthMm 2.5 store X1 = 2.5, 5 and 7.5 with LNr 1, 2 and 3.
            if (!m_db.execute(QStringLiteral("INSERT INTO \"StepsWerte\" (\"Code\", \"X1\", \"LNr\") VALUES (?, ?, ?)"),
                              {listCode, k * widthMm, k}))
                return false;
        }
        return true;
    });
    // Tested before `stored`, because `stored` is false in the refusal case too.
    if (hasPositions)
        return Generation::HasPositions;
    return stored ? Generation::Generated : Generation::Failed;
}

bool StepLists::renumber(qint64 listCode)
{
    return asOneChange(m_db, [&] { return numberInStoredOrder(m_db, QStringLiteral("StepsWerte"), QStringLiteral("Code"), listCode); });
}

QString StepLists::lastError() const
{
    return m_db.lastError();
}
