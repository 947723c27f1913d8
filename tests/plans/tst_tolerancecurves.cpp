// Tolerance curves: deleting a range, one point or all, shifting one curve, numbering,
// the curve from the current measurement (also answered "no" and failing half-way), the
// axis maxima of the graph, the new-curve name test and deleting a curve with its points.
// Every failing change, injected by a trigger, leaves every point as it was. Taking the
// measurement with the point editor and the graph showing draws the graph once.
#include "bididbnavigator.h"
#include "fullreads.h"
#include "idleloop.h"
#include "plotting.h"
#include "tablegrid.h"
#include "tolerancefixture.h"
#include "updownedit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

// init builds a new ToleranceFixture before each test and cleanup drops it. Each test therefore
// starts from the fixture's curve A with five points and an empty curve B, and none of the
// triggers added here survive.
class TestToleranceCurves : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rangeDelete_data();
    void rangeDelete();
    void deleteOnePoint_data();
    void deleteOnePoint();
    void deleteAllAsksFirst_data();
    void deleteAllAsksFirst();
    void shiftsOneCurve_data();
    void shiftsOneCurve();
    void failureKeepsEveryPoint_data();
    void failureKeepsEveryPoint();
    void curveFromMeasurement_data();
    void curveFromMeasurement();
    void curveFromMeasurementDrawnOnce();
    void axisMaxima_data();
    void axisMaxima();
    void newCurveName_data();
    void newCurveName();
    void escClosesTheNewCurveDialog();
    void deletingACurveTakesItsPoints_data();
    void deletingACurveTakesItsPoints();

private:
    // f() dereferences the pointer without a check, so it may only be called between init and
    // cleanup.
    ToleranceFixture &f() { return *m_fixture; }
    std::unique_ptr<ToleranceFixture> m_fixture;
};

void TestToleranceCurves::init()
{
    // With the C locale, bounds, offsets and axis maxima are parsed with a point as the decimal
    // separator.
    QLocale::setDefault(QLocale::c());
    m_fixture = std::make_unique<ToleranceFixture>();
}

void TestToleranceCurves::cleanup()
{
    m_fixture.reset();
}

void TestToleranceCurves::rangeDelete_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("warnings");
    QTest::addColumn<QList<int>>("left");     // ObenX of the points left, in order
    QTest::addColumn<QList<int>>("numbers");  // their LNr
    const QList<int> all{1, 2, 3, 4, 5};
    // The expected numbers when nothing changes, after the test has moved LNr 5 to 9.
    const QList<int> untouched{1, 2, 3, 4, 9};
    // Removing 2 to 4 inclusive from points 1 to 5 leaves ObenX 1 and 5, numbered 1 and 2.
    QTest::newRow("range inside, yes") << "2" << "4" << true << 1 << 0 << QList<int>{1, 5} << QList<int>{1, 2};
    // Answering no keeps every point, but the points are still numbered again, so the gap left by
    // 9 closes back to 5.
    QTest::newRow("range inside, no: numbered again") << "2" << "4" << false << 1 << 0 << all << all;
    // Bounds 1 to 9 reach the point renumbered to 9, so the whole curve goes.
    QTest::newRow("whole curve") << "1" << "9" << true << 1 << 0 << QList<int>{} << QList<int>{};
    QTest::newRow("from = to asks and changes nothing") << "3" << "3" << true << 0 << 0 << all << untouched;
    QTest::newRow("from > to asks and changes nothing") << "4" << "2" << true << 0 << 0 << all << untouched;
    // An unreadable bound or one outside the allowed range gives one warning, asks nothing and
    // leaves the gap in place.
    QTest::newRow("bad bound is told") << "zwei" << "4" << true << 0 << 1 << all << untouched;
    QTest::newRow("bound out of range is told") << "1" << "99999" << true << 0 << 1 << all << untouched;
}

