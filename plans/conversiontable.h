// `Umwertung`: looks a measured value up in the conversion table A1. Column N2 holds the
// measured value x 100, column Nk the value converted to conversion type k, x 100.
#pragma once

#include <QtGlobal>

class Database;

class ConversionTable
{
public:
    // The value of column "N" + k of the first row (stored order) whose N2 >= x * 100, or of
    // the last row when none qualifies, divided by 100. 0 for an empty table, an unreadable
    // table or a type k outside 1..16.
    static double Umwertung(Database &db, int k, double x);
};
