// A grid model over the view of a Table: one column per visible field (stored fields,
// then lookups), titled by the field's display label. The view is read in one query when
// it changed and cached; data() never runs SQL. Edits go through the table's edit/post.
// A view whose rows changed is a reset; values alone changed are a dataChanged of the cells
// that hold them (the changed columns of every row, or the current row read anew), so a view
// keeps its columns, scroll position and current cell and repaints only those cells.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QVariant>

#include <vector>

class Table;

class TableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // A model over `table`, which must outlive it.
    explicit TableModel(Table &table, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // DisplayRole: the display text in the field's format; EditRole: the stored value.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Moves the table to `index`'s row and sets the field there (the edit stays pending
    // until the table posts it, at the latest on its next move).
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The field shown in `column`; empty when out of range.
    QString fieldName(int column) const;
    // Until load(), the model has no rows and reads nothing: for a grid nobody sees yet,
    // whose table may hold thousands of rows. load() shows the table's rows (a reset).
    void deferLoading();
    void load();
    Table &table() const { return m_table; }

private:
    void reset();
    // Lets the shared cells go before the table writes them in place, which would otherwise
    // copy every cell first.
    void releaseCells();
    void valuesReread(const QList<int> &fields);
    void currentRowEdited();
    void currentRowReread();
    void ensureCached() const;

    Table &m_table;
    std::vector<int> m_columns;   // field indexes of the visible fields
    bool m_deferred = false;
    mutable bool m_cached = false;
    mutable QList<QVariant> m_cells;   // the table's cells, shared with it (no copy)
    mutable bool m_released = false;   // cells let go for a write in place; the rows still hold
    mutable int m_rowCount = 0;
};
