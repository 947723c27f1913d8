// The plan of the multi-curve overlay: which measurements get which series, colour and
// legend title, the limits of the chart's curve series, the range From..To, and the bound
// measurement filter that selects exactly the drawn measurements.
#include "graphlistfixture.h"
#include "overlaybuilder.h"
#include "overlaysource.h"

#include <QTest>

namespace {

// Rows numbered 1..n (Lnr 100 + index); `marks` gives each row's Reserve2.
std::vector<overlay::Row> rowsWith(const QStringList &marks)
{
    // Row i gets Lnr 100 + i, MessungNr i + 1 and marks[i] as its Reserve2. The rows thus number
    // 1..n in order, and From/To equal row index + 1.
    std::vector<overlay::Row> rows;
    for (int i = 0; i < marks.size(); ++i)
        rows.push_back({.lnr = 100 + i, .messungNr = i + 1, .reserve2 = marks[i]});
    return rows;
}

std::vector<overlay::Row> unmarked(int count)
{
    // Rows with null marks, none of which counts as marked.
    return rowsWith(QStringList(count, QString()));
}

// One curve as "row>series colour [title]", " w2" for a wide line, " r" for a return curve.
QStringList describe(const overlay::Layout &layout)
{
    // Renders each curve as row>series colour [title]. For example, "7>14 #008080 [  8] w2" is row
    // 7 on series 14 with title "  8" and line width 2.
    QStringList out;
    for (const overlay::Curve &c : layout.curves) {
        QString text = QStringLiteral("%1>%2 %3 [%4]").arg(c.row).arg(c.series).arg(c.colour.name(), c.title);
        if (c.lineWidth != 1)
            text += QStringLiteral(" w%1").arg(c.lineWidth);
        if (c.isReturn)
            text += QStringLiteral(" r");
        out.append(text);
    }
    return out;
}

} // namespace

