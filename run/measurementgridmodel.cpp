/*
 * Builds the measurement grid's columns from one fixed table, which pairs each column index with a
 * StatMat field and a visibility rule. The constructor hands the fields to FieldGridModel in table
 * order. columnShown() looks up the rule of an index against the plan's options and curve count,
 * and sortByColumn() switches the table's order.
 */
#include "measurementgridmodel.h"

#include "table.h"

#include <array>

namespace {

using O = PlanOptions::Option;

struct Column {
    const char *field;
    enum class Rule { Always, Never, Option, TwoCurves } rule;
    // Read only for Rule::Option; the other entries keep the default, which columnShown never
    // consults.
    O option = O::CheckMAX;
};

// Array order is column order: index 1 is Max, matching MaxColumn, and the indices columnShown
// receives refer to these positions.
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

QStringList columnFields()
{
    QStringList fields;
    for (const Column &c : Columns)
        fields.append(QString::fromLatin1(c.field));
    return fields;
}

} // namespace

MeasurementGridModel::MeasurementGridModel(Table &measurements, QObject *parent)
    : FieldGridModel(measurements, columnFields(), parent)
{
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
    // Max2 shows only when reihen is exactly 2, not for one curve or for more than two.
    case Column::Rule::TwoCurves: return reihen == 2;
    }
    return false;
}

void MeasurementGridModel::sortByColumn(int column)
{
    // Any column other than MaxColumn, including one out of range, sets the IMainID order.
    table().setOrder(column == MaxColumn ? QStringLiteral("iKraftMax") : QStringLiteral("IMainID"));
}
