// The evaluation of the current measurement through the data module: the plan snapshot,
// statistics and verdicts stored in the measurement record, the messages of the reset
// cases, a store that fails, and the limit-crossing depth from the single values.
#include "datamodulerunevaluation.h"
#include "measurementevaluation.h"
#include "runfixture.h"
#include "session.h"
#include "tdm.h"

#include <QTest>

namespace {

// The fixture's plan, as the plan row shows it.
PlanSnapshot planRow(RunFixture &f)
{
    // Read straight from the data module's plan table, without a Session; the evaluation functions
    // below take this snapshot as a separate argument.
    return planSnapshotOf(*f.dm->TabMessArt);
}

} // namespace

// Each slot builds its own RunFixture, so no database rows or table state carry over from one case
// to the next.
class TestMeasurementEvaluation : public QObject
{
    Q_OBJECT

private slots:
    void snapshotOfCurrentPlan()
    {
        RunFixture f;
        Session session(*f.dm);
        const PlanSnapshot plan = session.plan();
        QCOMPARE(plan.reihen, 2);
        QCOMPARE(plan.sollwert, 550.0);
        QCOMPARE(plan.yUnit, QStringLiteral("N"));
        QCOMPARE(plan.xDecimals, 3);
        QCOMPARE(plan.yDecimals, 1);
        QVERIFY(plan.showMaxX);
        // The Max window is on with lower limit 80, Mid is on and Min is off; EinY's lower limit
        // arrives as an empty optional, not as 0, because its column is null.
        const WindowLimits &max = plan.window(ToleranceWindow::Max);
        QVERIFY(max.on);
        QCOMPARE(max.lower, std::optional<double>(80.0));
        QCOMPARE(max.caption, QStringLiteral("Fmax"));
        QVERIFY(plan.window(ToleranceWindow::Mid).on);
        QVERIFY(!plan.window(ToleranceWindow::Min).on);
        QVERIFY(!plan.window(ToleranceWindow::EinY).lower.has_value());  // null limit
    }

    // Points y = 10.05·k: k = 1..8 gives Max 80.4 (inside 80..90), k = 1..9 gives 90.45.
    void storesStatisticsAndVerdict_data()
    {
        // In these rows UrteilCode1 follows the Max window (80.4 inside gives 1, 90.45 above gives
        // 2), and the overall UrteilCode is 2 whenever any window's code is 2.
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("urteil1");
        QTest::addColumn<int>("urteil2");
        QTest::addColumn<int>("urteil");
        QTest::newRow("maximum inside") << 8 << 1 << 1 << 1;
        QTest::newRow("maximum above") << 9 << 2 << 1 << 2;
        // Every stored row counts, even beyond what the value buffer holds (mean above 100).
        QTest::newRow("more rows than the buffer") << 10002 << 2 << 2 << 2;
    }

