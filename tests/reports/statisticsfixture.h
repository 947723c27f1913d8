// A database for the statistics pass and the batch view: one test plan with result limits,
// sample 1 ("S-1") with measurements whose result values (and marks) a test gives, and
// sample 2 ("S-2") with one measurement.
#pragma once

#include "graphlistfixture.h"

#include <QDate>

struct Measurement {
    double max = 0.0;
    QString mark;                    // Reserve2; null when empty
    QVariantMap more = {};           // further fields
};

class StatisticsFixture : public GraphListFixture
{
public:
    // Limits of the plan: Max 9.5..10.5, Mittelwert 1..2, Min 3..4, Ein 5..6, Aus 7..8,
    // Einx 11..12, Ausx 13..14, travel 0.5..7.5; nominal value 10.
    static QVariantMap limits()
    {
        return {{"MaxL", 9.5},   {"MaxU", 10.5},  {"MidL", 1.0},    {"MidU", 2.0},     {"MinL", 3.0},
                {"MinU", 4.0},   {"EinYL", 5.0},  {"EinYU", 6.0},   {"AusYL", 7.0},    {"AusYU", 8.0},
                {"EinXL", 11.0}, {"EinXU", 12.0}, {"AusXL", 13.0},  {"AusXU", 14.0},   {"StartWeg", 0.5},
                {"StopWeg", 7.5}, {"Sollwert", 10.0}, {"UTolB", 9.0}, {"OTolB", 11.0}};
    }

    StatisticsFixture(const QList<std::pair<PlanOptions::Option, int>> &options, const QList<Measurement> &measurements,
                      QVariantMap plan = limits())
    {
        addPlan(options, plan);
        addSample(1, QStringLiteral("S-1"));
        addSample(2, QStringLiteral("S-2"));
        int lnr = 1;
        for (const Measurement &m : measurements) {
            QVariantMap fields = m.more;
            fields.insert(QStringLiteral("Reserve2"), m.mark.isNull() ? QVariant() : QVariant(m.mark));
            fields.insert(QStringLiteral("Datum"), QDate(2026, 3, lnr % 28 + 1));
            addMeasurement(1, lnr, lnr, m.max, fields);
            ++lnr;
        }
        addMeasurement(2, lnr, 1, 10.0);
        openAll();
        dm->Table1->first();
    }

    // Rows of StatAll that belong to sample `mainId`.
    int statAllRows(int mainId)
    {
        return dm->a5.queryValue(QStringLiteral(R"(SELECT COUNT(*) FROM "StatAll" WHERE "MainID" = ?)"), {mainId}).toInt();
    }
    // Field `field` of the first StatAll row of sample `mainId`.
    QVariant statAll(int mainId, const QString &field)
    {
        return dm->a5.queryValue(
            QStringLiteral(R"(SELECT "%1" FROM "StatAll" WHERE "MainID" = ? ORDER BY "Lnr" LIMIT 1)").arg(field), {mainId});
    }
    QVariant sample(int mainId, const QString &field)
    {
        return dm->a5.queryValue(QStringLiteral(R"(SELECT "%1" FROM "skalen" WHERE "MainID" = ?)").arg(field), {mainId});
    }
};

// Measurements with these Max values and no marks.
inline QList<Measurement> maxima(const QList<double> &values)
{
    QList<Measurement> list;
    for (double v : values)
        list.append(Measurement{.max = v});
    return list;
}
