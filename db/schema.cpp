// Joins the table declarations into one list and answers name look-ups on it.
#include "schema.h"
#include "schematables.h"

#include <algorithm>

namespace {

std::vector<TableDef> allTables()
{
    std::vector<TableDef> all;
    // The areas are joined in this order, which fixes the order tables() returns.
    for (auto part : {schema::detail::sampleTables, schema::detail::planTables,
                      schema::detail::settingsTables}) {
        auto tables = part();
        std::move(tables.begin(), tables.end(), std::back_inserter(all));
    }
    return all;
}

} // namespace

namespace schema {

const std::vector<TableDef> &tables()
{
    // Built on the first call and never changed afterwards, so pointers returned by table() stay
    // valid for the program's life.
    static const std::vector<TableDef> all = allTables();
    return all;
}

const TableDef *table(const QString &name)
{
    const auto &all = tables();
    // A linear search; the first declaration with exactly that name wins.
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const TableDef &t) { return t.name == name; });
    return it == all.end() ? nullptr : &*it;
}

int fieldIndex(const TableDef &table, const QString &field)
{
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        if (table.fields[i].name == field)
            return int(i);
    }
    return -1;
}

QString quoted(const QString &identifier)
{
    QString inner = identifier;
    // Embedded double quotes are doubled: a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString storedIndexName(const TableDef &table, const IndexDef &index)
{
    // For example, a table "Samples" with an index "Nr" gives "Samples_Nr".
    return table.name + QLatin1Char('_') + index.name;
}

} // namespace schema
