// The display formats of the database's value fields follow the decimals of the current
// plan's units: X, Y1 and Y2 decimals (from the plan editor's hidden decimal edits) give
// "0" .. "0.0000" to the fields of plans, tolerance points, measurements, curve points and
// sample statistics (ChangeDispFormat).
#pragma once

#include <QString>

class TDM;
class TFMessArt;

class PlanDisplayFormat
{
public:
    // The unit decimals as the editor's hidden edits show them; empty or not a number
    // counts as 2.
    struct Decimals {
        QString x;
        QString y1;
        QString y2;
    };

    // Format of `decimals` decimals: 0 "0", 1 "0.0", 2 "0.00", 3 "0.000", else "0.0000".
    static QString formatFor(int decimals);
    // The decimals an edit text stands for (2 when empty or no number).
    static int decimalsOf(const QString &text);

    // Sets the display formats of `dm`'s open tables; `useCom2`: the second instrument
    // port is used, so some result fields follow the Y2 unit.
    static void apply(TDM &dm, const Decimals &decimals, bool useCom2);
    // ChangeDispFormat: the decimals read from `editor`'s DBEdit3, DBEdit5 and DBEdit6.
    static void ChangeDispFormat(TFMessArt &editor, TDM &dm, bool useCom2);
};
