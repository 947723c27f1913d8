// A database for the archive selection: plans, testers, verdicts and samples whose
// measurements have rows in every table that depends on a sample, so that a deletion can be
// checked table by table.
#pragma once

#include "datamodulefixture.h"
#include "loggedontester.h"
#include "table.h"

#include <QDate>
#include <QMap>

#include <optional>

class ArchiveFixture : public DataModuleFixture
{
public:
    // The tables that hold rows of a sample, by its MainID.
    static QStringList sampleTables()
    {
        return {QStringLiteral("skalen"),   QStringLiteral("StatMat"),        QStringLiteral("werte"),
                QStringLiteral("werte2"),   QStringLiteral("WerteStat"),      QStringLiteral("MessArtStatMat"),
                QStringLiteral("StatAll"),  QStringLiteral("Balken"),         QStringLiteral("MArtSkal")};
    }

    explicit ArchiveFixture(const QString &file = QStringLiteral("archive.abs")) : DataModuleFixture(file)
    {
        insert(QStringLiteral("PRUEFER"), {{QStringLiteral("Code"), 1}, {QStringLiteral("Pruefer"), QStringLiteral("Meier")}});
        insert(QStringLiteral("PRUEFER"), {{QStringLiteral("Code"), 2}, {QStringLiteral("Pruefer"), QStringLiteral("Müller")}});
        insert(QStringLiteral("UrteilTxt"), {{QStringLiteral("Code"), 1}, {QStringLiteral("Text"), QStringLiteral("i.O.")}});
        insert(QStringLiteral("UrteilTxt"), {{QStringLiteral("Code"), 2}, {QStringLiteral("Text"), QStringLiteral("n.i.O.")}});
    }

    // A tester holding every right; tests of a refusal replace it.
    std::optional<LoggedOnTester> tester{std::in_place};

    void addPlan(int code, const QString &name, const QString &text, const QVariant &step)
    {
        insert(QStringLiteral("MessArt"), {{QStringLiteral("Code"), code}, {QStringLiteral("Bezeichnung"), name},
                                           {QStringLiteral("Text"), text}, {QStringLiteral("Step"), step}});
    }

    // Sample `mainId` numbered `skalaId` with the further `fields`.
    void addSample(int mainId, const QString &skalaId, QVariantMap fields = {})
    {
        fields.insert(QStringLiteral("MainID"), mainId);
        fields.insert(QStringLiteral("SkalaID"), skalaId);
        insert(QStringLiteral("skalen"), fields);
    }

    // `count` measurements of sample `mainId`, each with `points` curve points and a row in
    // every other dependent table; the sample gets its statistics, bars and plan limits.
    void addMeasurements(int mainId, int count, int points)
    {
        const auto idOf = [mainId](int n) { return mainId * 100 + n; };
        for (int n = 1; n <= count; ++n) {
            insert(QStringLiteral("StatMat"), {{QStringLiteral("Lnr"), idOf(n)}, {QStringLiteral("MainID"), mainId},
                                               {QStringLiteral("MessungNr"), n}});
            execute({QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                    "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) "
                                    "SELECT %2, %3, i, i * 0.1, i FROM n")
                         .arg(points).arg(mainId).arg(idOf(n))});
            for (const char *table : {"werte2", "WerteStat"})
                insert(QLatin1String(table), {{QStringLiteral("MainID"), mainId}, {QStringLiteral("LnrStatMat"), idOf(n)},
                                              {QStringLiteral("LaufendeNr"), 1}});
            insert(QStringLiteral("MessArtStatMat"), {{QStringLiteral("MainID"), mainId}, {QStringLiteral("LnrStatMat"), idOf(n)}});
        }
        for (const char *table : {"StatAll", "Balken", "MArtSkal"})
            insert(QLatin1String(table), {{QStringLiteral("MainID"), mainId}});
    }

    // Rows of each sample table that belong to sample `mainId`.
    QMap<QString, int> rowsOf(int mainId)
    {
        QMap<QString, int> rows;
        for (const QString &table : sampleTables())
            rows[table] = dm->a5.queryValue(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE MainID = ?").arg(table),
                                            {mainId}).toInt();
        return rows;
    }

    // The sample numbers in the sample table's view, in its order.
    QStringList shownSamples() const
    {
        QStringList numbers;
        const int field = dm->Table1->fieldIndex(QStringLiteral("SkalaID"));
        for (const QVariantList &row : dm->Table1->rows())
            numbers.append(row[field].toString());
        return numbers;
    }
};