void TestToleranceCurves::rangeDelete()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, answer);
    QFETCH(int, questions);
    QFETCH(int, warnings);
    QFETCH(QList<int>, left);
    QFETCH(QList<int>, numbers);
    // A gap in the numbers shows when the points are numbered again.
    f().execute({"UPDATE TolWerte SET LNr = 9 WHERE LNr = 5"});
    f().points->RangeFrom->edit()->setText(from);
    f().points->RangeTo->edit()->setText(to);
    // The answer is queued before the click, so it is ready for the question the click may ask.
    f().dialogs.answers.enqueue(answer);
    f().points->Panel4->click();
    QCOMPARE(f().dialogs.questions.size(), questions);
    QCOMPARE(f().dialogs.shown.size(), warnings);
    QCOMPARE(f().xs(ToleranceFixture::CurveA), left);
    QCOMPARE(f().numbers(ToleranceFixture::CurveA), numbers);
    // The view holds the same number of rows as the curve has stored.
    QCOMPARE(f().dm->TabTolWerte->rowCount(), left.size());
}

void TestToleranceCurves::deleteOnePoint_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QList<int>>("left");
    // Deleting row 2, the third of five points, leaves ObenX 1, 2, 4 and 5, numbered again from 1
    // to 4.
    QTest::newRow("third of five: the rest numbered 1..4") << 5 << QList<int>{1, 2, 4, 5};
    QTest::newRow("the only point: no blank point left") << 1 << QList<int>{};
}

void TestToleranceCurves::deleteOnePoint()
{
    QFETCH(int, points);
    QFETCH(QList<int>, left);
    // Curve A is cut down to the first `points` points. refresh lets the table see a deletion made
    // outside it.
    f().execute({QStringLiteral("DELETE FROM TolWerte WHERE LNr > %1").arg(points)});
    f().dm->TabTolWerte->refresh();
    // Row index 2 is the third point; with a single point left, row 0 is the only one there is.
    f().dm->TabTolWerte->moveToRow(points == 1 ? 0 : 2);
    f().points->OneDele->click();
    QCOMPARE(f().xs(ToleranceFixture::CurveA), left);
    QCOMPARE(f().numbers(ToleranceFixture::CurveA).size(), left.size());
    for (int n = 0; n < left.size(); ++n)
        QCOMPARE(f().numbers(ToleranceFixture::CurveA).at(n), n + 1);
    QCOMPARE(f().dm->TabTolWerte->rowCount(), left.size());
    // Browse state means no blank row is waiting to be posted after the deletion.
    QCOMPARE(f().dm->TabTolWerte->state(), Table::State::Browse);
}

void TestToleranceCurves::deleteAllAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("yes") << true << 0;
    QTest::newRow("no") << false << 5;
}

void TestToleranceCurves::deleteAllAsksFirst()
{
    QFETCH(bool, answer);
    QFETCH(int, left);
    f().dialogs.answers.enqueue(answer);
    f().points->AllDele->click();
    // The click asks exactly one question, and it is the delete-points question.
    QCOMPARE(f().dialogs.questions, QList<QString>{numberedUiText(TextSlot::DeletePointsQuestion)});
    QCOMPARE(f().stored(ToleranceFixture::CurveA).size(), left);
    // Curve B is another curve.
    f().goToCurve(ToleranceFixture::CurveB);
    f().dialogs.questions.clear();
    // Curve B has no points, so deleting all its points must not ask anything.
    f().points->AllDele->click();
    QVERIFY(f().dialogs.questions.isEmpty());
}

void TestToleranceCurves::shiftsOneCurve_data()
{
    QTest::addColumn<QString>("offset");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<double>("upperBy");
    QTest::addColumn<double>("lowerBy");
    QTest::addColumn<int>("warnings");
    // Only the chosen curve moves: ObenY for the upper curve and UntenY for the lower one. An
    // empty offset changes nothing, and "1,2,3" cannot be read, so it gives one warning.
    QTest::newRow("upper curve down by 0.5") << "-0.5" << true << -0.5 << 0.0 << 0;
    QTest::newRow("lower curve up by 2") << "2" << false << 0.0 << 2.0 << 0;
    QTest::newRow("empty offset does nothing") << "" << true << 0.0 << 0.0 << 0;
    QTest::newRow("bad offset is told") << "1,2,3" << true << 0.0 << 0.0 << 1;
}

