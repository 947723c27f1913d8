// Curve statistics of a measurement and the limit-crossing depth: pure functions over the
// points, giving the `StatMat` fields to write. The run, the graph, the values editor and
// the reports all use these.
#pragma once

#include "curvepoint.h"
#include "textslots.h"

#include <QList>
#include <QString>

#include <optional>
#include <span>
#include <vector>

// One `StatMat` field and the value it gets.
struct StatField {
    QString name;
    double value = 0.0;
};

struct CurveStatistics {
    enum class Outcome {
        Computed,      // the figures were computed
        TooFewPoints,  // fewer than 2 points: the statistics were reset (StatisticsReset)
        ZeroMean,      // mean of 0: figures written, then reset (StatisticsFailed, StatisticsReset)
    };
    Outcome outcome = Outcome::TooFewPoints;
    // The fields to write, in writing order, each with its final value (a field reset after
    // the computation appears once, with 0). Fields not listed keep their stored value.
    std::vector<StatField> fields;
    // UI texts to show, in order: StatisticsFailed as a warning, StatisticsReset plainly.
    QList<TextSlot> messageSlots;

    // The value written to `name`; nothing when the field is not written.
    std::optional<double> value(const QString &name) const;
};

// Takes `v` to two decimals, a half going to the even neighbour.
double roundTo2Decimals(double v);

// The statistics of a curve (`MakeStat`). `reihen` is the plan's number of curves: the
// deviation and variance are written only for 1 (divisor n-1) and 2 (divisor 2n-1).
// `storedDeviation` is the record's `StAbweichung`, which the coefficient of variation
// uses when the deviation is not written.
CurveStatistics MakeStat(std::span<const CurvePoint> points, int reihen, double storedDeviation);

// The reset (`SetStatToZero`): the fields it sets to 0, in order.
std::vector<StatField> SetStatToZero();

// One row of the single values (`WerteStat`): depth and hardness.
struct DepthValue {
    double tiefe = 0.0;
    double haerte = 0.0;
};

// The limit-crossing depth (`GetEHT`): the depth at which the profile first falls below
// `sollwert`, interpolated between the two rows around the crossing. Nothing when the
// limit is 0, there are fewer than 3 rows, the first row is not above the limit or no
// row falls below it.
std::optional<double> GetEHT(std::span<const DepthValue> rows, double sollwert);
