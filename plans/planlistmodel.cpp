// Plan grid model over a snapshot of the plan table's view.
#include "planlistmodel.h"

#include "table.h"

namespace {

// Field names in Column order, so index c is the field of Column c.
const char *const kColumnFields[PlanListModel::ColumnCount] = {"Bezeichnung", "LookAblauf", "LookYScale", "LookXScale"};

} // namespace

PlanListModel::PlanListModel(Table &plans, QObject *parent) : QAbstractTableModel(parent), m_plans(plans)
{
    // Every change of the view rebuilds the snapshot and resets the model.
    connect(&m_plans, &Table::viewChanged, this, &PlanListModel::reload);
    reload();
}

int PlanListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PlanListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlanListModel::data(const QModelIndex &index, int role) const
{
    // Only the display role is served, and rows outside the snapshot give an empty value.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    // m_fields holds each column's field position as found in the last reload.
    return m_rows[std::size_t(index.row())].value(m_fields[index.column()]).toString();
}

QVariant PlanListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    // The unit columns show fixed letters; the others use the table's label for their field.
    case YUnit: return QStringLiteral("Y");
    case XUnit: return QStringLiteral("X");
    default: return m_plans.label(QString::fromLatin1(kColumnFields[section]));
    }
}

void PlanListModel::reload()
{
    // The reset covers both the field positions and the rows, so a view never reads rows against
    // old positions; a closed table gives zero rows.
    beginResetModel();
    for (int c = 0; c < ColumnCount; ++c)
        m_fields[c] = m_plans.fieldIndex(QString::fromLatin1(kColumnFields[c]));
    m_rows = m_plans.isOpen() ? m_plans.rows() : std::vector<QVariantList>{};
    endResetModel();
}
