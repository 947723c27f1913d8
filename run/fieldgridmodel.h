// A read-only grid over the view of a Table showing a fixed list of its fields (stored or
// lookup) in a fixed column order, titled by their display labels. The view is read in
// one query when it changed; data() never runs SQL. The rows are copied out of the table
// on the first data() after a change, not for rowCount(): a grid nobody sees (a hidden
// window whose selection still follows the table) counts rows but never shows them.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <vector>

class Table;

class FieldGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Columns `fields` of `table`, which must outlive the model.
    FieldGridModel(Table &table, const QStringList &fields, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // DisplayRole: the display text in the field's format; EditRole: the stored value;
    // BackgroundRole: the grid colour.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString fieldName(int column) const { return m_fields.value(column); }
    Table &table() const { return m_table; }
    void setBackground(const QColor &colour) { m_background = colour; }
    // The display labels changed: the titles are read again.
    void labelsChanged();

private:
    void reset();
    // The current row's values alone changed: that row shows them, the grid keeps the rest.
    void currentRowReread();
    void ensureCounted() const;
    void ensureCached() const;

    Table &m_table;
    QStringList m_fields;
    std::vector<int> m_fieldIndexes;
    QColor m_background;
    mutable bool m_counted = false;
    mutable int m_rowCount = 0;
    mutable bool m_cached = false;
    mutable std::vector<QVariantList> m_rows;
};

class QTableView;

// Keeps the selected row of `grid` (over a FieldGridModel of `table`) and the table's
// current row together: selecting a row moves the table, moving the table selects it.
void linkGridToCursor(QTableView &grid, Table &table);