void TestToleranceCurves::shiftsOneCurve()
{
    QFETCH(QString, offset);
    QFETCH(bool, upper);
    QFETCH(double, upperBy);
    QFETCH(double, lowerBy);
    QFETCH(int, warnings);
    f().points->Edit3->setText(offset);
    (upper ? f().points->ObenYSchieben : f().points->UntenYSchieben)->click();
    QCOMPARE(f().dialogs.shown.size(), warnings);
    const QList<QVariantList> rows = f().stored(ToleranceFixture::CurveA);
    QCOMPARE(rows.size(), 5);
    for (int n = 0; n < 5; ++n) {
        // Curve A's point n starts with ObenY 11 + n and UntenY 1 + n. For example, n = 0 shifted
        // up by -0.5 gives 10.5.
        QCOMPARE(rows[n][1].toDouble(), 11.0 + n + upperBy);
        QCOMPARE(rows[n][2].toDouble(), 1.0 + n + lowerBy);
    }
}

void TestToleranceCurves::failureKeepsEveryPoint_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("action");
    // Each row makes a different statement fail, always part-way through one action, after other
    // rows have already been changed.
    QTest::newRow("range delete, renumbering fails")
        << "BEFORE UPDATE OF LNr ON TolWerte" << "range";
    QTest::newRow("delete all, third point fails") << "BEFORE DELETE ON TolWerte WHEN OLD.LNr = 3" << "all";
    QTest::newRow("offset, fourth point fails") << "BEFORE UPDATE OF ObenY ON TolWerte WHEN OLD.LNr = 4" << "offset";
    QTest::newRow("one point, renumbering fails") << "BEFORE UPDATE OF LNr ON TolWerte" << "one";
}

void TestToleranceCurves::failureKeepsEveryPoint()
{
    QFETCH(QString, trigger);
    QFETCH(QString, action);
    const QList<QVariantList> before = f().stored(ToleranceFixture::CurveA);
    f().execute({QStringLiteral("CREATE TRIGGER injected %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END").arg(trigger)});
    // Yes is queued for any question, and every input is filled in, so each action actually runs
    // until the trigger stops it.
    f().dialogs.answers.enqueue(true);
    f().points->RangeFrom->edit()->setText("2");
    f().points->RangeTo->edit()->setText("4");
    f().points->Edit3->setText("1");
    if (action == "range")
        f().points->Panel4->click();
    else if (action == "all")
        f().points->AllDele->click();
    else if (action == "offset")
        f().points->ObenYSchieben->click();
    else
        f().points->OneDele->click();
    // Every field of every point must equal its value before the action, not just the number of
    // points.
    QCOMPARE(f().stored(ToleranceFixture::CurveA), before);
    QCOMPARE(f().dialogs.shown.size(), 1);
    QCOMPARE(f().dialogs.shown.first().kind, UserDialogs::Kind::Error);
    QVERIFY(!f().dm->a5.inTransaction());
    // The view still shows all five points.
    QCOMPARE(f().dm->TabTolWerte->rowCount(), 5);
}

void TestToleranceCurves::curveFromMeasurement_data()
{
    QTest::addColumn<qint64>("curve");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("failHalfWay");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QList<int>>("xs");  // ObenX of the curve's points afterwards
    // Answering no keeps the five points. Answering yes replaces them with the three from the
    // hook. The empty curve B asks nothing and just takes the three.
    QTest::newRow("no keeps every point") << ToleranceFixture::CurveA << QList<bool>{false} << false << 1
                                          << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("yes replaces them") << ToleranceFixture::CurveA << QList<bool>{true} << false << 1
                                       << QList<int>{21, 22, 23};
    QTest::newRow("empty curve asks nothing") << ToleranceFixture::CurveB << QList<bool>{} << false << 0
                                              << QList<int>{21, 22, 23};
    // The trigger fires on the second row of the band, after the first has been inserted; the old
    // five points must survive.
    QTest::newRow("failure half-way keeps the old points") << ToleranceFixture::CurveA << QList<bool>{true} << true
                                                           << 1 << QList<int>{1, 2, 3, 4, 5};
}