class TestOverlayBuilder : public QObject
{
    Q_OBJECT

private slots:
    void layout_data()
    {
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<double>("num1");
        QTest::addColumn<int>("reihen");
        QTest::addColumn<QStringList>("curves");
        QTest::addColumn<bool>("legend");
        QTest::addColumn<int>("fromNr");
        QTest::addColumn<int>("toNr");

        // Thirteen unmarked rows, of which Num1 5 draws only the first five.
        const QStringList twelveAfter(13, QString());
        QTest::newRow("current is the last measurement")
            << QStringList{QString()} << 5.0 << 1 << QStringList{"0>7 #ff00ff [  1]"} << true << 1 << 1;
        QTest::newRow("Num1 limits to five of thirteen")
            << twelveAfter << 5.0 << 1
            << QStringList{"0>7 #ff00ff [  1]", "1>8 #00ffff [  2]", "2>9 #ff0000 [  3]", "3>10 #008000 [  4]",
                           "4>11 #0000ff [  5]"}
            << true << 1 << 5;
        // Row 1 is skipped, so its series 8 goes unused: row 2 stays on series 9 (7 + row index)
        // while taking the second colour of the sequence.
        QTest::newRow("marked row passed over, the next keeps its offset")
            << QStringList{QString(), "x", QString(), QString()} << 10.0 << 1
            << QStringList{"0>7 #ff00ff [  1]", "2>9 #00ffff [  3]", "3>10 #ff0000 [  4]"} << true << 1 << 4;
        // With the current row marked, From becomes the first drawn measurement, number 2, not the
        // one the overlay was opened on.
        QTest::newRow("marked current: From is the first drawn")
            << QStringList{"defekt", QString(), QString()} << 10.0 << 1
            << QStringList{"1>8 #ff00ff [  2]", "2>9 #00ffff [  3]"} << true << 2 << 3;
        QTest::newRow("blank marks are no marks")
            << QStringList{" ", "   ", QString()} << 10.0 << 1
            << QStringList{"0>7 #ff00ff [  1]", "1>8 #00ffff [  2]", "2>9 #ff0000 [  3]"} << true << 1 << 3;
        QTest::newRow("ten curves: legend, series 14 and 16 wide")
            << QStringList(10, QString()) << 10.0 << 1
            << QStringList{"0>7 #ff00ff [  1]", "1>8 #00ffff [  2]", "2>9 #ff0000 [  3]", "3>10 #008000 [  4]",
                           "4>11 #0000ff [  5]", "5>12 #000080 [  6]", "6>13 #800080 [  7]",
                           "7>14 #008080 [  8] w2", "8>15 #800000 [  9]", "9>16 #00ff00 [ 10] w2"}
            << true << 1 << 10;
        QTest::newRow("eleven curves: the whole palette, no legend")
            << QStringList(11, QString()) << 11.0 << 1
            << QStringList{"0>7 #ff00ff [  1]", "1>8 #00ffff [  2]", "2>9 #ff0000 [  3]", "3>10 #008000 [  4]",
                           "4>11 #0000ff [  5]", "5>12 #000080 [  6]", "6>13 #800080 [  7]", "7>14 #008080 [  8]",
                           "8>15 #800000 [  9]", "9>16 #00ff00 [ 10]", "10>17 #000000 [ 11]"}
            << false << 1 << 11;
        // From twelve curves on, the colour sequence gives way to navy for all, the titles are
        // empty and there is no legend.
        QTest::newRow("twelve curves: all navy, no titles, no legend")
            << QStringList(12, QString()) << 12.0 << 1
            << QStringList{"0>7 #000080 []", "1>8 #000080 []", "2>9 #000080 []", "3>10 #000080 []",
                           "4>11 #000080 []", "5>12 #000080 []", "6>13 #000080 []", "7>14 #000080 []",
                           "8>15 #000080 []", "9>16 #000080 []", "10>17 #000080 []", "11>18 #000080 []"}
            << false << 1 << 12;
        // Num1 3 with Reihen 2 draws rows 0, 2 and 3 forward on series 7, 9 and 10. The return
        // curves start after the highest forward series, 10, taking 11 to 13. To is 4, the last
        // drawn measurement.
        QTest::newRow("return curves follow the highest forward series, none shared")
            << QStringList{QString(), "x", QString(), QString()} << 3.0 << 2
            << QStringList{"0>7 #000080 []", "2>9 #000080 []", "3>10 #000080 []", "0>11 #ff0000 [] r",
                           "2>12 #ff0000 [] r", "3>13 #ff0000 [] r"}
            << false << 1 << 4;
        // Num1 0 still draws the current measurement.
        QTest::newRow("Num1 below 1 reads as 1")
            << QStringList(3, QString()) << 0.0 << 1 << QStringList{"0>7 #ff00ff [  1]"} << true << 1 << 1;
        // 2.9 draws 2, so a fraction never adds a curve.
        QTest::newRow("fractional Num1 counts whole curves")
            << QStringList(5, QString()) << 2.9 << 1 << QStringList{"0>7 #ff00ff [  1]", "1>8 #00ffff [  2]"}
            << true << 1 << 2;
    }

    void layout()
    {
        QFETCH(QStringList, marks);
        QFETCH(double, num1);
        QFETCH(int, reihen);
        const std::vector<overlay::Row> rows = rowsWith(marks);
        const overlay::Layout l = overlay::build(rows, {.num1 = num1, .reihen = reihen});
        QTEST(describe(l), "curves");
        QTEST(l.legendVisible, "legend");
        // From and To are optional and are set whenever at least one curve is drawn.
        QVERIFY(l.fromNr && l.toNr);
        QTEST(*l.fromNr, "fromNr");
        QTEST(*l.toNr, "toNr");
    }

