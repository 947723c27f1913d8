// The measurement grid of the measurement list: the current sample's measurements in
// the measurement table's order, 20 fixed columns, read-only. Which columns show depends
// on the current plan (columnShown); a click on the Max title sorts by Max.
#pragma once

#include "planoptions.h"

#include <QAbstractTableModel>

#include <vector>

class Table;

class MeasurementGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 20;
    static constexpr int MaxColumn = 1;
    static constexpr int Max2Column = 10;

    // A model over the measurement table `measurements`, which must outlive it.
    explicit MeasurementGridModel(Table &measurements, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The field shown in `column`.
    static QString fieldName(int column);
    // Whether `column` shows for a plan with `options` and `reihen` curves.
    static bool columnShown(int column, const PlanOptions &options, int reihen);
    // A title click: the Max column sorts by ascending Max, any other restores creation order.
    void sortByColumn(int column);

private:
    void reset();
    void ensureCached() const;

    Table &m_table;
    std::vector<int> m_fieldIndexes;
    mutable bool m_cached = false;
    mutable std::vector<QVariantList> m_rows;
};
