// TesterRecords: reads PRUEFER with bound statements only.
#include "testerrecords.h"

#include "database.h"
#include "passwordhash.h"
#include "transaction.h"

// The list order fixes each right's position: readRights reads field i from column i + 1 into
// flags[i].
const QStringList &TesterRecords::flagFields()
{
    static const QStringList fields = {
        QStringLiteral("YNMessen"),          QStringLiteral("YNDrucken"),
        QStringLiteral("YNNeueProbe"),       QStringLiteral("YNPruefplanChange"),
        QStringLiteral("YNNeuerPruefplan"),  QStringLiteral("YNBenutzerverwaltung"),
        QStringLiteral("YNMessreiheDel"),    QStringLiteral("YNMesswerteBearbeiten"),
        QStringLiteral("YNProbennummerDel"), QStringLiteral("YNAuditansicht"),
        QStringLiteral("YNDatenExport"),     QStringLiteral("YNMarkAsDel"),
    };
    return fields;
}

// Selects "Code" followed by the quoted flag fields. A right numbered beyond the selected columns
// reads an invalid QVariant from QList::value, which gives 0, so that right is false.
std::vector<rights::Tester> TesterRecords::readRights(Database &db)
{
    QStringList columns{QStringLiteral("\"Code\"")};
    for (const QString &field : flagFields())
        columns.append(u'"' + field + u'"');
    const QueryResult result = db.query(QStringLiteral("SELECT %1 FROM \"PRUEFER\"").arg(columns.join(u',')));
    std::vector<rights::Tester> testers;
    for (const QVariantList &row : result.rows) {
        rights::Tester tester{.code = row.value(0).toInt()};
        for (int right = 1; right <= rights::Count; ++right)
            tester.flags[std::size_t(right - 1)] = row.value(right).toInt() != 0;
        testers.push_back(tester);
    }
    return testers;
}

// Only non-empty passwords that are not already hashes are rewritten, so a later run finds none
// and returns true without opening a transaction.
bool TesterRecords::convertPlainPasswords(Database &db)
{
    const QueryResult result =
        db.query(QStringLiteral("SELECT \"Code\", \"Passwort\" FROM \"PRUEFER\" WHERE \"Passwort\" <> ''"));
    if (!result.ok)
        return false;
    std::vector<std::pair<QVariant, QString>> plain;
    for (const QVariantList &row : result.rows)
        if (!PasswordHash::isHash(row.value(1).toString()))
            plain.emplace_back(row.value(0), row.value(1).toString());
    if (plain.empty())
        return true;
    // All updates run in one transaction, and only commit() makes them take effect together.
    Transaction transaction = db.transaction();
    for (const auto &[code, password] : plain)
        if (!db.execute(QStringLiteral("UPDATE \"PRUEFER\" SET \"Passwort\" = ? WHERE \"Code\" = ?"),
                        {PasswordHash::make(password), code}))
            return false;
    return transaction.commit();
}

void TesterRecords::feedRights(Database &db, int activeCode)
{
    // The testers are set before the active code, so the active tester is chosen from the new
    // list.
    rights::setTesters(readRights(db));
    rights::setActiveTester(activeCode);
}
