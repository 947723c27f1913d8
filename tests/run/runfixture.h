// Fixture of the evaluation tests: a fresh database with one plan, one sample and its
// measurements, the data module over it (on the first sample, measurement and plan).
#pragma once

#include "datamodulefixture.h"
#include "loggedontester.h"
#include "table.h"

#include <QString>

#include <optional>

class RunFixture : public DataModuleFixture
{
public:
    // Options of the plan: CheckMAX, CheckMid and ShowMaxX set.
    static QString planOptions()
    {
        QString options(80, u'0');
        for (int position : {18, 19, 41})
            options[position - 1] = u'1';
        return options;
    }

    // `reihen`: the plan's number of curves; `measurements`: StatMat rows of the sample.
    explicit RunFixture(int reihen = 2, int measurements = 2) : DataModuleFixture(QStringLiteral("run.abs"))
    {
        execute({
            "INSERT INTO ScaleX (Code, ScaleXTxt, Dezimalzahl) VALUES (1, 'mm', 3)",
            "INSERT INTO ScaleY (Code, ScaleYTxt, Dezimalzahl) VALUES (1, 'N', 1)",
            "INSERT INTO PRUEFER (Code, Pruefer) VALUES (1, 'Müller')",
            "INSERT INTO Kunde (Code, Firma) VALUES (1, 'ACME')",
            "INSERT INTO SKALLIST (Code, Skalatext) VALUES (1, 'Skala A')",
            "INSERT INTO UrteilTxt (Code, Text) VALUES (1, 'i.O.'), (2, 'n.i.O.')",
            "INSERT INTO TolList (TolCode, TolText) VALUES (1, 'Band')",
        });
        insert("MessArt", {{"Code", 1}, {"Bezeichnung", "Zug"}, {"Text", "Zugversuch"}, {"Reihen", reihen},
                           {"KurveNach", planOptions()}, {"YaxScaleCode", 1}, {"XaxScaleCode", 1},
                           {"LabMax", "Fmax"}, {"LabMid", "Fmit"}, {"MaxL", 80.0}, {"MaxU", 90.0},
                           {"MidL", 0.0}, {"MidU", 100.0}, {"Sollwert", 550.0}});
        insert("skalen", {{"MainID", 1}, {"SkalaID", "../S 1/2"}, {"ChargenNr", "C7"}, {"KundeCode", 1},
                          {"SkalaCode", 1}, {"Abteilung", "QS"}, {"Lieferant", "Lief"}, {"MessArtCode", 1},
                          {"Datum", "2026-03-05"}, {"PrueferCode", 1}, {"Beurteilung", "1"}, {"Bemerk", "Bem ä"}});
        for (int i = 1; i <= measurements; ++i) {
            insert("StatMat", {{"Lnr", i}, {"MainID", 1}, {"MessungNr", i}, {"Datum", "2026-03-05"},
                               {"Zeit", QStringLiteral("14:0%1:09").arg(i)}, {"PrueferCode", 1},
                               {"Max", i == 1 ? 87.25 : 12345678901.5}, {"Mittelwert", -0.00005 * i},
                               {"MaxP", 1.5 * i}});
        }
        openAll();
    }

    // Adds points (x = 0.001·k, y = 10.05·k) 1..count to measurement `lnr`, in one
    // transaction; their return columns (x2 = -0.5·k, y2 = 2.25·k) stay empty unless
    // `withReturn`.
    void addPoints(int lnr, int count, bool withReturn = true)
    {
        execute({QStringLiteral("BEGIN")});
        for (int k = 1; k <= count; ++k) {
            insert("werte", {{"MainID", 1}, {"LnrStatMat", lnr}, {"LaufendeNr", k}, {"Tiefe", 0.001 * k},
                             {"Haerte", 10.05 * k}, {"Tiefe2", withReturn ? QVariant(-0.5 * k) : QVariant()},
                             {"Haerte2", withReturn ? QVariant(2.25 * k) : QVariant()}});
        }
        execute({QStringLiteral("COMMIT")});
        dm->Table2->refresh();
    }

    // A tester holding every right; tests of a refusal replace it.
    std::optional<LoggedOnTester> tester{std::in_place};

    int pointRows(int lnr)
    {
        return dm->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM werte WHERE LnrStatMat = ?"), {lnr}).toInt();
    }
};
