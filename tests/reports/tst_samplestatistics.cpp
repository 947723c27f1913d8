// The statistics pass over a sample on a small database: the limits written into the
// sample for each statistic number, measurements marked as left out (also where the mark
// is only blanks), the statistics record appended once and then reused, written also for
// few or equal values, the measurement table's filter honoured, and nothing written while
// the measurement table is closed.
#include "samplestatistics.h"
#include "statisticsfixture.h"
#include "table.h"

#include <QTest>

using O = PlanOptions::Option;

// Each test builds a StatisticsFixture from plan options and the measurements of sample 1. It then
// runs GetStat with a statistic number and checks the returned StatisticsPass against what was
// written into the sample and its StatAll record.
class TestSampleStatistics : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test, so the maker texts are in place for every pass.
    void initTestCase() { globals::SetMakerTexts(); }

    // Each row gives a statistic number, the limits expected in UtolA and OtolA, and the number
    // the pass reports it ran for; 0 and 12 both fall back to 1 and its limits 9.5 and 10.5.
    void limitsIntoTheSample_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<int>("ranFor");
        QTest::newRow("1 Max") << 1 << 9.5 << 10.5 << 1;
        QTest::newRow("3 Min") << 3 << 3.0 << 4.0 << 3;
        QTest::newRow("5 Aus") << 5 << 7.0 << 8.0 << 5;
        QTest::newRow("6 Einx") << 6 << 11.0 << 12.0 << 6;
        QTest::newRow("8 MaxP: start and stop travel") << 8 << 0.5 << 7.5 << 8;
        QTest::newRow("9 Max2: no limits") << 9 << 0.0 << 0.0 << 9;
        QTest::newRow("0 runs as 1") << 0 << 9.5 << 10.5 << 1;
        QTest::newRow("12 runs as 1") << 12 << 9.5 << 10.5 << 1;
    }
    void limitsIntoTheSample()
    {
        QFETCH(int, number);
        QFETCH(double, lower);
        QFETCH(double, upper);
        // OtolA is set to 99 and posted before the pass, so every row, number 9 too, must
        // overwrite it with the expected upper limit.
        StatisticsFixture db({}, maxima({9.8, 10.0, 10.4}));
        db.dm->Table1->setValue(QStringLiteral("OtolA"), 99.0); // a stale limit is replaced
        QVERIFY(db.dm->Table1->post());
        const StatisticsPass pass = SampleStatistics(*db.dm).GetStat(number);
        QVERIFY(pass.ran);
        QVERIFY2(pass.error.isEmpty(), qPrintable(pass.error));
        QTEST(pass.number, "ranFor");
        QCOMPARE(db.sample(1, QStringLiteral("UtolA")), QVariant(lower));
        QCOMPARE(db.sample(1, QStringLiteral("OtolA")), QVariant(upper));
        QCOMPARE(pass.lower, lower);
        QCOMPARE(pass.upper, upper);
        QVERIFY(db.sample(2, QStringLiteral("OtolA")).isNull()); // only the current sample
    }

    // Numbers 3, 8 and 10 read the Min, MaxP and Mid2 values of each measurement, in measurement
    // order.
    void valuesOfTheNumbersField()
    {
        StatisticsFixture db({}, {{.max = 10.0, .more = {{"Min", 3.2}, {"MaxP", 4.0}, {"Mid2", 7.0}}},
                                  {.max = 10.2, .more = {{"Min", 3.4}, {"MaxP", 5.0}, {"Mid2", 8.0}}},
                                  {.max = 10.4, .more = {{"Min", 3.9}, {"MaxP", 6.0}}}});
        SampleStatistics statistics(*db.dm);
        QCOMPARE(statistics.GetStat(3).values, (std::vector<double>{3.2, 3.4, 3.9}));
        QCOMPARE(statistics.GetStat(8).values, (std::vector<double>{4.0, 5.0, 6.0}));
        // A value never measured counts as 0, as the record shows it.
        QCOMPARE(statistics.GetStat(10).values, (std::vector<double>{7.0, 8.0, 0.0}));
    }

    // A mark counts when it is not blank after trimming, whatever its text, so "1" leaves a
    // measurement out too; with all four marked the pass has no values.
    void markedMeasurementsAreLeftOut_data()
    {
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<int>("counted");
        QTest::newRow("no marks") << QStringList{{}, {}, {}, {}} << 4;
        QTest::newRow("one marked") << QStringList{{}, "x", {}, {}} << 3;
        QTest::newRow("blanks are no mark") << QStringList{"  ", " ", "", {}} << 4;
        QTest::newRow("a mark after blanks") << QStringList{"  x", {}, {}, {}} << 3;
        QTest::newRow("all but two marked: two values") << QStringList{"x", "1", {}, {}} << 2;
        QTest::newRow("all marked") << QStringList{"x", "x", "x", "x"} << 0;
    }
    // The kept count must agree in three places: the pass's values, the sum of the histogram class
    // counts and the Anzahl written to StatAll.
    void markedMeasurementsAreLeftOut()
    {
        QFETCH(QStringList, marks);
        QFETCH(int, counted);
        QList<Measurement> measurements;
        const QList<double> values{9.6, 10.0, 10.2, 10.4};
        for (int i = 0; i < marks.size(); ++i)
            measurements.append(Measurement{.max = values[i], .mark = marks[i]});
        StatisticsFixture db({}, measurements);
        const StatisticsPass pass = SampleStatistics(*db.dm).GetStat(1);
        QCOMPARE(int(pass.values.size()), counted);
        int classes = 0;
        for (const HistogramClass &c : pass.histogram.classes)
            classes += c.count;
        QCOMPARE(classes, counted);
        QCOMPARE(db.statAll(1, QStringLiteral("Anzahl")).toInt(), counted);
        // indexOf finds the right mark because the four values are distinct; every value kept must
        // belong to an unmarked measurement.
        for (std::size_t i = 0; i < pass.values.size(); ++i)
            QVERIFY(marks[values.indexOf(pass.values[i])].trimmed().isEmpty());
    }

    // A StatAll row of sample 2 is inserted first, so the test can see that the pass neither
    // reuses nor changes another sample's record.
    void statisticsRecordAppendedOnceThenReused()
    {
        StatisticsFixture db({}, {Measurement{.max = 9.6, .more = {{"Max2", 1.0}}},
                                  Measurement{.max = 10.0, .more = {{"Max2", 2.0}}},
                                  Measurement{.max = 10.6, .more = {{"Max2", 3.0}}}});
        db.insert(QStringLiteral("StatAll"), {{"MainID", 2}, {"Anzahl", 42}}); // another sample's record
        SampleStatistics statistics(*db.dm);
        QCOMPARE(db.statAllRows(1), 0);
        statistics.GetStat(1);
        QCOMPARE(db.statAllRows(1), 1);
        QCOMPARE(db.statAll(1, QStringLiteral("Anzahl")).toInt(), 3);
        // Number 1 has limits 9.5 to 10.5: 9.6 and 10.0 lie inside and 10.6 outside, so two of
        // three are good, 200/3 percent.
        QCOMPARE(db.statAll(1, QStringLiteral("Gut")).toDouble(), 200.0 / 3);
        statistics.GetStat(9); // no limits: every value good
        // Still one row: the second pass updates the record that the first appended.
        QCOMPARE(db.statAllRows(1), 1);
        QCOMPARE(db.statAll(1, QStringLiteral("Gut")).toDouble(), 100.0);
        QCOMPARE(db.statAll(2, QStringLiteral("Anzahl")).toInt(), 42);
        // The data module's view of the record shows what was written.
        QCOMPARE(db.dm->TStatAll->asDouble(QStringLiteral("Gut")), 100.0);
    }

    // The expected figures come from capabilityFigures over the same five values and number 1's
    // limits 9.5 and 10.5; each of the twelve StatAll fields must hold its figure.
    void everyFigureIsWritten()
    {
        StatisticsFixture db({}, maxima({9.8, 10.0, 10.2, 10.6, 9.4}));
        const StatisticsPass pass = SampleStatistics(*db.dm).GetStat(1);
        const CapabilityFigures expected = capabilityFigures(std::vector<double>{9.8, 10.0, 10.2, 10.6, 9.4}, 9.5, 10.5);
        QCOMPARE(pass.figures, expected);
        const std::array<std::pair<const char *, double>, 12> fields{{{"Anzahl", expected.Anzahl},
                                                                      {"Min", expected.Min},
                                                                      {"Max", expected.Max},
                                                                      {"Range", expected.Range},
                                                                      {"Mittelwert", expected.Mittelwert},
                                                                      {"StAbweichung", expected.StAbweichung},
                                                                      {"Varianz", expected.Varianz},
                                                                      {"VarKoef", expected.VarKoef},
                                                                      {"CPK", expected.CPK},
                                                                      {"CM", expected.CM},
                                                                      {"Gut", expected.Gut},
                                                                      {"Schlecht", expected.Schlecht}}};
        for (const auto &[field, value] : fields)
            QCOMPARE(db.statAll(1, QString::fromLatin1(field)).toDouble(), value);
        QVERIFY(db.statAll(1, QStringLiteral("MaxP")).isNull()); // no other field is touched
    }

    // The record is written on every pass, so no earlier sample's figures stay behind.
    void fewOrEqualValuesAreWrittenToo_data()
    {
        // Two values give a count of 2, but one value or three equal ones give a count of 0, and
        // the mean and CPK checked below are 0 as well.
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("anzahl");
        QTest::newRow("two measurements") << QList<double>{9.0, 11.0} << 2;
        QTest::newRow("one measurement") << QList<double>{10.0} << 0;
        QTest::newRow("three equal values") << QList<double>{10.1, 10.1, 10.1} << 0;
    }
    void fewOrEqualValuesAreWrittenToo()
    {
        QFETCH(QList<double>, values);
        StatisticsFixture db({}, maxima(values));
        // A stale record with count 7, mean 5.5 and CPK 1.3 is already there; the pass must
        // overwrite it rather than add a second row.
        db.insert(QStringLiteral("StatAll"), {{"MainID", 1}, {"Anzahl", 7}, {"Mittelwert", 5.5}, {"CPK", 1.3}});
        const StatisticsPass pass = SampleStatistics(*db.dm).GetStat(1);
        QVERIFY(pass.error.isEmpty());
        QCOMPARE(db.statAllRows(1), 1);
        QTEST(db.statAll(1, QStringLiteral("Anzahl")).toInt(), "anzahl");
        QCOMPARE(db.statAll(1, QStringLiteral("Mittelwert")).toDouble(), 0.0);
        QCOMPARE(db.statAll(1, QStringLiteral("CPK")).toDouble(), 0.0);
    }

    // The multi-curve window narrows the measurement table; the statistics follow it.
    void theMeasurementTablesFilterCounts()
    {
        // The filter keeps MessungNr 2 and 3, the values 10.0 and 10.2, out of four; last() puts
        // the cursor on the second of them, row 1 counted from 0.
        StatisticsFixture db({}, maxima({9.0, 10.0, 10.2, 11.0}));
        Table &m = *db.dm->TStatMat;
        QVERIFY(m.setFilter(Predicate().atLeast(QStringLiteral("MessungNr"), 2).atMost(QStringLiteral("MessungNr"), 3)));
        m.last();
        const StatisticsPass pass = SampleStatistics(*db.dm).GetStat(1);
        QCOMPARE(pass.values, (std::vector<double>{10.0, 10.2}));
        QCOMPARE(m.rowNumber(), 1); // the cursor stays
        QCOMPARE(m.filter(), Predicate().atLeast(QStringLiteral("MessungNr"), 2).atMost(QStringLiteral("MessungNr"), 3));
    }

    // Reserve2 of the last measurement is set but not posted, yet 10.2 is left out, so the pass
    // reads the pending edit.
    void pendingValueOfTheCurrentMeasurementCounts()
    {
        StatisticsFixture db({}, maxima({9.0, 10.0, 10.2}));
        db.dm->TStatMat->last();
        db.dm->TStatMat->setValue(QStringLiteral("Reserve2"), QStringLiteral("x"));
        QCOMPARE(SampleStatistics(*db.dm).GetStat(1).values, (std::vector<double>{9.0, 10.0}));
    }

    // Limits the sample holds already are not written again, but what the tester typed into
    // the sample is posted all the same.
    void aPendingSampleEditIsPostedWithUnchangedLimits()
    {
        // The first pass writes the limits, so the second finds them unchanged; the Bemerk edit
        // made in between must still reach the database and leave Table1 in Browse.
        StatisticsFixture db({}, maxima({9.0, 10.0, 10.2}));
        SampleStatistics statistics(*db.dm);
        statistics.GetStat(1);
        db.dm->TStatMat->last();
        db.dm->Table1->setValue(QStringLiteral("Bemerk"), QStringLiteral("typed"));
        statistics.GetStat(1);
        QCOMPARE(db.sample(1, QStringLiteral("Bemerk")).toString(), QStringLiteral("typed"));
        QCOMPARE(db.dm->Table1->state(), Table::State::Browse);
        // The measurement cursor stays on the last of three rows, row 2 counted from 0, where the
        // test put it.
        QCOMPARE(db.dm->TStatMat->rowNumber(), 2);
    }

    // With the measurement table closed, the pass reports ran as false but keeps the number asked
    // for, and it writes neither a StatAll row nor a limit.
    void closedMeasurementTableWritesNothing()
    {
        StatisticsFixture db({}, maxima({9.0, 10.0, 10.2}));
        db.dm->TStatMat->close();
        const StatisticsPass pass = SampleStatistics(*db.dm).GetStat(3);
        QVERIFY(!pass.ran);
        QCOMPARE(pass.number, 3);
        QCOMPARE(db.statAllRows(1), 0);
        QVERIFY(db.sample(1, QStringLiteral("OtolA")).isNull());
    }

    void aSampleWithoutItsPlanHasNoLimits()
    {
        StatisticsFixture db({}, maxima({9.0, 10.0, 10.2}));
        // With MessArtCode set to 77 the sample has no plan, so both limits read 0 and Gut is 100.
        db.dm->Table1->setValue(QStringLiteral("MessArtCode"), 77);
        QVERIFY(db.dm->Table1->post());
        const StatisticsPass pass = SampleStatistics(*db.dm).GetStat(1);
        QCOMPARE(db.sample(1, QStringLiteral("OtolA")).toDouble(), 0.0);
        QCOMPARE(db.sample(1, QStringLiteral("UtolA")).toDouble(), 0.0);
        QCOMPARE(pass.figures.Gut, 100.0);
    }

    // Show3s set to 0 in the plan options turns show3s off. Number 3 takes its value caption from
    // the measurement table's Min label and its lower-limit caption from the plan table's UTolA
    // label.
    void planOptionAndCaptions()
    {
        StatisticsFixture db({{O::Show3s, 0}}, maxima({9.0, 10.0, 10.2}));
        db.dm->TStatMat->setLabel(QStringLiteral("Min"), QStringLiteral("Fmin"));
        SampleStatistics statistics(*db.dm);
        StatisticsPass pass = statistics.GetStat(3);
        QVERIFY(!pass.show3s);
        QCOMPARE(pass.valueLabel, QStringLiteral("Fmin"));
        QCOMPARE(pass.lowerLabel, db.dm->TabMessArt->label(QStringLiteral("UTolA")));
        QVERIFY(statistics.GetStat(9).valueLabel.isEmpty()); // 9 and 10 leave the caption alone
    }

    // A failing write is told (the database's sentence), and the pass stops there.
    void aFailedWriteIsReported()
    {
        // The trigger makes every insert into StatAll fail with the message no, so appending the
        // record fails, the pass carries an error and no row exists for sample 1.
        StatisticsFixture db({}, maxima({9.0, 10.0, 10.2}));
        db.execute({QStringLiteral(R"(CREATE TRIGGER refuse BEFORE INSERT ON "StatAll" BEGIN SELECT RAISE(ABORT, 'no'); END)")});
        const StatisticsPass pass = SampleStatistics(*db.dm).GetStat(1);
        QVERIFY(!pass.error.isEmpty());
        QCOMPARE(db.statAllRows(1), 0);
    }
};

// QTEST_MAIN supplies main and runs the slots in declaration order, initTestCase first.
QTEST_MAIN(TestSampleStatistics)
#include "tst_samplestatistics.moc"
