#include "measurementgridmodel.h"

#include "globals.h"
#include "table.h"

#include <array>

namespace {

using O = PlanOptions::Option;

struct Column {
    const char *field;
    enum class Rule { Always, Never, Option, TwoCurves } rule;
    O option = O::CheckMAX;
};

constexpr std::array<Column, MeasurementGridModel::ColumnCount> Columns{{
    {"MessungNr", Column::Rule::Always},
    {"Max", Column::Rule::Option, O::CheckMAX},
    {"Mittelwert", Column::Rule::Option, O::CheckMid},
    {"Min", Column::Rule::Option, O::CheckMin},
    {"Ein", Column::Rule::Option, O::CheckEinY},
    {"Einx", Column::Rule::Option, O::CheckEinX},
    {"Aus", Column::Rule::Option, O::CheckAusY},
    {"Ausx", Column::Rule::Option, O::CheckAusX},
    {"Range", Column::Rule::Never},
    {"MaxP", Column::Rule::Option, O::ShowMaxX},
    {"Max2", Column::Rule::TwoCurves},
    {"LookUrteil", Column::Rule::Always},
    {"Datum", Column::Rule::Always},
    {"Zeit", Column::Rule::Always},
    {"LookupPruefer", Column::Rule::Always},
    {"IDNummer", Column::Rule::Always},
    {"Bruchwahrscheinlichkeit", Column::Rule::Never},
    {"Reserve2", Column::Rule::Never},
    {"Reserve1", Column::Rule::Never},
    {"Bemerkung", Column::Rule::Always},
}};

} // namespace

MeasurementGridModel::MeasurementGridModel(Table &measurements, QObject *parent)
    : QAbstractTableModel(parent), m_table(measurements)
{
    for (const Column &c : Columns)
        m_fieldIndexes.push_back(m_table.fieldIndex(QString::fromLatin1(c.field)));
    connect(&m_table, &Table::viewChanged, this, &MeasurementGridModel::reset);
}

QString MeasurementGridModel::fieldName(int column)
{
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(Columns[std::size_t(column)].field) : QString();
}

bool MeasurementGridModel::columnShown(int column, const PlanOptions &options, int reihen)
{
    if (column < 0 || column >= ColumnCount)
        return false;
    const Column &c = Columns[std::size_t(column)];
    switch (c.rule) {
    case Column::Rule::Always: return true;
    case Column::Rule::Never: return false;
    case Column::Rule::Option: return options.checked(c.option);
    case Column::Rule::TwoCurves: return reihen == 2;
    }
    return false;
}

void MeasurementGridModel::sortByColumn(int column)
{
    m_table.setOrder(column == MaxColumn ? QStringLiteral("iKraftMax") : QStringLiteral("IMainID"));
}

void MeasurementGridModel::reset()
{
    beginResetModel();
    m_cached = false;
    m_rows.clear();
    endResetModel();
}

void MeasurementGridModel::ensureCached() const
{
    if (m_cached)
        return;
    m_rows = m_table.isOpen() ? m_table.rows() : std::vector<QVariantList>{};
    m_cached = true;
}

int MeasurementGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    ensureCached();
    return int(m_rows.size());
}

int MeasurementGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MeasurementGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    ensureCached();
    const int field = m_fieldIndexes[std::size_t(index.column())];
    if (index.row() >= int(m_rows.size()) || field < 0)
        return {};
    const QVariant &value = m_rows[std::size_t(index.row())][field];
    switch (role) {
    case Qt::DisplayRole: return m_table.fields()[std::size_t(field)].displayText(value);
    case Qt::EditRole: return value;
    case Qt::BackgroundRole: return globals::FieldColor.isValid() ? QVariant(globals::FieldColor) : QVariant();
    default: return {};
    }
}

QVariant MeasurementGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_table.label(fieldName(section));
}
