// The measured-value buffer with the points table: copy round trips at the buffer's edges,
// with and without stored return columns, a copy clamped to the buffer, and the tolerance
// band.
#include "buffercommands.h"
#include "runfixture.h"
#include "tdm.h"
#include "valuebuffer.h"

#include <QTest>

#include <vector>

// Tests copying a measurement's stored points into the global ValueBuffer, and building the
// tolerance band from that buffer. Each test makes its own RunFixture, fills rows or the buffer,
// calls Button1KopierenClick or EinfugenGrenzKurven, and then checks the buffer slots, the dialog
// text and the TolWerte rows.
class TestValueBuffer : public QObject
{
    Q_OBJECT

private slots:
    // The buffer holds the measurement's points and nothing beyond them; return columns
    // left empty (plans of one curve) read as 0.
    void copyOfStoredPoints_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("withReturn");
        for (bool withReturn : {false, true}) {
            // 0 and 1 cover the empty and single-point edges; 10000 and 10001 sit at the capacity,
            // which the clamp test shows is 10001 points.
            for (int points : {0, 1, 10000, 10001})
                QTest::addRow("%d points%s", points, withReturn ? ", return curve" : "") << points << withReturn;
        }
    }

    void copyOfStoredPoints()
    {
        QFETCH(int, points);
        QFETCH(bool, withReturn);
        RunFixture f(withReturn ? 2 : 1);
        f.addPoints(1, points, withReturn);
        // Five stale points of 9 are loaded first, so the test shows the copy replacing or
        // clearing them even when nothing is copied.
        ValueBuffer.fill(std::vector<CurvePoint>(5, CurvePoint{9, 9, 9, 9, 9}));
        Button1KopierenClick(*f.dm);
        QCOMPARE(int(ValueBuffer.BufCount), points);
        // Checks the first, middle and last points: with 0 points all three indices are skipped,
        // and with 1 point all three are 0.
        for (int i : {0, points / 2, points - 1}) {
            if (i < 0 || i >= points)
                continue;
            const CurvePoint p = ValueBuffer.at(std::size_t(i));
            const int k = i + 1;
            QCOMPARE(p.laufendeNr, k);
            QCOMPARE(p.x, 0.001 * k);
            QCOMPARE(p.y, 10.05 * k);
            QCOMPARE(p.x2, withReturn ? -0.5 * k : 0.0);
            QCOMPARE(p.y2, withReturn ? 2.25 * k : 0.0);
        }
        // With 0 points, this shows the stale first value is gone.
        if (points < int(MaxCurvePoints))
            QCOMPARE(ValueBuffer.BufY1[std::size_t(points)], 0.0);  // cleared beyond the copy
    }

    void copyOfMoreRowsThanTheBufferIsClamped()
    {
        RunFixture f;
        f.addPoints(1, 10002);
        Button1KopierenClick(*f.dm);
        // Of 10002 rows, the first 10001 are kept: slot 10000 holds running number 10001, and the
        // last row is dropped.
        QCOMPARE(int(ValueBuffer.BufCount), 10001);
        QCOMPARE(ValueBuffer.BufLaufendeNr[10000], 10001);
    }

    void toleranceBand()
    {
        RunFixture f;
        ValueBuffer.fill(std::vector<CurvePoint>{{4, -0.00009, 12.34567, 0, 0}, {5, 1.23456789, -2.00009, 0, 0}});
        QVERIFY(EinfugenGrenzKurven(*f.dm));
        // The dialog reports how many band rows were stored.
        QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("2"));
        const QueryResult rows = f.dm->a5.query(
            QStringLiteral("SELECT ObenY, ObenX, UntenY, UntenX, LNr, TolCode FROM TolWerte ORDER BY LNr"));
        QVERIFY(rows.ok);
        QCOMPARE(int(rows.rows.size()), 2);
        // The expected band is y plus and minus 1, with x and y cut toward zero to four decimals:
        // 12.34567 gives 13.3456 and 11.3456, -2.00009 gives -1.0000 and -3.0000, and -0.00009
        // gives 0.
        const QList<double> first = {13.3456, 0.0, 11.3456, 0.0, 4, 1};
        const QList<double> second = {-1.0000, 1.2345, -3.0000, 1.2345, 5, 1};
        for (int c = 0; c < 6; ++c) {
            QVERIFY(qAbs(rows.rows[0][c].toDouble() - first[c]) < 1e-9);
            QVERIFY(qAbs(rows.rows[1][c].toDouble() - second[c]) < 1e-9);
        }
    }

    void toleranceBandFromEmptyBuffer()
    {
        RunFixture f;
        ValueBuffer.fill({});
        // An empty buffer stores nothing, returns false and reports 0.
        QVERIFY(!EinfugenGrenzKurven(*f.dm));
        QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("0"));
        QCOMPARE(f.dm->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM TolWerte")).toInt(), 0);
    }
};

QTEST_MAIN(TestValueBuffer)
#include "tst_valuebuffer.moc"
