// Test fixture of the plan tests: a fresh database with the lists a plan refers to, the
// data module over it, UI texts "text <slot>" and scripted message boxes; a tester with
// every right is logged on.
#pragma once

#include "datamodulefixture.h"
#include "loggedontester.h"
#include "table.h"

#include <QVariantMap>

class PlanFixture : public DataModuleFixture
{
public:
    // `deviceCodeA`: the station's instrument A (decides WegNullen, ResetKraft, curves).
    explicit PlanFixture(int deviceCodeA = 21) : DataModuleFixture(QStringLiteral("plans.abs"))
    {
        execute({
            "INSERT INTO Ablauf (Code, Ablaufmodus) VALUES (1, 'Einzel'), (2, 'Hin und zurück'), (3, 'Zurück'), (5, 'Frei'), (9, 'Schritte'), (10, 'Zähler')",
            "INSERT INTO ScaleX (Code, ScaleXTxt, Dezimalzahl) VALUES (1, 's', 2), (2, 'mm', 3), (4, 'Stk', 0)",
            "INSERT INTO ScaleY (Code, ScaleYTxt, Dezimalzahl, PKraft, ScaleType) VALUES (1, 'N', 2, 10, 1), (2, 'kN', 3, 20, 2)",
            "INSERT INTO TypeX (Code, TypeXTxt) VALUES (1, 'Zeit'), (2, 'Weg'), (3, 'Anzahl')",
            "INSERT INTO TypeY (Code, TypeYTxt) VALUES (1, 'Kraft'), (2, 'Drehmoment')",
            "INSERT INTO KanalX (Code, Kanal) VALUES (1, 'A1'), (2, 'A2'), (5, 'Zeit'), (6, 'Zähler')",
            "INSERT INTO KanalY (Code, Kanal) VALUES (1, 'A1'), (3, 'B1')",
        });
        mustExecute(dm->a5, QStringLiteral("INSERT INTO SetUpSt (CodeGeraet) VALUES (?)"), {deviceCodeA});
        openAll();
    }

    // Fields of a plan that passes every close check.
    static QVariantMap goodPlan(const QString &name)
    {
        return {{"Bezeichnung", name}, {"KraftModus", 1}, {"Reihen", 1}, {"YaxTypeCode", 1},
                {"YaxScaleCode", 1}, {"XaxTypeCode", 2}, {"XaxScaleCode", 2}, {"X1kanalCode", 2},
                {"Num3", 3}, {"Int2", 1}, {"Int3", 0}, {"MaxL", 1.0}, {"MaxU", 2.0},
                {"ProzentMax1", 100.0}, {"Speed", 20}, {"MessTakt", 2}, {"Num1", 10}, {"Num4", 3},
                {"KurveNach", QString(80, u'0')}};
    }

    // Adds a plan through the plan table (new-plan defaults first) and returns its key.
    qint64 addPlan(const QVariantMap &fields)
    {
        Table &plans = *dm->TabMessArt;
        plans.append();
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            if (!plans.setValue(it.key(), it.value()))
                qFatal("unknown field %s", qPrintable(it.key()));
        }
        if (!plans.post())
            qFatal("post failed: %s", qPrintable(dm->a5.lastError()));
        return plans.currentKey();
    }

    // A stored field of plan `key`, read past the cursor.
    QVariant stored(qint64 key, const QString &field)
    {
        return dm->a5.queryValue(QStringLiteral("SELECT \"%1\" FROM MessArt WHERE Code = ?").arg(field), {key});
    }

    LoggedOnTester tester;  // the plan commands ask for rights
};
