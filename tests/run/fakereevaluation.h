// A re-evaluation for the editor's tests: stores count, minimum, maximum and mean of the
// forward curve's Y and a verdict (1 when the maximum is at most 100, else 2), and can be
// told to fail. It records the Lnr of every call and whether a transaction was open.
#pragma once

#include "database.h"
#include "measurementreevaluation.h"

#include <QList>

class FakeReevaluation final : public MeasurementReevaluation
{
public:
    bool failNext = false;
    QList<qint64> calls;
    bool alwaysInTransaction = true;

    Result<void> reevaluate(Database &db, qint64 statMatLnr) override
    {
        calls.append(statMatLnr);
        alwaysInTransaction = alwaysInTransaction && db.inTransaction();
        if (failNext) {
            failNext = false;
            return Failure{QStringLiteral("forced evaluation failure")};
        }
        const bool stored = db.execute(QStringLiteral(
            "UPDATE \"StatMat\" SET (\"Anzahl\", \"Min\", \"Max\", \"Mittelwert\") = "
            "(SELECT count(*), min(\"Haerte\"), max(\"Haerte\"), avg(\"Haerte\") FROM \"werte\" WHERE \"LnrStatMat\" = ?1), "
            "\"UrteilCode\" = CASE WHEN (SELECT max(\"Haerte\") FROM \"werte\" WHERE \"LnrStatMat\" = ?1) <= 100 "
            "THEN 1 ELSE 2 END WHERE \"Lnr\" = ?1"),
            {statMatLnr});
        if (!stored)
            return Failure{db.lastError()};
        return {};
    }
};
