// The twelve capability figures of a sample's values (the record StatAll keeps): count,
// extremes, range, mean, standard deviation, variance, coefficient of variation, Cpk, Cm and
// the shares inside and outside the limits. A pure function of the values and the limits.
#pragma once

#include <span>

struct CapabilityFigures {
    double Anzahl = 0.0;        // number of values; 0 when all values are equal
    double Min = 0.0;
    double Max = 0.0;
    double Range = 0.0;
    double Mittelwert = 0.0;
    double StAbweichung = 0.0;  // sample standard deviation, rounded to 0.01 (halves to even)
    double Varianz = 0.0;
    double VarKoef = 0.0;       // StAbweichung / Mittelwert in percent; 0 for a mean of 0
    double CPK = 0.0;           // from the unrounded deviation; 0 unless both limits are above 0
    double CM = 0.0;            // (upper - lower) / 6 s, also with limits of 0
    double Gut = 0.0;           // percent of the values within the limits
    double Schlecht = 0.0;      // percent outside

    friend bool operator==(const CapabilityFigures &, const CapabilityFigures &) = default;
};

// The figures of `values` against `lower` and `upper` (a limit <= 0 means none). Two values
// or fewer give only their count; values that are all equal give all zeros, the count too.
// With both limits above 0 a value on a limit counts as good; with neither, every value
// does; with only one, none does.
CapabilityFigures capabilityFigures(std::span<const double> values, double lower, double upper);
