// The measurement grid of the measurement list: the current sample's measurements in
// the measurement table's order, 20 fixed columns. Which columns show depends on the
// current plan (columnShown); a click on the Max title sorts by Max.
#pragma once

#include "fieldgridmodel.h"
#include "planoptions.h"

class MeasurementGridModel : public FieldGridModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 20;
    static constexpr int MaxColumn = 1;

    // A model over the measurement table `measurements`, which must outlive it.
    explicit MeasurementGridModel(Table &measurements, QObject *parent = nullptr);

    // Whether `column` shows for a plan with `options` and `reihen` curves.
    static bool columnShown(int column, const PlanOptions &options, int reihen);
    // A title click: the Max column sorts by ascending Max, any other restores creation order.
    void sortByColumn(int column);
};
