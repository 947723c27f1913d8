// The point store's reads and deletes that no caller's test shows on their own: what they do
// with an empty measurement, with ties and missing values in point order, with rows of
// another measurement, and when the read fails.
#include "curvestore.h"
#include "editorfixture.h"

#include <QTest>

#include <algorithm>
#include <optional>

class TestCurveStore : public QObject
{
    Q_OBJECT

private slots:
    void countsOnlyItsMeasurement();
    void readsInPointOrderWithMissingValues_data();
    void readsInPointOrderWithMissingValues();
    void readsWholePointsInPointOrder_data();
    void readsWholePointsInPointOrder();
    void aFailedReadIsToldApart();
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
// Running numbers 1..3, stored last point first; the second lacks its return values.
const std::vector<TestPoint> RisingPoints{
    {.nr = 3, .tiefe = 30.0, .haerte = 300.0, .tiefe2 = 33.0, .haerte2 = 330.0},
    {.nr = 2, .tiefe = 20.0, .haerte = 200.0},
    {.nr = 1, .tiefe = 0.0, .haerte = 100.0, .tiefe2 = 11.0, .haerte2 = 110.0}};
const QString DropPointsIndex = QStringLiteral("DROP INDEX \"werte_IMainIDLnrStatMat\"");

// A measurement of `points` beside another of the same sample, after `change` (SQL; none
// when empty) ran on the database; none when the change failed.
std::optional<MeasurementKey> storedBeside(EditorFixture &fixture, const std::vector<TestPoint> &points,
                                           const QString &change)
{
    const qint64 sample = fixture.addSample();
    const qint64 lnr = fixture.addMeasurement(sample, points);
    fixture.addMeasurement(sample, EditorFixture::ramp(3));
    if (!change.isEmpty() && !fixture.db().execute(change))
        return std::nullopt;
    return MeasurementKey{double(sample), lnr};
}

} // namespace

void TestCurveStore::countsOnlyItsMeasurement()
{
    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    const qint64 empty = fixture.addMeasurement(sample, {});
    const qint64 three = fixture.addMeasurement(sample, EditorFixture::ramp(3), 2);
    fixture.addMeasurement(fixture.addSample(QStringLiteral("S-2")), EditorFixture::ramp(5));

    QCOMPARE(curvestore::countPoints(fixture.db(), {double(sample), empty}).value(), 0);
    QCOMPARE(curvestore::countPoints(fixture.db(), {double(sample), three}).value(), 3);
    // The measurement's key under another sample names no point.
    QCOMPARE(curvestore::countPoints(fixture.db(), {double(sample) + 1.0, three}).value(), 0);
}

void TestCurveStore::readsInPointOrderWithMissingValues_data()
{
    using C = curvestore::PointColumn;
    QTest::addColumn<std::vector<TestPoint>>("points");
    QTest::addColumn<std::vector<C>>("columns");
    QTest::addColumn<QString>("change");   // SQL run on the database before the read
    QTest::addColumn<QStringList>("seen");  // LaufendeNr Tiefe Haerte Tiefe2 Haerte2; "-" = missing

    const QStringList risingSeen{"1 0 100 11 110", "2 20 200 - -", "3 30 300 33 330"};
    const std::vector<C> every{C::LaufendeNr, C::Tiefe, C::Haerte, C::Tiefe2, C::Haerte2};
    // A stored zero is a value, a null is none.
    QTest::newRow("every column") << RisingPoints << every << QString() << risingSeen;
    // A column not asked for reads as missing, whatever the order and repeats of the asked.
    QTest::newRow("some columns, out of order and twice")
        << RisingPoints << std::vector<C>{C::Haerte2, C::Tiefe, C::Haerte2} << QString()
        << QStringList{"- 0 - - 110", "- 20 - - -", "- 30 - - 330"};
    // Without the index SQLite sorts after it has handed the rows over, in stored order.
    QTest::newRow("rows reached out of point order")
        << RisingPoints << every << DropPointsIndex << risingSeen;
    // Ties keep the order they were stored in.
    QTest::newRow("tied running numbers")
        << TiedPoints << every << QString()
        << QStringList{"1 0 100 11 110", "2 20 200 - -", "2 21 210 22 220", "3 30 300 33 330"};
    // SQL sorts a missing running number first and a fraction between the integers.
    QTest::newRow("running numbers missing or fractional")
        << RisingPoints << every
        << QStringLiteral("UPDATE \"werte\" SET \"LaufendeNr\" = CASE \"LaufendeNr\" WHEN 3 THEN NULL "
                          "WHEN 1 THEN 2.5 ELSE \"LaufendeNr\" END")
        << QStringList{"- 30 300 33 330", "2 20 200 - -", "2.5 0 100 11 110"};
}

