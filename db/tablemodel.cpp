// The grid model: a cached snapshot of the table's view, reset when the view changes.
#include "tablemodel.h"

#include "table.h"

TableModel::TableModel(Table &table, QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(table)
{
    // A view change discards the whole snapshot. The cellsAboutToBeWritten hookup lets the model
    // drop its share of the cells before the table writes them in place.
    connect(&m_table, &Table::viewChanged, this, &TableModel::reset);
    connect(&m_table, &Table::valuesChanged, this, &TableModel::valuesReread);
    connect(&m_table, &Table::valueChanged, this, &TableModel::currentRowEdited);
    connect(&m_table, &Table::currentRowReread, this, &TableModel::currentRowReread);
    connect(&m_table, &Table::cellsAboutToBeWritten, this, &TableModel::releaseCells);
    // Only visible fields get a grid column, so a column number is not a field index. With
    // visibility [true, false, true], m_columns is {0, 2}, and grid column 1 shows field 2.
    for (std::size_t i = 0; i < m_table.fields().size(); ++i)
        if (m_table.fields()[i].visible)
            m_columns.push_back(int(i));
}

void TableModel::reset()
{
    beginResetModel();
    // The snapshot is only marked stale here. The next rowCount() or data() reads it again through
    // ensureCached().
    m_cached = false;
    m_released = false;
    m_cells.clear();
    m_rowCount = 0;
    endResetModel();
}

void TableModel::releaseCells()
{
    // The rows stay as they are; the next read shares the written cells.
    if (!m_cached)
        return;
    // Assigning an empty list gives up this model's share of the table's cells. m_released
    // remembers that a snapshot was held, so valuesReread() and currentRowReread() still act on
    // the next change.
    m_cells = QList<QVariant>();
    m_cached = false;
    m_released = true;
}

void TableModel::valuesReread(const QList<int> &fields)
{
    // No grid has read rows that are now out of date, or loading is deferred, so there is nothing
    // to announce.
    if ((!m_cached && !m_released) || m_deferred)
        return;
    const int rows = m_rowCount;
    m_cached = false;
    ensureCached();
    // A different row count after the re-read cannot be told as changed cells, so the model is
    // reset.
    if (m_rowCount != rows) {
        reset();
        return;
    }
    if (m_rowCount == 0)
        return;
    // Each run of changed columns on its own: a grid repaints those cells in sight, not every cell.
    const auto changed = [&](int column) {
        return column < int(m_columns.size()) && fields.contains(m_columns[std::size_t(column)]);
    };
    // Adjacent changed columns go out as one range. With m_columns {0, 2, 5} and fields {2, 5},
    // columns 1 to 2 form one dataChanged. Setting first = last skips past the run.
    for (int first = 0; first < int(m_columns.size()); ++first) {
        if (!changed(first))
            continue;
        int last = first;
        while (changed(last + 1))
            ++last;
        emit dataChanged(index(0, first), index(m_rowCount - 1, last));
        first = last;
    }
}

void TableModel::currentRowReread()
{
    if ((!m_cached && !m_released) || m_deferred)
        return;
    // The snapshot shares the cells the table has replaced: it takes the new ones.
    m_cached = false;
    ensureCached();
    currentRowEdited();
}

void TableModel::currentRowEdited()
{
    // rowNumber() is -1 on an empty view. An uncached model has nothing to repaint, because the
    // next read fetches fresh cells.
    const int row = m_table.rowNumber();
    if (m_cached && row >= 0 && row < m_rowCount && !m_columns.empty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void TableModel::ensureCached() const
{
    if (m_cached)
        return;
    // cells() shares the table's list rather than copying it. The stride counts every field,
    // hidden ones included: 12 cells over 4 fields make 3 rows.
    m_cells = m_table.cells();
    const auto stride = qsizetype(m_table.fields().size());
    m_rowCount = stride > 0 ? int(m_cells.size() / stride) : 0;
    m_cached = true;
    m_released = false;
}

void TableModel::deferLoading()
{
    if (m_deferred)
        return;
    // While deferred, rowCount() and data() answer empty without touching the table.
    beginResetModel();
    m_deferred = true;
    m_cached = false;
    m_released = false;
    m_cells.clear();
    m_rowCount = 0;
    endResetModel();
}

void TableModel::load()
{
    if (!m_deferred)
        return;
    // Resetting makes the views ask again, and that first ask fills the cache.
    beginResetModel();
    m_deferred = false;
    endResetModel();
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_deferred)
        return 0;
    ensureCached();
    return m_rowCount;
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || m_deferred || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    ensureCached();
    if (index.row() >= m_rowCount || index.column() >= int(m_columns.size()))
        return QVariant();
    const int field = m_columns[std::size_t(index.column())];
    // The current row shows its pending values.
    const bool pending = m_table.state() == Table::State::Edit && index.row() == m_table.rowNumber();
    const auto stride = qsizetype(m_table.fields().size());
    // Cells are laid out by field index, so the column is first mapped to its field.
    const QVariant value = pending ? m_table.value(field) : m_cells.at(qsizetype(index.row()) * stride + field);
    if (role == Qt::EditRole)
        return value;
    return m_table.fields()[std::size_t(field)].displayText(value);
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Rows are numbered from 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= int(m_columns.size()))
        return QVariant();
    return m_table.fields()[std::size_t(m_columns[std::size_t(section)])].title();
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const FieldInfo &info = m_table.fields()[std::size_t(m_columns[std::size_t(index.column())])];
    // Lookup and AutoInc fields are refused by Table::setValue, so the grid does not offer to edit
    // them.
    const bool editable = !info.lookup && info.type != FieldType::AutoInc;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | (editable ? Qt::ItemIsEditable : Qt::NoItemFlags);
}

bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Moving to another row posts the pending edit first. If that post fails, the move fails and
    // so does this edit.
    if (index.row() != m_table.rowNumber() && !m_table.moveToRow(index.row()))
        return false;
    return m_table.setValue(fieldName(index.column()), value);
}

QString TableModel::fieldName(int column) const
{
    if (column < 0 || column >= int(m_columns.size()))
        return QString();
    return m_table.fields()[std::size_t(m_columns[std::size_t(column)])].name;
}
