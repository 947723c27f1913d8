// The cursor segments of the single-curve analysis: which segments show for which cursors,
// their figures (extremes with ties, means), figures never read outside the curve, cursors
// kept inside the curve, and the figure text in a German locale.
#include "curvesegments.h"

#include <QTest>

#include <climits>

using curvesegments::Cursors;

namespace {

// The five texts of a segment (largest Y, its X, smallest Y, its X, mean Y); empty when the
// segment is not shown.
QStringList texts(const std::optional<curvesegments::Figures> &f)
{
    // An absent segment yields an empty list, which compares equal to the rows' empty `none`
    // column, so a hidden segment and a shown one differ by size alone.
    if (!f)
        return {};
    // This order fixes the column order of every expected list in the rows: largest Y, its X,
    // smallest Y, its X, mean Y.
    return {curvesegments::figureText(f->maxY), curvesegments::figureText(f->maxX),
            curvesegments::figureText(f->minY), curvesegments::figureText(f->minX),
            curvesegments::figureText(f->meanY)};
}

} // namespace

class TestCurveSegments : public QObject
{
    Q_OBJECT

private slots:
    // The expected texts use a decimal comma and no group separator, so every test of the class
    // runs with a German default locale, set once before the first test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Setting the C locale back after the last test keeps the German default from reaching
    // whatever else the process runs afterwards.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void segments_data()
    {
        QTest::addColumn<QList<double>>("y");
        QTest::addColumn<QList<double>>("x");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<QStringList>("leftTexts");
        QTest::addColumn<QStringList>("middleTexts");
        QTest::addColumn<QStringList>("rightTexts");

        // Traced from the rows: the left segment spans points 0..L, the middle L..R and the right
        // R..last, all inclusive. With L=0, R=3 the right segment is y 5, 2, 4: largest 5 at X
        // 1.5, smallest 2 at X 2, mean 11/3 = 3.6667. When R is the last point, the right column
        // spans L..last instead, e.g. L=2 gives y 3, 5, 2, 4 with mean 3.5.
        const QList<double> y{1, 5, 3, 5, 2, 4};
        const QList<double> x{0, 0.5, 1, 1.5, 2, 2.5};
        const QStringList none;
        QTest::newRow("L = 0, R = last: nothing") << y << x << 0 << 5 << none << none << none;
        QTest::newRow("L = 0, R inside: only the right segment")
            << y << x << 0 << 3 << none << none
            << QStringList{"5,0000", "1,5000", "2,0000", "2,0000", "3,6667"};
        QTest::newRow("R = last: right column shows L..last, no middle")
            << y << x << 2 << 5 << QStringList{"5,0000", "0,5000", "1,0000", "0,0000", "3,0000"} << none
            << QStringList{"5,0000", "1,5000", "2,0000", "2,0000", "3,5000"};
        // The middle segment 1..4 is y 5, 3, 5, 2. The two fives tie, and the X of the first one,
        // 0.5, is kept. The mean is 15/4 = 3.75.
        QTest::newRow("both inside: three segments, tie keeps the first maximum")
            << y << x << 1 << 4 << QStringList{"5,0000", "0,5000", "1,0000", "0,0000", "3,0000"}
            << QStringList{"5,0000", "0,5000", "2,0000", "2,0000", "3,7500"}
            << QStringList{"4,0000", "2,5000", "2,0000", "2,0000", "3,0000"};
        QTest::newRow("L = R: no middle")
            << y << x << 3 << 3 << QStringList{"5,0000", "0,5000", "1,0000", "0,0000", "3,5000"} << none
            << QStringList{"5,0000", "1,5000", "2,0000", "2,0000", "3,6667"};
        QTest::newRow("flat curve: both extremes at the segment's first point")
            << QList<double>{2, 2, 2} << QList<double>{7, 8, 9} << 1 << 1
            << QStringList{"2,0000", "7,0000", "2,0000", "7,0000", "2,0000"} << none
            << QStringList{"2,0000", "8,0000", "2,0000", "8,0000", "2,0000"};
        QTest::newRow("negative values: extremes have their X")
            << QList<double>{-1.5, -3.25, -0.5} << QList<double>{10, 20, 30} << 0 << 1 << none << none
            << QStringList{"-0,5000", "30,0000", "-3,2500", "20,0000", "-1,8750"};
        QTest::newRow("large value: no group separator")
            << QList<double>{12345.6789, 0.0011} << QList<double>{0, 1} << 0 << 0 << none << none
            << QStringList{"12345,6789", "0,0000", "0,0011", "1,0000", "6172,8400"};
        // L=9 and R=99 both end at the last point, 5. The left segment therefore covers all six
        // points (mean 20/6 = 3.3333), and the right one covers only y 4 at X 2.5.
        QTest::newRow("a step past the range end stops at the last point")
            << y << x << 9 << 99 << QStringList{"5,0000", "0,5000", "1,0000", "0,0000", "3,3333"} << none
            << QStringList{"4,0000", "2,5000", "4,0000", "2,5000", "4,0000"};
        QTest::newRow("left cursor below the first point") << y << x << -3 << 2 << none << none
                                                            << QStringList{"5,0000", "1,5000", "2,0000", "2,0000", "3,5000"};
        // L=4 lies past R=2 and is pulled back to 2, so this row gives the same segments as L=R=2:
        // left y 1, 5, 3 and right y 3, 5, 2, 4.
        QTest::newRow("crossed cursors meet at the right one")
            << y << x << 4 << 2 << QStringList{"5,0000", "0,5000", "1,0000", "0,0000", "3,0000"} << none
            << QStringList{"5,0000", "1,5000", "2,0000", "2,0000", "3,5000"};
        QTest::newRow("single point: nothing") << QList<double>{7} << QList<double>{1} << 0 << 0 << none << none
                                               << none;
        QTest::newRow("no points: nothing") << QList<double>{} << QList<double>{} << 2 << 5 << none << none << none;
    }