    void storesStatisticsAndVerdict()
    {
        QFETCH(int, points);
        QFETCH(int, urteil1);
        QFETCH(int, urteil2);
        QFETCH(int, urteil);
        RunFixture f;
        f.addPoints(1, points);
        // result.stored converts to true on success; on failure its error() carries the database's
        // text, so an empty error() goes with success.
        const CurrentEvaluation result = evaluateCurrentMeasurement(*f.dm, planRow(f));
        QVERIFY(result.stored);
        QVERIFY(result.messages.isEmpty());
        QVERIFY(result.stored.error().isEmpty());
        // The evaluation shows nothing itself; it only returns its messages.
        QVERIFY(f.dialogs.shown.isEmpty());
        const QueryResult row = f.dm->a5.query(QStringLiteral(
            "SELECT Anzahl, Max, MaxP, UrteilCode1, UrteilCode2, UrteilCode3, UrteilCode, Bruchwahrscheinlichkeit"
            " FROM StatMat WHERE Lnr = 1"));
        QVERIFY(row.ok);
        QCOMPARE(row.value(0, "Anzahl").toInt(), points);
        // MaxP is the x of the largest y, which is the last point at 0.001 per point: 8 points
        // give Max 80.4 at MaxP 0.008.
        QVERIFY(qAbs(row.value(0, "Max").toDouble() - 10.05 * points) < 1e-9);
        QVERIFY(qAbs(row.value(0, "MaxP").toDouble() - 0.001 * points) < 1e-12);
        QCOMPARE(row.value(0, "UrteilCode1").toInt(), urteil1);
        QCOMPARE(row.value(0, "UrteilCode2").toInt(), urteil2);
        QCOMPARE(row.value(0, "UrteilCode3").toInt(), 1);
        QCOMPARE(row.value(0, "UrteilCode").toInt(), urteil);
        // The stored probability is 1.0 only when the Max window's verdict is 1, and 0.0
        // otherwise.
        QCOMPARE(row.value(0, "Bruchwahrscheinlichkeit").toDouble(), urteil1 == 1 ? 1.0 : 0.0);
        // The statistics edit was posted, so the measurement table is back in Browse and not left
        // in an edit state.
        QCOMPARE(f.dm->TStatMat->state(), Table::State::Browse);
    }