void TestToleranceCurves::curveFromMeasurement()
{
    QFETCH(qint64, curve);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, failHalfWay);
    QFETCH(int, questions);
    QFETCH(QList<int>, xs);
    if (failHalfWay)
        f().execute({"CREATE TRIGGER injected BEFORE INSERT ON TolWerte WHEN NEW.LNr = 8 "
                     "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"});
    // The measurement's band as the buffer would give it: running numbers 7, 8, 9.
    int calls = 0;
    // The hook stands in for the measurement step: it appends three points numbered 7 to 9, shows
    // the database error if that fails, and counts how often it is called.
    f().list->setHooks({.measurementIntoCurve =
                            [this, &calls] {
                                ++calls;
                                const bool ok = f().dm->TabTolWerte->appendRows(
                                    {"ObenX", "ObenY", "UntenX", "UntenY", "LNr"},
                                    {{21, 1.0, 21, 0.0, 7}, {22, 2.0, 22, 0.0, 8}, {23, 3.0, 23, 0.0, 9}});
                                if (!ok)
                                    showError(f().dm->a5.lastError());
                                return ok;
                            },
                        .redrawMainGraph = [] {}});
    f().goToCurve(curve);
    for (bool answer : answers)
        f().dialogs.answers.enqueue(answer);
    f().list->Panel5->click();
    QCOMPARE(f().dialogs.questions.size(), questions);
    // With no queued answer, as for curve B, value(0, true) counts as yes, so the hook runs once;
    // answering no means it never runs.
    QCOMPARE(calls, answers.value(0, true) ? 1 : 0);
    QCOMPARE(f().xs(curve), xs);
    // The band's numbers 7, 8 and 9 are stored afterwards as 1, 2 and 3.
    if (xs.size() == 3)
        QCOMPARE(f().numbers(curve), (QList<int>{1, 2, 3}));
    QCOMPARE(f().dialogs.shown.size(), failHalfWay ? 1 : 0);
    QVERIFY(!f().dm->a5.inTransaction());
    // The point grid shows what is stored.
    QCOMPARE(f().dm->TabTolWerte->rowCount(), xs.size());
    // The grid's model must show the same rows as the table.
    QCOMPARE(f().points->DBGrid1->model()->rowCount(), xs.size());
}

// With the point editor and the graph showing, the click draws the graph once, and the new
// points are read once for the grid and the graph together, besides the numbering's own pass
// over their numbers.
void TestToleranceCurves::curveFromMeasurementDrawnOnce()
{
    // Four points replace curve A's five, so the graph's point count shows whether it was
    // refreshed.
    f().list->setHooks({.measurementIntoCurve =
                            [this] {
                                return f().dm->TabTolWerte->appendRows(
                                    {"ObenX", "ObenY", "UntenX", "UntenY", "LNr"},
                                    {{21, 1.0, 21, 0.0, 1}, {22, 2.0, 22, 0.0, 2}, {23, 3.0, 23, 0.0, 3},
                                     {24, 4.0, 24, 0.0, 4}});
                            },
                        .redrawMainGraph = [] {}});
    f().list->show();
    // runUntilIdle lets the work posted by opening the editor finish before the counting starts.
    f().list->ButtBearbeitenClick();
    runUntilIdle();
    QVERIFY(f().graph->isVisible() && f().points->isVisible());
    QCOMPARE(f().graph->Series1->dataCount(), 5);

    // afterReplot fires once for every drawing of the chart.
    QSignalSpy replots(f().graph->DBChart1, &QCustomPlot::afterReplot);
    QStringList reads;
    {
        const FullReads counted(f().dm->a5, 4);
        f().dialogs.answers.enqueue(true);
        f().list->Panel5->click();
        runUntilIdle();
        // The statements are copied out while `counted` still exists inside this block.
        reads = counted.statements();
    }

    QCOMPARE(f().xs(ToleranceFixture::CurveA), (QList<int>{21, 22, 23, 24}));
    QCOMPARE(f().graph->Series1->dataCount(), 4);
    QCOMPARE(f().points->DBGrid1->model()->rowCount(), 4);
    QCOMPARE(replots.count(), 1);
    // On failure, the recorded statements are printed one per line.
    QVERIFY2(reads.size() == 2, qPrintable(reads.join(u'\n')));
}

void TestToleranceCurves::axisMaxima_data()
{
    QTest::addColumn<double>("maxX");
    QTest::addColumn<double>("maxY");
    QTest::addColumn<double>("upperX");
    QTest::addColumn<double>("upperY");
    // The data reach X 5 and Y 15.
    QTest::newRow("X automatic, Y fixed at 250") << 0.0 << 250.0 << 5.0 << 250.0;
    QTest::newRow("X fixed at 10, Y automatic") << 10.0 << 0.0 << 10.0 << 15.0;
    QTest::newRow("both automatic") << 0.0 << 0.0 << 5.0 << 15.0;
}

