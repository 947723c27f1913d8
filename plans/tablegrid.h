// The grid of a master-data editor: chosen fields of a Table's view as columns, in the
// order given, with their own titles where the field label does not fit and read-only
// columns. The grid and the table share the current row: a move in one moves the other.
#pragma once

#include "messages.h"

#include <QTableView>

#include <optional>
#include <vector>

class Table;
class TableModel;

class TableGrid : public QTableView
{
    Q_OBJECT
public:
    struct Column {
        const char *field = nullptr;
        std::optional<TextRef> title = {};  // none: the field's display label
        bool readOnly = false;
    };

    // A grid over `table` (which must outlive it) showing `columns`; `editable` false: whole
    // rows are selected and nothing is edited in the grid.
    TableGrid(Table &table, std::vector<Column> columns, bool editable = true, QWidget *parent = nullptr);

    Table &table() const { return m_table; }
    // The column showing `field`; -1 when the grid does not show it.
    int columnOf(const QString &field) const;
    // Titles again in the current language (the field labels may have changed).
    void retitle();

private:
    void selectCurrent();

    Table &m_table;
    TableModel *m_model = nullptr;
    std::vector<Column> m_columns;
};