    // The largest overlays: curves stay within 7..88, the frames' series are never used.
    void limits_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("num1");
        QTest::addColumn<int>("reihen");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("lastForward");
        QTest::addColumn<int>("firstReturn");
        QTest::addColumn<int>("lastReturn");
        // 41 rows at Num1 40 with returns: 40 forward curves on 7..46 and 40 returns on 47..86,
        // all below the limit.
        QTest::newRow("Num1 40 with return curves: all fit")
            << 41 << 40.0 << 2 << 40 << 46 << 47 << 86;
        // 120 rows at Num1 200 without returns stop at series 88, that is 88 − 7 + 1 = 82 curves.
        QTest::newRow("one curve each: stops at series 88") << 120 << 200.0 << 1 << 82 << 88 << -1 << -1;
        // With return curves, 41 forward curves (7..47) leave 48..88 for 41 returns, so the walk
        // stops there.
        QTest::newRow("return curves: stops before series 89") << 60 << 60.0 << 2 << 41 << 47 << 48 << 88;
    }

    void limits()
    {
        QFETCH(int, rows);
        QFETCH(double, num1);
        QFETCH(int, reihen);
        QFETCH(int, drawn);
        // Checks each series is used once and lies within FirstCurveSeries..LastCurveSeries,
        // noting the first and last return series in the order they were built.
        const overlay::Layout l = overlay::build(unmarked(rows), {.num1 = num1, .reihen = reihen});
        int forward = 0, lastForward = -1, firstReturn = -1, lastReturn = -1;
        QSet<int> used;
        for (const overlay::Curve &c : l.curves) {
            QVERIFY2(!used.contains(c.series), qPrintable(QString::number(c.series)));
            used.insert(c.series);
            QVERIFY(c.series >= overlay::FirstCurveSeries && c.series <= overlay::LastCurveSeries);
            if (c.isReturn) {
                firstReturn = firstReturn < 0 ? c.series : firstReturn;
                lastReturn = c.series;
            } else {
                ++forward;
                lastForward = c.series;
            }
        }
        QCOMPARE(forward, drawn);
        QTEST(lastForward, "lastForward");
        QTEST(firstReturn, "firstReturn");
        QTEST(lastReturn, "lastReturn");
        // The unmarked rows number 1..n without gaps, so To equals the count of forward curves.
        QCOMPARE(*l.toNr, drawn);
        // The frames' series start right after the curves' last, so no curve can reach them.
        QCOMPARE(overlay::FirstFrameSeries, overlay::LastCurveSeries + 1);
    }

    void nothingDrawnWhenAllMarked()
    {
        // All rows marked, like no rows at all, draws nothing and leaves From and To unset.
        const overlay::Layout l = overlay::build(rowsWith({"a", "b"}), {.num1 = 5, .reihen = 1});
        QVERIFY(l.curves.empty());
        QVERIFY(!l.fromNr && !l.toNr);
        QVERIFY(overlay::build({}, {.num1 = 5, .reihen = 1}).curves.empty());
    }

    // Only spaces count as blank: a tab makes a mark, as it does in the filter.
    void marks_data()
    {
        QTest::addColumn<QString>("reserve2");
        QTest::addColumn<bool>("marked");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("one blank") << QStringLiteral(" ") << false;
        QTest::newRow("blanks") << QStringLiteral("    ") << false;
        QTest::newRow("text") << QStringLiteral("x") << true;
        QTest::newRow("text after blanks") << QStringLiteral("  x") << true;
        QTest::newRow("tab, which the filter's trim keeps") << QStringLiteral("\t") << true;
    }

    void marks()
    {
        QFETCH(QString, reserve2);
        QTEST(overlay::isMarked(reserve2), "marked");
    }

    // On the measurement table: the filter keeps empty, NULL and blank marks inside the
    // range, drops real marks, and the walk over the same rows draws the same measurements.
    void filterSelectsExactlyTheDrawnMeasurements()
    {
        // Seven measurements whose Reserve2 runs null, empty, space, "x", "  y", tab and null,
        // numbered 1 to 7.
        GraphListFixture db(QStringLiteral("overlay.abs"));
        db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"));
        const QList<QVariant> marks{QVariant(), QString(), QStringLiteral(" "), QStringLiteral("x"),
                                    QStringLiteral("  y"), QStringLiteral("\t"), QVariant()};
        for (int i = 0; i < marks.size(); ++i)
            db.addMeasurement(1, i + 1, i + 1, 0.0, {{QStringLiteral("Reserve2"), marks[i]}});
        db.openAll();
        Table &m = *db.dm->TStatMat;

        const auto numbers = [&m] {
            QList<int> shown;
            for (const QVariantList &row : m.rows())
                shown.append(row[m.fieldIndex(QStringLiteral("MessungNr"))].toInt());
            return shown;
        };
        // Range 1..7 drops measurements 4, 5 and 6, which carry "x", "  y" and the tab.
        QVERIFY(m.setFilter(overlay::filter(1, 7)));
        QCOMPARE(numbers(), (QList<int>{1, 2, 3, 7}));
        QVERIFY(m.setFilter(overlay::filter(2, 5)));
        QCOMPARE(numbers(), (QList<int>{2, 3}));

        m.clearFilter();
        // Measurement Lnr 2 is made current. rowsFrom for sample 1 from Lnr 2 on yields the six
        // rows of measurements 2..7.
        QVERIFY(m.locate(QStringLiteral("Lnr"), 2));
        const std::vector<overlay::Row> rows = overlay::rowsFrom(db.dm->a5, 1, 2);
        QCOMPARE(int(rows.size()), 6);
        const overlay::Layout l = overlay::build(rows, {.num1 = 10, .reihen = 1});
        QList<int> drawn;
        for (const overlay::Curve &c : l.curves)
            drawn.append(rows[c.row].messungNr);
        // Filtering From..To of the layout keeps exactly the drawn measurements, 2, 3 and 7.
        QVERIFY(m.setFilter(overlay::filter(*l.fromNr, *l.toNr)));
        QCOMPARE(numbers(), drawn);
        QCOMPARE(drawn, (QList<int>{2, 3, 7}));
    }

    void filterValuesAreBound()
    {
        QVariantList params;
        // The SQL carries neither bound value as text. Both go into params in From, To order.
        const QString sql = overlay::filter(3, 17).sql(params);
        QVERIFY(!sql.contains(QLatin1String("3")) && !sql.contains(QLatin1String("17")));
        QCOMPARE(params, (QVariantList{3, 17}));
    }

    // The walk follows the measurement numbers from the current measurement on, whatever
    // order the rows were created in.
    void rowsFollowTheMeasurementNumbers()
    {
        GraphListFixture db(QStringLiteral("order.abs"));
        db.addPlan({});
        db.addSample(1, QStringLiteral("S-1"));
        db.addSample(2, QStringLiteral("S-2"));
        db.addMeasurement(1, 1, 3);
        db.addMeasurement(1, 2, 1);
        db.addMeasurement(2, 3, 2);
        db.addMeasurement(1, 4, 2);
        db.addMeasurement(1, 5, 4);
        db.openAll();
        // Sample 1 in number order from Lnr 4 (number 2) on: Lnr 4, 1, 5. Lnr 2 (number 1) lies
        // before it, and Lnr 3 belongs to sample 2, so starting from it gives no rows.
        const std::vector<overlay::Row> rows = overlay::rowsFrom(db.dm->a5, 1, 4);
        QList<qint64> lnrs;
        for (const overlay::Row &r : rows)
            lnrs.append(r.lnr);
        QCOMPARE(lnrs, (QList<qint64>{4, 1, 5}));
        QVERIFY(overlay::rowsFrom(db.dm->a5, 1, 3).empty());
    }

    void forwardColumnsFollowTheAxisSources()
    {
        using C = storedcurves::Column;
        // Formats the X/Y columns returned, or "none" when forwardColumns gives none.
        const auto pair = [](int x, int y) {
            const auto p = overlay::forwardColumns(x, y);
            return p ? QStringLiteral("%1/%2").arg(int(p->x)).arg(int(p->y)) : QStringLiteral("none");
        };
        // Source 0 maps X to Tiefe and Y to Haerte, 1 swaps them, and 2 gives Haerte2 for both. A
        // source outside 0..2 on either axis gives none.
        QCOMPARE(pair(0, 0), QStringLiteral("%1/%2").arg(int(C::Tiefe)).arg(int(C::Haerte)));
        QCOMPARE(pair(1, 1), QStringLiteral("%1/%2").arg(int(C::Haerte)).arg(int(C::Tiefe)));
        QCOMPARE(pair(2, 2), QStringLiteral("%1/%2").arg(int(C::Haerte2)).arg(int(C::Haerte2)));
        QCOMPARE(pair(3, 0), QStringLiteral("none"));
        QCOMPARE(pair(0, -1), QStringLiteral("none"));
    }
};

QTEST_GUILESS_MAIN(TestOverlayBuilder)
#include "tst_overlaybuilder.moc"
