// The rows a reading statement returned, read in full before the statement is reset.
#pragma once

#include <QStringList>
#include <QVariant>

#include <vector>

struct QueryResult {
    bool ok = false;
    QStringList columns;
    std::vector<QVariantList> rows;

    bool isEmpty() const { return rows.empty(); }
    // Column `name` of row `row`; null when out of range or unknown.
    QVariant value(std::size_t row, const QString &name) const
    {
        const int col = columns.indexOf(name);
        return row < rows.size() && col >= 0 ? rows[row].value(col) : QVariant();
    }
};
