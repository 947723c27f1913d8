// Renumbering as one statement, so a sample with many measurements costs one write.
#include "samplerenumbering.h"

#include "database.h"

bool SampleRenumbering::CopyChargenNr(Database &db, qint64 mainId)
{
    return db.execute(QStringLiteral(
                          "UPDATE \"StatMat\" SET \"LnrMessung\" = r.n FROM "
                          "(SELECT \"Lnr\", row_number() OVER (ORDER BY \"Lnr\") AS n FROM \"StatMat\" "
                          "WHERE \"MainID\" = ?1) AS r WHERE \"StatMat\".\"Lnr\" = r.\"Lnr\""),
                      {mainId})
        && (db.changes() > 0
            || db.execute(QStringLiteral("UPDATE \"skalen\" SET \"Anzahl\" = 0 WHERE \"MainID\" = ?"), {mainId}));
}