    void resetCasesShowTheirMessages_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<UserDialogs::Kind>>("kinds");
        // One point yields one information message; a zero mean yields a warning first and then
        // the same information, in that order.
        QTest::newRow("one point") << 1 << QStringList{"text 51"} << QList<UserDialogs::Kind>{UserDialogs::Kind::Information};
        QTest::newRow("mean 0") << -1 << QStringList{"text 52", "text 51"}
                                << QList<UserDialogs::Kind>{UserDialogs::Kind::Warning, UserDialogs::Kind::Information};
    }

    void resetCasesShowTheirMessages()
    {
        QFETCH(int, points);
        QFETCH(QStringList, texts);
        QFETCH(QList<UserDialogs::Kind>, kinds);
        RunFixture f;
        if (points > 0) {
            f.addPoints(1, points);
        } else {
            // Two points with hardness −5 and 5 give the mean (−5 + 5) / 2 = 0, which triggers the
            // extra warning.
            f.execute({"INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) VALUES (1, 1, 1, 0.1, -5), (1, 1, 2, 0.2, 5)"});
            // Rows inserted through SQL reach the values table only after this refresh.
            f.dm->Table2->refresh();
        }
        const CurrentEvaluation result = evaluateCurrentMeasurement(*f.dm, planRow(f));
        QVERIFY(result.stored);
        QVERIFY(f.dialogs.shown.isEmpty());   // the caller tells them when its work is done
        // Shows the returned messages in list order, which is the order checked below.
        showStatisticsMessages(result.messages);
        QCOMPARE(f.dialogs.shown.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            QCOMPARE(f.dialogs.shown[i].text, texts[i]);
            QCOMPARE(f.dialogs.shown[i].kind, kinds[i]);
        }
        // Both reset cases leave Max and Anzahl at 0 in the record instead of writing the computed
        // figures.
        QCOMPARE(f.dm->a5.queryValue(QStringLiteral("SELECT Max FROM StatMat WHERE Lnr = 1")).toDouble(), 0.0);
        QCOMPARE(f.dm->a5.queryValue(QStringLiteral("SELECT Anzahl FROM StatMat WHERE Lnr = 1")).toDouble(), 0.0);
    }

    // A measurement whose figures cannot be written: the evaluation tells the database's
    // reason, still hands over its messages, leaves the record as it was and takes back the
    // edit; the run's evaluation passes reason and messages on as they are.
    void failedStoreTellsWhyAndKeepsTheMessages()
    {
        RunFixture f;
        f.addPoints(1, 1);
        // Every UPDATE of StatMat now aborts with this text, so the store of the figures into the
        // existing record fails.
        f.execute({"CREATE TRIGGER t BEFORE UPDATE ON StatMat BEGIN SELECT RAISE(ABORT, 'disk gone'); END"});

        const CurrentEvaluation result = evaluateCurrentMeasurement(*f.dm, planRow(f));
        QVERIFY(!result.stored);
        QVERIFY2(result.stored.error().contains(QStringLiteral("disk gone")), qPrintable(result.stored.error()));
        // The message of the one-point case is still returned although nothing was stored.
        QCOMPARE(result.messages.size(), 1);
        QVERIFY(f.dialogs.shown.isEmpty());
        // Anzahl stays null, as before the evaluation: no part of the failed update reached the
        // record.
        QVERIFY(f.dm->a5.queryValue(QStringLiteral("SELECT Anzahl FROM StatMat WHERE Lnr = 1")).isNull());
        // The edit was cancelled, not left open, so the table is back in Browse.
        QCOMPARE(f.dm->TStatMat->state(), Table::State::Browse);

        Session session(*f.dm);
        DataModuleRunEvaluation run(*f.dm, session);
        // The run evaluation repeats the evaluation through a Session and must hand on the same
        // error and the message texts as notes.
        const RunStore::Finished done = run.evaluateCurrent();
        QVERIFY(!done.stored);
        QCOMPARE(done.stored.error(), result.stored.error());
        QCOMPARE(done.notes, QStringList{QStringLiteral("text 51")});
    }

    void limitDepth_data()
    {
        QTest::addColumn<double>("firstHardness");
        QTest::addColumn<bool>("written");
        QTest::newRow("crossing") << 700.0 << true;
        QTest::newRow("first row at limit") << 550.0 << false;
    }

    void limitDepth()
    {
        QFETCH(double, firstHardness);
        QFETCH(bool, written);
        RunFixture f;
        // Hardness values at depths 0.1, 0.3 and 0.5 against the plan's set value of 550.
        for (const auto &[t, h] : {std::pair{0.1, firstHardness}, {0.3, 600.0}, {0.5, 500.0}})
            f.insert("WerteStat", {{"MainID", 1}, {"LnrStatMat", 1}, {"Tiefe", t}, {"Haerte", h}});
        f.dm->TWerteStat->refresh();
        // Crossing case: 600 at 0.3 and 500 at 0.5 bracket 550, so Einx = 0.3 + 0.2·(600 −
        // 550)/(600 − 500) = 0.4. When the first row already equals 550, nothing is written and
        // the call returns false.
        QCOMPARE(storeLimitDepth(*f.dm, planRow(f)), written);
        const QueryResult row = f.dm->a5.query(QStringLiteral("SELECT Einx, Ein FROM StatMat WHERE Lnr = 1"));
        if (written) {
            QVERIFY(qAbs(row.value(0, "Einx").toDouble() - 0.4) < 1e-12);
            QCOMPARE(row.value(0, "Ein").toDouble(), 550.0);
        } else {
            QVERIFY(row.value(0, "Einx").isNull());
            QVERIFY(row.value(0, "Ein").isNull());
        }
    }

    void judgeOnStoredFigures()
    {
        RunFixture f;
        f.addPoints(1, 8);
        // Only the current record's Max is changed to 95; the judgement works from these stored
        // figures and not from the points.
        f.dm->TStatMat->setValue(QStringLiteral("Max"), 95.0);
        const std::optional<Verdict> v = judgeCurrentMeasurement(*f.dm, planRow(f));
        QVERIFY(v);
        QCOMPARE(v->UrteilCode1, 2);
        // 95 lies above the Max window, so both UrteilCode1 and the overall UrteilCode become 2,
        // and the overall code is written back to the database.
        QCOMPARE(f.dm->a5.queryValue(QStringLiteral("SELECT UrteilCode FROM StatMat WHERE Lnr = 1")).toInt(), 2);
    }
};

QTEST_MAIN(TestMeasurementEvaluation)
#include "tst_measurementevaluation.moc"
