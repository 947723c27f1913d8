/*
 * Serves a Table's rows as a read-only grid of fixed columns, with titles taken from the table's
 * field labels. The row count and the row values are cached separately and filled on first use,
 * and viewChanged drops both with a model reset. currentRowReread refreshes only the current row
 * in place. linkGridToCursor keeps a view's selected row and the table's current row in step.
 */
#include "fieldgridmodel.h"

#include "table.h"

#include <QTableView>


// Field positions are resolved once, here. A name the table does not know gives a negative index,
// and data() returns nothing for that column.
FieldGridModel::FieldGridModel(Table &table, const QStringList &fields, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_fields(fields)
{
    for (const QString &field : m_fields)
        m_fieldIndexes.push_back(m_table.fieldIndex(field));
    connect(&m_table, &Table::viewChanged, this, &FieldGridModel::reset);
    connect(&m_table, &Table::currentRowReread, this, &FieldGridModel::currentRowReread);
}

void FieldGridModel::reset()
{
    beginResetModel();
    m_counted = false;
    m_cached = false;
    m_rows.clear();
    endResetModel();
}

// Nothing happens when there is no current row, when rows are not yet counted, or when the row
// lies past the count. Cached values are re-read by table field position, and dataChanged covers
// the whole row even when nothing was cached.
void FieldGridModel::currentRowReread()
{
    const int row = m_table.rowNumber();
    if (row < 0 || !m_counted || row >= m_rowCount)
        return;
    if (m_cached) {
        QVariantList &values = m_rows[std::size_t(row)];
        for (int field = 0; field < values.size(); ++field)
            values[field] = m_table.value(field);
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void FieldGridModel::labelsChanged()
{
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void FieldGridModel::ensureCounted() const
{
    if (m_counted)
        return;
    // A closed table counts as zero rows.
    m_rowCount = m_table.isOpen() ? m_table.rowCount() : 0;
    m_counted = true;
}

void FieldGridModel::ensureCached() const
{
    if (m_cached)
        return;
    // All rows are copied in one call, so data() afterwards only indexes into memory.
    m_rows = m_table.isOpen() ? m_table.rows() : std::vector<QVariantList>{};
    m_cached = true;
}

int FieldGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    ensureCounted();
    return m_rowCount;
}

int FieldGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant FieldGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    ensureCached();
    const int field = m_fieldIndexes[std::size_t(index.column())];
    if (index.row() >= int(m_rows.size()) || field < 0)
        return {};
    const QVariant &value = m_rows[std::size_t(index.row())][field];
    switch (role) {
    // The field's displayText formats the stored value for display.
    case Qt::DisplayRole: return m_table.fields()[std::size_t(field)].displayText(value);
    case Qt::EditRole: return value;
    case Qt::BackgroundRole: return m_background.isValid() ? QVariant(m_background) : QVariant();
    default: return {};
    }
}

QVariant FieldGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_table.label(fieldName(section));
}

// Each direction checks whether the rows already match before moving, so a move on one side does
// not bounce back. After a model reset, the table's row is selected again.
void linkGridToCursor(QTableView &grid, Table &table)
{
    QObject::connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, &grid,
                     [&table](const QModelIndex &current) {
                         if (current.isValid() && current.row() != table.rowNumber())
                             table.moveToRow(current.row());
                     });
    auto select = [&grid, &table] {
        if (table.rowNumber() >= 0 && grid.currentIndex().row() != table.rowNumber())
            grid.selectRow(table.rowNumber());
    };
    QObject::connect(&table, &Table::rowChanged, &grid, select);
    QObject::connect(grid.model(), &QAbstractItemModel::modelReset, &grid, select);
}