void TestToleranceCurves::axisMaxima()
{
    QFETCH(double, maxX);
    QFETCH(double, maxY);
    QFETCH(double, upperX);
    QFETCH(double, upperY);
    f().list->DBEdit1->setText(QString::number(maxX));
    f().list->DBEdit2->setText(QString::number(maxY));
    // The maxima are set both in the edits and in the current curve's row before the handler is
    // called directly.
    f().dm->TabTolList->setValue("GraphMaxX", maxX);
    f().dm->TabTolList->setValue("GraphMaxY", maxY);
    f().list->EditTolTextChange();
    QCOMPARE(f().graph->DBChart1->xAxis->range().upper, upperX);
    QCOMPARE(f().graph->DBChart1->yAxis->range().upper, upperY);
    // Minima follow the data: the lower curve starts at X 1, Y 1.
    QCOMPARE(f().graph->DBChart1->xAxis->range().lower, 1.0);
    QCOMPARE(f().graph->DBChart1->yAxis->range().lower, 1.0);
    // Changing the axes must leave the five points of both series in place.
    QCOMPARE(f().graph->Series1->dataCount(), 5);
    QCOMPARE(f().graph->Series7->dataCount(), 5);
}

void TestToleranceCurves::newCurveName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("created");
    QTest::addColumn<int>("messages");
    // "Kurve A" is taken and gives one message. An empty name is refused silently. A name
    // differing only in letter case counts as new.
    QTest::newRow("name taken") << "Kurve A" << false << 1;
    QTest::newRow("empty name") << "" << false << 0;
    QTest::newRow("other letter case is another name") << "kurve a" << true << 0;
}

void TestToleranceCurves::newCurveName()
{
    QFETCH(QString, name);
    QFETCH(bool, created);
    QFETCH(int, messages);
    // When nothing is created, the current curve must stay the one that was current before.
    const QVariant current = f().dm->TabTolList->value("TolCode");
    f().dialog->show();
    f().dialog->Edit1->setText(name);
    f().dialog->Panel4->click();
    QCOMPARE(f().dialogs.shown.size(), messages);
    if (messages)
        QVERIFY(f().dialogs.shown.first().text.endsWith(numberedUiText(TextSlot::NameExists)));
    // The fixture holds two curves, so a created curve makes three.
    QCOMPARE(f().dm->a5.queryValue("SELECT COUNT(*) FROM TolList").toInt(), created ? 3 : 2);
    QCOMPARE(f().dialog->isVisible(), !created);
    if (created) {
        QCOMPARE(f().dm->TabTolList->asText("TolText"), name);
        // A created curve becomes current and has no points yet.
        QVERIFY(f().dm->TabTolWerte->isEmpty());
    } else {
        QCOMPARE(f().dm->TabTolList->value("TolCode"), current);
    }
}

void TestToleranceCurves::escClosesTheNewCurveDialog()
{
    f().dialog->show();
    QTest::keyClick(f().dialog, Qt::Key_Escape);
    QVERIFY(!f().dialog->isVisible());
    // Escape creates no curve.
    QCOMPARE(f().dm->a5.queryValue("SELECT COUNT(*) FROM TolList").toInt(), 2);
}

void TestToleranceCurves::deletingACurveTakesItsPoints_data()
{
    QTest::addColumn<bool>("failing");
    QTest::newRow("curve and points go") << false;
    QTest::newRow("a failing point keeps curve and points") << true;
}

void TestToleranceCurves::deletingACurveTakesItsPoints()
{
    QFETCH(bool, failing);
    if (failing)
        f().execute({"CREATE TRIGGER injected BEFORE DELETE ON TolWerte WHEN OLD.LNr = 4 "
                     "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"});
    // Curve A, with TolCode 1, is current, so the navigator's Delete removes it.
    f().list->DBNavigator->button(TBiDiDBNavigator::Button::Delete)->click();
    const int curves = f().dm->a5.queryValue("SELECT COUNT(*) FROM TolList WHERE TolCode = 1").toInt();
    QCOMPARE(curves, failing ? 1 : 0);
    QCOMPARE(f().stored(ToleranceFixture::CurveA).size(), failing ? 5 : 0);
}

QTEST_MAIN(TestToleranceCurves)
#include "tst_tolerancecurves.moc"
