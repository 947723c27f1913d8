// The plan grid of the plan editor: name, run mode, Y unit and X unit of every plan in
// the plan table's view, read as one snapshot whenever the view changes.
#pragma once

#include <QAbstractTableModel>
#include <QVariantList>

#include <vector>

class Table;

class PlanListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Name, RunMode, YUnit, XUnit, ColumnCount };

    explicit PlanListModel(Table &plans, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Reads the view again.
    void reload();

private:
    Table &m_plans;
    std::vector<QVariantList> m_rows;
    int m_fields[ColumnCount] = {};
};
