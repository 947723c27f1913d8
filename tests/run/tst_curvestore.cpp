// The point store's reads and deletes that no caller's test shows on their own: what they do
// with an empty measurement, with ties and missing values in point order, and with rows of
// another measurement.
#include "curvestore.h"
#include "editorfixture.h"

#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(std::vector<TestPoint>)
Q_DECLARE_METATYPE(std::vector<curvestore::PointColumn>)

class TestCurveStore : public QObject
{
    Q_OBJECT

private slots:
    void countsOnlyItsMeasurement();
    void visitsInPointOrderWithMissingValues_data();
    void visitsInPointOrderWithMissingValues();
    void curveEnds_data();
    void curveEnds();
    void deleteRowsLeavesOtherMeasurements();
};

namespace {

// Two points share number 2; the first of them lacks its return values.
const std::vector<TestPoint> TiedPoints{{.nr = 3, .tiefe = 30.0, .haerte = 300.0, .tiefe2 = 33.0, .haerte2 = 330.0},
                                        {.nr = 2, .tiefe = 20.0, .haerte = 200.0},
                                        {.nr = 2, .tiefe = 21.0, .haerte = 210.0, .tiefe2 = 22.0, .haerte2 = 220.0},
                                        {.nr = 1, .tiefe = 0.0, .haerte = 100.0, .tiefe2 = 11.0, .haerte2 = 110.0}};

} // namespace

void TestCurveStore::countsOnlyItsMeasurement()
{
    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    const qint64 empty = fixture.addMeasurement(sample, {});
    const qint64 three = fixture.addMeasurement(sample, EditorFixture::ramp(3), 2);
    fixture.addMeasurement(fixture.addSample(QStringLiteral("S-2")), EditorFixture::ramp(5));

    QCOMPARE(curvestore::countPoints(fixture.db(), {double(sample), empty}), 0);
    QCOMPARE(curvestore::countPoints(fixture.db(), {double(sample), three}), 3);
    // The measurement's key under another sample names no point.
    QCOMPARE(curvestore::countPoints(fixture.db(), {double(sample) + 1.0, three}), 0);
}

void TestCurveStore::visitsInPointOrderWithMissingValues_data()
{
    using C = curvestore::PointColumn;
    QTest::addColumn<std::vector<C>>("columns");
    QTest::addColumn<QStringList>("seen");   // LaufendeNr Tiefe Haerte Tiefe2 Haerte2; "-" = missing

    // A stored zero is a value, a null is none; ties keep the order they were stored in.
    QTest::newRow("every column") << std::vector<C>{C::LaufendeNr, C::Tiefe, C::Haerte, C::Tiefe2, C::Haerte2}
                                  << QStringList{"1 0 100 11 110", "2 20 200 - -", "2 21 210 22 220", "3 30 300 33 330"};
    // A column not asked for reads as missing, whatever the order and repeats of the asked.
    QTest::newRow("some columns, out of order and twice")
        << std::vector<C>{C::Haerte2, C::Tiefe, C::Haerte2}
        << QStringList{"- 0 - - 110", "- 20 - - -", "- 21 - - 220", "- 30 - - 330"};
}

void TestCurveStore::visitsInPointOrderWithMissingValues()
{
    using C = curvestore::PointColumn;
    QFETCH(std::vector<C>, columns);
    QFETCH(QStringList, seen);
    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    const qint64 lnr = fixture.addMeasurement(sample, TiedPoints);

    QStringList visited;
    const auto text = [](std::optional<double> v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    QVERIFY(curvestore::visitPoints(fixture.db(), {double(sample), lnr}, columns, [&](const curvestore::PointRow &row) {
        visited << QStringList{text(row.value(C::LaufendeNr)), text(row.value(C::Tiefe)), text(row.value(C::Haerte)),
                               text(row.value(C::Tiefe2)), text(row.value(C::Haerte2))}
                       .join(u' ');
    }));
    QCOMPARE(visited, seen);
    const std::optional<std::vector<qint64>> keys = curvestore::rowKeys(fixture.db(), {double(sample), lnr});
    QVERIFY(keys);
    QCOMPARE(keys->size(), std::size_t(4));
    QVERIFY(std::is_sorted(keys->begin() + 1, keys->begin() + 3));
}

void TestCurveStore::curveEnds_data()
{
    QTest::addColumn<std::vector<TestPoint>>("points");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("ends");   // first X, first X2, last X; "-" = missing

    QTest::newRow("no point") << std::vector<TestPoint>{} << false << QString();
    QTest::newRow("first and last by number, a zero is a value") << TiedPoints << true << QStringLiteral("0 11 30");
    QTest::newRow("missing return value")
        << std::vector<TestPoint>{{.nr = 1, .tiefe = 5.0, .haerte = 1.0}, {.nr = 2, .tiefe = 7.0, .haerte = 2.0}} << true
        << QStringLiteral("5 - 7");
}

void TestCurveStore::curveEnds()
{
    QFETCH(std::vector<TestPoint>, points);
    QFETCH(bool, found);
    QFETCH(QString, ends);
    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    const qint64 lnr = fixture.addMeasurement(sample, points);

    const std::optional<curvestore::CurveEnds> read = curvestore::curveEnds(fixture.db(), {double(sample), lnr});
    QCOMPARE(read.has_value(), found);
    if (!read)
        return;
    const auto text = [](std::optional<double> v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    QCOMPARE(QStringList({text(read->firstX), text(read->firstX2), text(read->lastX)}).join(u' '), ends);
}

void TestCurveStore::deleteRowsLeavesOtherMeasurements()
{
    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    const MeasurementKey own{double(sample), fixture.addMeasurement(sample, EditorFixture::ramp(3))};
    const MeasurementKey other{double(sample), fixture.addMeasurement(sample, EditorFixture::ramp(2), 2)};
    const std::vector<qint64> ownRows = *curvestore::rowKeys(fixture.db(), own);
    const std::vector<qint64> otherRows = *curvestore::rowKeys(fixture.db(), other);

    const std::vector<qint64> asked{ownRows[0], otherRows[0], ownRows[2]};
    QVERIFY(curvestore::deleteRows(fixture.db(), own, asked));
    QCOMPARE(fixture.numbers(own.lnr), (std::vector<int>{2}));
    QCOMPARE(fixture.numbers(other.lnr), (std::vector<int>{1, 2}));
}

QTEST_GUILESS_MAIN(TestCurveStore)
#include "tst_curvestore.moc"