void TestCurveStore::readsInPointOrderWithMissingValues()
{
    using C = curvestore::PointColumn;
    QFETCH(std::vector<TestPoint>, points);
    QFETCH(std::vector<C>, columns);
    QFETCH(QString, change);
    QFETCH(QStringList, seen);
    EditorFixture fixture;
    const std::optional<MeasurementKey> key = storedBeside(fixture, points, change);
    QVERIFY(key);

    const curvestore::PointRows read = curvestore::readRows(fixture.db(), *key, columns);
    QVERIFY(read.ok);
    QStringList rows;
    const auto text = [](std::optional<double> v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    for (const curvestore::PointRow &row : read.rows)
        rows << QStringList{text(row.value(C::LaufendeNr)), text(row.value(C::Tiefe)), text(row.value(C::Haerte)),
                            text(row.value(C::Tiefe2)), text(row.value(C::Haerte2))}
                    .join(u' ');
    QCOMPARE(rows, seen);
    // The row keys come in the same order: among tied numbers, the order they were stored in.
    const std::optional<std::vector<qint64>> keys = curvestore::rowKeys(fixture.db(), *key);
    QVERIFY(keys);
    QCOMPARE(keys->size(), std::size_t(seen.size()));
    const auto number = [&](std::size_t i) { return seen[qsizetype(i)].section(u' ', 0, 0); };
    for (std::size_t i = 1; i < keys->size(); ++i)
        if (number(i) != QStringLiteral("-") && number(i) == number(i - 1))
            QVERIFY((*keys)[i - 1] < (*keys)[i]);
}

void TestCurveStore::readsWholePointsInPointOrder_data()
{
    QTest::addColumn<std::vector<TestPoint>>("points");
    QTest::addColumn<QString>("change");  // SQL run on the database before the read
    QTest::addColumn<QStringList>("seen");  // LaufendeNr Tiefe Haerte Tiefe2 Haerte2; a null reads 0
    QTest::addColumn<bool>("numbered");

    const QStringList risingSeen{"1 0 100 11 110", "2 20 200 0 0", "3 30 300 33 330"};
    QTest::newRow("numbered") << RisingPoints << QString() << risingSeen << true;
    // Without the index SQLite sorts after it has handed the rows over, in stored order.
    QTest::newRow("rows reached out of point order") << RisingPoints << DropPointsIndex << risingSeen << true;
    const QStringList tiedSeen{"1 0 100 11 110", "2 20 200 0 0", "2 21 210 22 220", "3 30 300 33 330"};
    QTest::newRow("tied running numbers") << TiedPoints << QString() << tiedSeen << false;
    QTest::newRow("tied running numbers reached out of point order")
        << TiedPoints << DropPointsIndex << tiedSeen << false;
}

void TestCurveStore::readsWholePointsInPointOrder()
{
    QFETCH(std::vector<TestPoint>, points);
    QFETCH(QString, change);
    QFETCH(QStringList, seen);
    QFETCH(bool, numbered);
    EditorFixture fixture;
    const std::optional<MeasurementKey> key = storedBeside(fixture, points, change);
    QVERIFY(key);

    const curvestore::StoredCurve curve = curvestore::readCurve(fixture.db(), *key);
    QVERIFY(curve.ok);
    QStringList read;
    for (const CurvePoint &p : curve.points)
        read << QStringLiteral("%1 %2 %3 %4 %5").arg(p.laufendeNr).arg(p.x).arg(p.y).arg(p.x2).arg(p.y2);
    QCOMPARE(read, seen);
    QCOMPARE(curve.numbered, numbered);
}

void TestCurveStore::aFailedReadIsToldApart()
{
    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    const qint64 lnr = fixture.addMeasurement(sample, TiedPoints);
    fixture.db().close();

    const curvestore::PointRows read =
        curvestore::readRows(fixture.db(), {double(sample), lnr}, std::vector{curvestore::PointColumn::Tiefe});
    QVERIFY(!read.ok);   // not a measurement without points
    QVERIFY(read.rows.empty());
    QVERIFY(!fixture.db().lastError().isEmpty());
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
