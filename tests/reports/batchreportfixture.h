// The protocol fixture's sample with measurements and plan switches a test chooses, the
// batch view over it and the three reports on the sample's measurements.
#pragma once

#include "fchargen.h"
#include "planoptions.h"
#include "protocolfixture.h"
#include "qralllist.h"
#include "qrhistogram.h"
#include "qrlistform.h"
#include "standin.h"

#include <QDate>
#include <QTime>

// One measurement: its number and results (Max, Mittelwert, Min, Ein, Einx, Aus, Ausx).
struct Results {
    // The fields follow the order of the column list above, and rising() fills them by aggregate
    // initialisation, so reordering them shifts every result into another column.
    double max = 0.0;
    double mean = 0.0;
    double min = 0.0;
    double ein = 0.0;
    double einx = 0.0;
    double aus = 0.0;
    double ausx = 0.0;
};

// `count` measurements whose results rise by 0.1 from Max 10, Mittelwert 5, Min 1, Ein 2,
// Einx 3, Aus 4, Ausx 6.
inline QList<Results> rising(int count)
{
    QList<Results> list;
    for (int i = 0; i < count; ++i) {
        // Every result of measurement i is raised by 0.1·i; for example, the third measurement (i
        // = 2) gets Max 10.2, Mittelwert 5.2 and Ausx 6.2.
        const double d = 0.1 * i;
        list.append({10 + d, 5 + d, 1 + d, 2 + d, 3 + d, 4 + d, 6 + d});
    }
    return list;
}

class BatchReportFixture : public ProtocolFixture
{
public:
    using Switches = QList<PlanOptions::Option>;

    // By default there are three rising measurements and every result switch is on. The switches
    // are written before the measurements because setSwitches reopens TabMessArt.
    explicit BatchReportFixture(const QList<Results> &measurements = rising(3), const Switches &switches = allSwitches(),
                                const ProtocolOptions &options = {})
        : ProtocolFixture(options)
    {
        // The statement has no WHERE clause, so every plan row gets these captions and the A
        // tolerances 9 and 12.
        execute(QStringLiteral(R"(UPDATE "MessArt" SET "LabMax" = 'Kraft max', "LabMid" = 'Kraft mittel', )"
                               R"("LabMin" = 'Kraft min', "LabEinY" = 'Einzug Y', "LabEinX" = 'Einzug X', )"
                               R"("LabAusY" = 'Auszug Y', "LabAusX" = 'Auszug X', "UTolA" = 9, "OTolA" = 12)"));
        setSampleField(QStringLiteral("Behandlung"), QStringLiteral("gehärtet"));
        setSwitches(switches);
        setMeasurements(measurements);
    }

    static Switches allSwitches()
    {
        using O = PlanOptions::Option;
        return {O::CheckMAX, O::CheckMid, O::CheckMin, O::CheckEinY, O::CheckEinX, O::CheckAusY, O::CheckAusX};
    }

    // The plan's result switches: exactly `switches` on, and the histogram panel when
    // `histogram`.
    void setSwitches(const Switches &switches, bool histogram = true)
    {
        // It starts from fresh plan options, so switches set earlier are dropped; options outside
        // allSwitches() and Showhistogram keep the value from newPlanOptions().
        QString text = TDM::newPlanOptions();
        text = PlanOptions::writePosition(text, int(PlanOptions::Option::Showhistogram), histogram ? u'1' : u'0');
        for (PlanOptions::Option option : allSwitches())
            text = PlanOptions::writePosition(text, int(option), switches.contains(option) ? u'1' : u'0');
        execute(QStringLiteral(R"(UPDATE "MessArt" SET "KurveNach" = ?)"), {text});
        // Closing and reopening reloads the changed row; locate then puts the data module back on
        // plan 1.
        dm->TabMessArt->close();
        dm->TabMessArt->open();
        dm->TabMessArt->locate(QStringLiteral("Code"), 1);
    }

    // The sample's measurements become `measurements`, numbered 1..n.
    void setMeasurements(const QList<Results> &measurements)
    {
        // This deletes the measurements of every sample, then inserts the new ones under sample 1
        // in one transaction.
        execute(QStringLiteral(R"(DELETE FROM "StatMat")"));
        execute(QStringLiteral("BEGIN"));
        for (int i = 0; i < measurements.size(); ++i) {
            const Results &r = measurements[i];
            // Lnr, MessungNr and LnrMessung are all i + 1, and times step one minute from 8:00, so
            // the third measurement is at 8:02.
            execute(QStringLiteral(R"(INSERT INTO "StatMat" ("Lnr", "MainID", "MessungNr", "LnrMessung", "Max", )"
                                   R"("Mittelwert", "Min", "Ein", "Einx", "Aus", "Ausx", "Datum", "Zeit", )"
                                   R"("PrueferCode", "UrteilCode") VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1))"),
                    {i + 1, i + 1, i + 1, r.max, r.mean, r.min, r.ein, r.einx, r.aus, r.ausx, QDate(2024, 3, 5),
                     QTime(8, 0).addSecs(60 * i)});
        }
        execute(QStringLiteral("COMMIT"));
        // After the refresh, first() leaves the cursor on measurement 1.
        dm->TStatMat->refresh();
        dm->TStatMat->first();
    }

    void setSampleField(const QString &field, const QVariant &value)
    {
        // The field name is spliced into the SQL while the value is bound, and only sample 1 is
        // changed.
        execute(QStringLiteral(R"(UPDATE "skalen" SET "%1" = ? WHERE "MainID" = 1)").arg(field), {value});
        dm->Table1->refresh();
    }

    QString label(Table &table, const char *field) { return table.label(QLatin1String(field)); }

    // Declaration order matters here: charts is built before the view and the list that take it,
    // and all of them after the base fixture has made dm and graph.
    BatchCharts charts;
    StandIn<TFChargen> view{FChargen, *dm, *graph, charts};
    TQRListForm list{*dm, charts};
    TQRHistogram histogram{*dm, charts};
    TQRAllList series{*dm};
};
