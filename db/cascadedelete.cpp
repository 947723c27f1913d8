// Set-based cascades along the declared master links.
#include "cascadedelete.h"

#include "database.h"

namespace {

QString quotedList(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted.append(schema::quoted(name));
    return quoted.join(u',');
}

} // namespace

CascadeDelete::CascadeDelete(Database &db, const std::vector<TableDef> &tables)
    : m_db(db)
    , m_tables(tables)
{
}

bool CascadeDelete::deleteDependents(const QString &tableName, qint64 rowid)
{
    for (const TableDef &table : m_tables)
        if (table.name == tableName)
            return deleteBelow(table, QStringLiteral("rowid = ?"), {rowid});
    // A table name not in the list deletes nothing and still reports success.
    return true;
}

bool CascadeDelete::deleteBelow(const TableDef &parent, const QString &parentWhere, const QVariantList &params)
{
    // The WHERE built for a child embeds the parent's condition once, so `params` fit every level
    // unchanged: under rowid = ? each nested subselect still holds exactly one placeholder.
    for (const TableDef &child : m_tables) {
        // A table whose master is itself is skipped, so a direct self-link does not recurse here.
        if (child.master.masterTable != parent.name || &child == &parent)
            continue;
        // One detail field is compared as a plain column; several form a row value, so (a,b) is
        // matched against the master fields selected in the same order.
        const QString left = child.master.detailFields.size() == 1
            ? schema::quoted(child.master.detailFields.front())
            : u'(' + quotedList(child.master.detailFields) + u')';
        const QString where = QStringLiteral("%1 IN (SELECT %2 FROM %3 WHERE %4)")
                                  .arg(left, quotedList(child.master.masterFields), schema::quoted(parent.name),
                                       parentWhere);
        // Grandchildren go first: their condition selects from this child's rows, which must still
        // exist when it runs.
        if (!deleteBelow(child, where, params))
            return false;
        if (!m_db.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(schema::quoted(child.name), where), params))
            return false;
    }
    return true;
}
