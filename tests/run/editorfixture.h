// A fresh database with samples and measurements whose points the editor's tests give,
// the editor over it and a fake re-evaluation.
#pragma once

#include "datamodulefixture.h"
#include "fakereevaluation.h"
#include "measuredvalueseditor.h"

#include <optional>
#include <vector>

// An empty tiefe2 or haerte2 is stored as NULL, so the point has no return-curve value.
struct TestPoint {
    int nr = 0;
    double tiefe = 0.0;
    double haerte = 0.0;
    std::optional<double> tiefe2;
    std::optional<double> haerte2;
};

class EditorFixture
{
public:
    // Members initialise in declaration order, so data and reevaluation must stay above editor,
    // which is built from data.dm->a5 and reevaluation.
    DataModuleFixture data{QStringLiteral("editor.abs")};
    FakeReevaluation reevaluation;
    MeasuredValuesEditor editor{data.dm->a5, reevaluation};

    Database &db() { return data.dm->a5; }

    qint64 addSample(const QString &skalaId = QStringLiteral("S-1"))
    {
        data.insert(QStringLiteral("skalen"), {{QStringLiteral("SkalaID"), skalaId}});
        // The new sample row's id, which callers pass on as mainId.
        return db().lastInsertId();
    }

    // A measurement of `mainId` with `points`; its statistics are evaluated once.
    qint64 addMeasurement(qint64 mainId, const std::vector<TestPoint> &points, int messungNr = 1)
    {
        data.insert(QStringLiteral("StatMat"), {{QStringLiteral("MainID"), mainId},
                                                {QStringLiteral("MessungNr"), messungNr},
                                                {QStringLiteral("Horizontal"), 0.0},
                                                {QStringLiteral("Vertikal"), 0.0},
                                                {QStringLiteral("Reserve"), 0.0}});
        // Read straight after the StatMat insert, before the werte inserts replace lastInsertId.
        const qint64 lnr = db().lastInsertId();
        for (const TestPoint &point : points) {
            data.insert(QStringLiteral("werte"),
                        {{QStringLiteral("MainID"), mainId}, {QStringLiteral("LnrStatMat"), lnr},
                         {QStringLiteral("LaufendeNr"), point.nr}, {QStringLiteral("Tiefe"), point.tiefe},
                         {QStringLiteral("Haerte"), point.haerte}, {QStringLiteral("Tiefe2"), optional(point.tiefe2)},
                         {QStringLiteral("Haerte2"), optional(point.haerte2)}});
        }
        // The first evaluation runs outside the editor; a failure only warns, so tests still get
        // the measurement.
        if (const Result<void> judged = reevaluation.reevaluate(db(), lnr); !judged)
            qWarning("first evaluation failed: %s", qPrintable(judged.error()));
        // Clearing calls and resetting alwaysInTransaction to true (the fake ANDs it on every
        // call) leaves only the editor's own calls visible to the tests.
        reevaluation.calls.clear();
        reevaluation.alwaysInTransaction = true;
        return lnr;
    }

    // The stored points of `lnr` in number order.
    std::vector<TestPoint> points(qint64 lnr)
    {
        std::vector<TestPoint> result;
        // Nummer breaks ties between equal LaufendeNr so their order is fixed.
        const QueryResult rows = db().query(
            QStringLiteral("SELECT \"LaufendeNr\", \"Tiefe\", \"Haerte\", \"Tiefe2\", \"Haerte2\" FROM \"werte\" "
                           "WHERE \"LnrStatMat\" = ? ORDER BY \"LaufendeNr\", \"Nummer\""),
            {lnr});
        for (const QVariantList &row : rows.rows) {
            // NULL return columns come back as std::nullopt, matching what addMeasurement stored.
            result.push_back({.nr = row[0].toInt(), .tiefe = row[1].toDouble(), .haerte = row[2].toDouble(),
                              .tiefe2 = fromVariant(row[3]), .haerte2 = fromVariant(row[4])});
        }
        return result;
    }

    QVariant field(qint64 lnr, const QString &name)
    {
        return db().queryValue(QStringLiteral("SELECT \"%1\" FROM \"StatMat\" WHERE \"Lnr\" = ?").arg(name), {lnr});
    }

    std::vector<int> numbers(qint64 lnr)
    {
        std::vector<int> result;
        for (const TestPoint &point : points(lnr))
            result.push_back(point.nr);
        return result;
    }

    // Points numbered 1..n with X = n and Y = 10 n.
    static std::vector<TestPoint> ramp(int n)
    {
        std::vector<TestPoint> result;
        // For example, ramp(3) gives points (1, 1, 10), (2, 2, 20) and (3, 3, 30), with no return
        // values.
        for (int i = 1; i <= n; ++i)
            result.push_back({.nr = i, .tiefe = double(i), .haerte = 10.0 * i, .tiefe2 = {}, .haerte2 = {}});
        return result;
    }

private:
    static QVariant optional(const std::optional<double> &value)
    {
        // An empty optional becomes a null QVariant, stored as NULL.
        return value ? QVariant(*value) : QVariant();
    }
    static std::optional<double> fromVariant(const QVariant &value)
    {
        return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
    }
};
