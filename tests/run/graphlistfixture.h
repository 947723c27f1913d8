// A database with one test plan, one sample on it and measurements with points, for the
// graph window and the lists. Plans are given by their option positions and fields.
#pragma once

#include "datamodulefixture.h"
#include "tdm.h"
#include "loggedontester.h"
#include "planoptions.h"
#include "table.h"

#include <QDate>

#include <optional>

class GraphListFixture : public DataModuleFixture
{
public:
    explicit GraphListFixture(const QString &file = QStringLiteral("run.abs")) : DataModuleFixture(file) {}

    // A tester holding every right; tests of a refusal replace it.
    std::optional<LoggedOnTester> tester{std::in_place};

    // Plan 1 with the option positions in `options` set to `1` (or the given digit) and
    // the further `fields`.
    void addPlan(const QList<std::pair<PlanOptions::Option, int>> &options, QVariantMap fields = {})
    {
        QString text = TDM::newPlanOptions();
        for (const auto &[option, value] : options)
            text = PlanOptions::writePosition(text, int(option), QChar(u'0' + value));
        fields.insert(QStringLiteral("Code"), 1);
        fields.insert(QStringLiteral("KurveNach"), text);
        if (!fields.contains(QStringLiteral("Bezeichnung")))
            fields.insert(QStringLiteral("Bezeichnung"), QStringLiteral("Plan"));
        if (!fields.contains(QStringLiteral("Reihen")))
            fields.insert(QStringLiteral("Reihen"), 1);
        insert(QStringLiteral("MessArt"), fields);
    }
    // Sample `mainId` named `skalaId` on plan 1.
    void addSample(int mainId, const QString &skalaId, const QDate &date = {})
    {
        QVariantMap fields{{QStringLiteral("MainID"), mainId}, {QStringLiteral("SkalaID"), skalaId},
                           {QStringLiteral("MessArtCode"), 1}};
        if (date.isValid())
            fields.insert(QStringLiteral("Datum"), date);
        insert(QStringLiteral("skalen"), fields);
    }
    void addMeasurement(int mainId, int lnr, int number, double max = 0.0, QVariantMap fields = {})
    {
        fields.insert(QStringLiteral("Lnr"), lnr);
        fields.insert(QStringLiteral("MainID"), mainId);
        fields.insert(QStringLiteral("MessungNr"), number);
        fields.insert(QStringLiteral("LnrMessung"), number);
        fields.insert(QStringLiteral("Max"), max);
        insert(QStringLiteral("StatMat"), fields);
    }
    // `count` points of measurement `lnr`: X from 0 up by 0.1, Y = 10 X; the return curve
    // (Tiefe2, Haerte2) runs the same X backwards when `withReturn`.
    void addPoints(int mainId, int lnr, int count, bool withReturn = false)
    {
        execute({QStringLiteral("BEGIN")});
        for (int i = 0; i < count; ++i) {
            const double x = 0.1 * i;
            const double back = 0.1 * (count - 1 - i);
            insert(QStringLiteral("werte"),
                   {{QStringLiteral("MainID"), mainId}, {QStringLiteral("LnrStatMat"), lnr},
                    {QStringLiteral("LaufendeNr"), i + 1}, {QStringLiteral("Tiefe"), x},
                    {QStringLiteral("Haerte"), 10 * x},
                    {QStringLiteral("Tiefe2"), withReturn ? QVariant(back) : QVariant()},
                    {QStringLiteral("Haerte2"), withReturn ? QVariant(5 * back) : QVariant()}});
        }
        execute({QStringLiteral("COMMIT")});
    }
};
