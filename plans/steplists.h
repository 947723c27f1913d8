// Named step lists (StepsList) and their positions (StepsWerte): the exact name test,
// generating evenly spaced positions and numbering them. Each change is one transaction.
#pragma once

#include <QString>

class Database;

class StepLists
{
public:
    static constexpr int MinCount = 1;
    static constexpr int MaxCount = 111;

    enum class Generation { Generated, HasPositions, Failed };

    explicit StepLists(Database &db) : m_db(db) {}

    // True when a list is named exactly (case-sensitively) `name`, whatever any view shows.
    bool nameTaken(const QString &name);
    // Stores `count` (MinCount..MaxCount) positions X1 = k x `widthMm`, LNr = k for
    // k = 1..count in list `listCode`. Refused (HasPositions, nothing stored) when the list
    // has any position already, whatever its value.
    Generation generate(qint64 listCode, int count, double widthMm);
    // NewLaufNr: LNr := 1..n in the positions' stored order; a list without positions stays.
    bool renumber(qint64 listCode);

    QString lastError() const;

private:
    Database &m_db;
};
