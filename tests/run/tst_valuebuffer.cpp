// The measured-value buffer with the points table: copy and paste round trips at the
// buffer's edges, the dropped last point of a stopped run, return columns by number of
// curves, paste inside an open transaction, and the tolerance band.
#include "buffercommands.h"
#include "runfixture.h"
#include "tdm.h"
#include "transaction.h"
#include "valuebuffer.h"

#include <QTest>

#include <vector>

namespace {

// Fills the buffer with `count` points (capped by the buffer) numbered from 1.
void fillBuffer(int count)
{
    std::vector<CurvePoint> points;
    for (int k = 1; k <= count; ++k)
        points.push_back({k, 0.25 * k, 1.5 * k, -0.25 * k, 3.0 * k});
    ValueBuffer.fill(points);
}

} // namespace

class TestValueBuffer : public QObject
{
    Q_OBJECT

private slots:
    void pasteThenCopy_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("aborted");
        QTest::addColumn<int>("reihen");
        QTest::addColumn<int>("stored");
        for (int reihen : {1, 2}) {
            for (const auto &[points, aborted, stored] : {std::tuple{0, false, 0}, {0, true, 0}, {1, false, 1}, {1, true, 0},
                                                          {10001, false, 10001}, {10001, true, 10000},
                                                          {10002, false, 10001}, {10002, true, 10000}}) {
                QTest::addRow("%d points%s, %d curve(s)", points, aborted ? " aborted" : "", reihen)
                    << points << aborted << reihen << stored;
            }
        }
    }

    void pasteThenCopy()
    {
        QFETCH(int, points);
        QFETCH(bool, aborted);
        QFETCH(int, reihen);
        QFETCH(int, stored);
        RunFixture f(reihen);
        fillBuffer(points);
        QVERIFY(Button2EinfugenClick(*f.dm, aborted));
        QCOMPARE(int(ValueBuffer.BufCount), stored);  // never wraps below 0
        QCOMPARE(f.pointRows(1), stored);
        QCOMPARE(f.dm->Table2->rowCount(), stored);

        ValueBuffer.fill(std::vector<CurvePoint>(5, CurvePoint{9, 9, 9, 9, 9}));
        Button1KopierenClick(*f.dm);
        QCOMPARE(int(ValueBuffer.BufCount), stored);
        for (int i : {0, stored / 2, stored - 1}) {
            if (i < 0 || i >= stored)
                continue;
            const CurvePoint p = ValueBuffer.at(std::size_t(i));
            const int k = i + 1;
            QCOMPARE(p.laufendeNr, k);
            QCOMPARE(p.x, 0.25 * k);
            QCOMPARE(p.y, 1.5 * k);
            // The return curve is stored only for plans of two curves.
            QCOMPARE(p.x2, reihen > 1 ? -0.25 * k : 0.0);
            QCOMPARE(p.y2, reihen > 1 ? 3.0 * k : 0.0);
        }
        if (stored < int(MaxCurvePoints))
            QCOMPARE(ValueBuffer.BufY1[std::size_t(stored)], 0.0);  // cleared beyond the copy
    }

    void copyOfMoreRowsThanTheBufferIsClamped()
    {
        RunFixture f;
        f.addPoints(1, 10002);
        Button1KopierenClick(*f.dm);
        QCOMPARE(int(ValueBuffer.BufCount), 10001);
        QCOMPARE(ValueBuffer.BufLaufendeNr[10000], 10001);
    }

    void pasteNullsReturnColumnsForOneCurve()
    {
        RunFixture f(1);
        fillBuffer(3);
        QVERIFY(Button2EinfugenClick(*f.dm, false));
        QVERIFY(f.dm->a5.queryValue(QStringLiteral("SELECT Tiefe2 FROM werte LIMIT 1")).isNull());
        QVERIFY(f.dm->a5.queryValue(QStringLiteral("SELECT Haerte2 FROM werte LIMIT 1")).isNull());
    }

    // A paste while the caller holds a transaction joins it through a savepoint: the curve
    // is stored with the caller's commit and undone with the caller's rollback.
    void pasteInsideOpenTransaction_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("commit") << true;
        QTest::newRow("rollback") << false;
    }

    void pasteInsideOpenTransaction()
    {
        QFETCH(bool, commit);
        RunFixture f;
        fillBuffer(250);
        {
            Transaction t = f.dm->a5.transaction();
            QVERIFY(t.isActive());
            QVERIFY(Button2EinfugenClick(*f.dm, true));
            QCOMPARE(f.pointRows(1), 249);
            if (commit)
                QVERIFY(t.commit());
        }
        QCOMPARE(f.pointRows(1), commit ? 249 : 0);
        QVERIFY(!f.dm->a5.inTransaction());
    }

    void pasteFailureAddsNothing()
    {
        RunFixture f;
        fillBuffer(10);
        QVERIFY(f.dm->a5.execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON werte WHEN NEW.LaufendeNr = 7 "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        for (bool inTransaction : {false, true}) {
            std::optional<Transaction> t;
            if (inTransaction)
                t.emplace(f.dm->a5.transaction());
            QVERIFY(!Button2EinfugenClick(*f.dm, false));
            QCOMPARE(f.pointRows(1), 0);
            QVERIFY(f.dialogs.shown.last().text.contains(QStringLiteral("refused")));
            QCOMPARE(f.dm->a5.inTransaction(), inTransaction);
        }
    }

    void toleranceBand()
    {
        RunFixture f;
        ValueBuffer.fill(std::vector<CurvePoint>{{4, -0.00009, 12.34567, 0, 0}, {5, 1.23456789, -2.00009, 0, 0}});
        QVERIFY(EinfugenGrenzKurven(*f.dm));
        QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("2"));
        const QueryResult rows = f.dm->a5.query(
            QStringLiteral("SELECT ObenY, ObenX, UntenY, UntenX, LNr, TolCode FROM TolWerte ORDER BY LNr"));
        QVERIFY(rows.ok);
        QCOMPARE(int(rows.rows.size()), 2);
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
        QVERIFY(!EinfugenGrenzKurven(*f.dm));
        QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("0"));
        QCOMPARE(f.dm->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM TolWerte")).toInt(), 0);
    }
};

QTEST_MAIN(TestValueBuffer)
#include "tst_valuebuffer.moc"