    void segments()
    {
        QFETCH(QList<double>, y);
        QFETCH(QList<double>, x);
        QFETCH(int, left);
        QFETCH(int, right);
        // The cursors go in unclamped. The rows show that split limits them the same way clamp
        // does.
        const curvesegments::Segments s = curvesegments::split(y, x, {left, right});
        QTEST(texts(s.left), "leftTexts");
        QTEST(texts(s.middle), "middleTexts");
        QTEST(texts(s.right), "rightTexts");
    }

    void clamps_data()
    {
        QTest::addColumn<Cursors>("cursors");
        QTest::addColumn<int>("last");
        QTest::addColumn<Cursors>("expected");
        QTest::newRow("inside stays") << Cursors{3, 7} << 10 << Cursors{3, 7};
        QTest::newRow("right past the last point") << Cursors{3, 110} << 10 << Cursors{3, 10};
        QTest::newRow("left below the first point") << Cursors{-5, 7} << 10 << Cursors{0, 7};
        QTest::newRow("left past the right cursor") << Cursors{9, 6} << 10 << Cursors{6, 6};
        QTest::newRow("both beyond a shorter curve") << Cursors{30, 40} << 10 << Cursors{10, 10};
        // The extreme int cursors must land on 0 and on the last point, with no step past either
        // end.
        QTest::newRow("largest steps") << Cursors{INT_MIN, INT_MAX} << 10 << Cursors{0, 10};
        // A last index of -1 stands for a curve without points, and both cursors then land on 0.
        QTest::newRow("curve without points") << Cursors{3, 7} << -1 << Cursors{0, 0};
    }

    void clamps()
    {
        QFETCH(Cursors, cursors);
        QFETCH(int, last);
        QTEST(curvesegments::clamp(cursors, last), "expected");
    }

    void cursorsStartOnTheEnds()
    {
        // A curve whose last index is 10000 starts with the cursors on its two ends. A last index
        // of -1, meaning no points, puts both cursors on 0.
        QCOMPARE(curvesegments::atEnds(10000), (Cursors{0, 10000}));
        QCOMPARE(curvesegments::atEnds(-1), (Cursors{0, 0}));
    }
};

QTEST_GUILESS_MAIN(TestCurveSegments)
#include "tst_curvesegments.moc"
