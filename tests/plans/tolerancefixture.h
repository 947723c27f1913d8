// Test fixture of the tolerance-curve windows: a database with curve "Kurve A" (five
// points, ObenX = LNr = 1..5, ObenY = 10 + n, UntenY = n) and the empty curve "Kurve B",
// the curve list with its point editor, graph and new-curve dialog over it, UI texts
// "text <slot>" and scripted message boxes.
#pragma once

#include "datamodulefixture.h"
#include "dialognewtolkurven.h"
#include "formtolgraph.h"
#include "formtollist.h"
#include "formtolwerte.h"
#include "table.h"

#include <QVariantList>

class ToleranceFixture : public DataModuleFixture
{
public:
    static constexpr qint64 CurveA = 1;
    static constexpr qint64 CurveB = 2;

    ToleranceFixture() : DataModuleFixture(QStringLiteral("tolerance.abs"))
    {
        execute({"INSERT INTO TolList (TolCode, TolText, GraphMaxX, GraphMaxY) VALUES (1, 'Kurve A', 0, 0), "
                 "(2, 'Kurve B', 0, 0)"});
        for (int n = 1; n <= 5; ++n)
            insert(QStringLiteral("TolWerte"), {{"TolCode", CurveA}, {"ObenX", n}, {"ObenY", 10.0 + n},
                                                {"UntenX", n}, {"UntenY", double(n)}, {"LNr", n}});
        openAll();
        list = std::make_unique<TFormTolList>(*dm);
        points = new TFormTolWerte(*list, *dm);
        graph = new TFormTolGraph(*list, *points, *dm);
        dialog = new TFDialogNewTolKurven(*list, *dm);
        goToCurve(CurveA);
    }

    void goToCurve(qint64 curve) { dm->TabTolList->locate(QStringLiteral("TolCode"), curve); }

    // The stored points of `curve` in stored order: ObenX, ObenY, UntenY, LNr each.
    QList<QVariantList> stored(qint64 curve)
    {
        QList<QVariantList> rows;
        for (const QVariantList &row :
             dm->a5.query(QStringLiteral("SELECT ObenX, ObenY, UntenY, LNr FROM TolWerte WHERE TolCode = ? ORDER BY rowid"),
                          {curve})
                 .rows)
            rows.append(row);
        return rows;
    }

    // The ObenX of `curve`'s points in stored order, and their LNr.
    QList<int> xs(qint64 curve)
    {
        QList<int> values;
        for (const QVariantList &row : stored(curve))
            values.append(row[0].toInt());
        return values;
    }
    QList<int> numbers(qint64 curve)
    {
        QList<int> values;
        for (const QVariantList &row : stored(curve))
            values.append(row[3].toInt());
        return values;
    }

    std::unique_ptr<TFormTolList> list;  // owns the point editor, the graph and the dialog
    TFormTolWerte *points = nullptr;
    TFormTolGraph *graph = nullptr;
    TFDialogNewTolKurven *dialog = nullptr;
};
