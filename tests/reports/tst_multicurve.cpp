// The multi-curve overlay window: the curves drawn from the current measurement on, the
// range and the measurement filter while it is open and their release on close, the held
// refresh of the graph and the analysis, the copies of tolerance curve, limit lines and
// frames, the axis minimum buttons, the bitmap save and the print buttons waiting for
// their reports (tst_qrmulti prints them).
#include "chartmarks.h"
#include "fauflistmessungen.h"
#include "formdataview.h"
#include "formmain.h"
#include "globals.h"
#include "graphlistfixture.h"
#include "graphseries.h"
#include "loggedontester.h"
#include "multicurve.h"
#include "plotting.h"
#include "settableglobals.h"
#include "shortdate.h"
#include "standin.h"
#include "table.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using O = PlanOptions::Option;
using Options = QList<std::pair<PlanOptions::Option, int>>;

namespace {

// Sample S-7 with `count` measurements numbered 1..count (Lnr = number), each with 11
// points (Y = 10 X, measurement k shifted up by k), dated 2024-03-k at 10:00:k.
struct OverlayBench {
    // Builds the plan, sample S-7 and `count` measurements into the fixture's database, then wires
    // the window chain. Num1 is set to 40 unless the caller's plan already carries it, so most
    // benches draw every measurement from the opened one on. `withReturn` gives each measurement
    // return points as well.
    explicit OverlayBench(int count, QVariantMap plan = {}, const Options &options = {}, bool withReturn = false)
    {
        if (!plan.contains(QStringLiteral("Num1")))
            plan.insert(QStringLiteral("Num1"), 40);
        db.addPlan(options, plan);
        db.addSample(1, QStringLiteral("S-7"));
        for (int k = 1; k <= count; ++k) {
            db.addMeasurement(1, k, k, 0.0,
                              {{QStringLiteral("Datum"), QDate(2024, 3, k)}, {QStringLiteral("Zeit"), QTime(10, 0, k)}});
            db.addPoints(1, k, 11, withReturn);
            // Shifts each measurement's Haerte by its own Lnr, so the curves can be told apart by
            // value. Measurement 2's last point, for example, reads 10 × 1.0 + 2 = 12. Both %1
            // take the same k.
            db.execute({QStringLiteral("UPDATE werte SET Haerte = Haerte + %1 WHERE LnrStatMat = %1").arg(k)});
        }
        // Opened only after all inserts so that the tables start out seeing every row.
        db.openAll();
        // The graph and the list are built before the data view because its Parts hold references
        // to both of them.
        graph = std::make_unique<StandIn<TFormMain>>(FormMain);
        list = std::make_unique<StandIn<TFAuflistMessungen>>(FAuflistMessungen);
        view = std::make_unique<StandIn<TFormDataView>>(FormDataView,
            TFormDataView::Parts{.dm = *db.dm, .graph = *graph, .list = *list, .saveDatabase = [] {}});
        window = std::make_unique<StandIn<TMultiCurve>>(MultiCurve, TMultiCurve::Parts{.dm = *db.dm, .graph = *graph});
        // Gives the overlay the analysis view whose refresh it holds while it shows.
        window->setAnalysisView(view.get());
    }

    Table &measurements() { return *db.dm->TStatMat; }
    // Reads the MessungNr of each row that the table's current filter lets through, which shows
    // the overlay's measurement filter from outside.
    QList<int> numbersInView()
    {
        QList<int> numbers;
        for (const QVariantList &row : measurements().rows())
            numbers.append(row[measurements().fieldIndex(QStringLiteral("MessungNr"))].toInt());
        return numbers;
    }
    // Opens the overlay on measurement `lnr` as the measurement list does, runs `inside`
    // while it shows, then closes it.
    void openOn(int lnr, const std::function<void()> &inside = {})
    {
        // On a failed locate, QVERIFY returns from this helper, so the overlay is never opened on
        // the wrong row.
        QVERIFY(measurements().locate(QStringLiteral("Lnr"), lnr));
        // The zero timer fires only once showFromList has entered its modal loop. The checks in
        // `inside` therefore see the open window, and accept ends the loop so that showFromList
        // returns to the caller.
        QTimer::singleShot(0, window.get(), [this, inside] {
            if (inside)
                inside();
            window->accept();
        });
        window->showFromList();
    }
    // The overlay built on measurement `lnr` without the modal loop.
    void buildOn(int lnr)
    {
        QVERIFY(measurements().locate(QStringLiteral("Lnr"), lnr));
        // BeforePrint builds the chart on the current row. The plain show starts no modal loop, so
        // tests that use this must close the window themselves.
        window->BeforePrint();
        window->show();
    }

    GraphListFixture db{QStringLiteral("multicurve.abs")};
    std::unique_ptr<TFormMain> graph;
    std::unique_ptr<TFAuflistMessungen> list;
    std::unique_ptr<TFormDataView> view;
    std::unique_ptr<TMultiCurve> window;
};

// Returns null when the plottable at `index` is not a QCPCurve, so callers dereferencing it must
// know the series layout.
QCPCurve *curveAt(TMultiCurve &w, int index)
{
    return qobject_cast<QCPCurve *>(w.DBChart1->plottable(index));
}

// Lists indices rather than counts, since the measurement curves start at series 7 and the lower
// series belong to tolerance curves and limit lines.
QList<int> visibleCurves(TMultiCurve &w)
{
    QList<int> shown;
    for (int i = 0; i < w.DBChart1->plottableCount(); ++i)
        if (w.DBChart1->plottable(i)->visible())
            shown.append(i);
    return shown;
}

} // namespace

class TestMultiCurve : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { globals::SetMakerTexts(); }
    // Clears the axis sources and the remembered From/To before every test, so no overlay inherits
    // another test's range.
    void init()
    {
        settable::XAxisSource = 0;
        settable::YAxisSource = 0;
        settable::MultiCurveFromNr.clear();
        settable::MultiCurveToNr.clear();
    }

    void drawsFromTheCurrentMeasurementAndFilters()
    {
        // With Num1 3, opening on measurement 2 draws 2, 3 and 4 on series 7 to 9. It filters the
        // view to the same three and leaves measurement 4 current, whose date and time become the
        // last series values.
        OverlayBench b(6, {{QStringLiteral("Num1"), 3}});
        bool checked = false;
        b.openOn(2, [&] {
            TMultiCurve &w = *b.window;
            QCOMPARE(visibleCurves(w), (QList<int>{7, 8, 9}));
            QCOMPARE(curveAt(w, 7)->dataCount(), 11);
            QCOMPARE(curveAt(w, 7)->data()->at(10)->value, 12.0);   // measurement 2: Y = 10 X + 2
            QCOMPARE(curveAt(w, 9)->data()->at(0)->value, 4.0);
            QCOMPARE(curveAt(w, 7)->pen().color(), QColor(255, 0, 255));
            QCOMPARE(curveAt(w, 8)->pen().color(), QColor(0, 255, 255));
            QCOMPARE(curveAt(w, 7)->name(), QStringLiteral("  2"));
            QVERIFY(w.DBChart1->legend->visible());
            QCOMPARE(w.DBChart1->legend->itemCount(), 3);
            auto *title = qobject_cast<QCPTextElement *>(w.DBChart1->plotLayout()->element(0, 0));
            QCOMPARE(title->text(), QStringLiteral("S-7"));
            QCOMPARE(globals::MultiCurveFromNr, QStringLiteral("2"));
            QCOMPARE(globals::MultiCurveToNr, QStringLiteral("4"));
            QCOMPARE(b.numbersInView(), (QList<int>{2, 3, 4}));
            QCOMPARE(b.measurements().asInt(QStringLiteral("MessungNr")), 4);
            QCOMPARE(globals::LastSeriesDate, shortdate::text(QDate(2024, 3, 4)));
            QCOMPARE(globals::LastSeriesTime, QStringLiteral("10:00:04"));
            QVERIFY(!b.graph->autoRefresh());
            checked = true;
        });
        QVERIFY(checked);
        // Closed: all measurements again, the remembered one current, refresh back on.
        QCOMPARE(b.numbersInView(), (QList<int>{1, 2, 3, 4, 5, 6}));
        // The measurement that was current before opening (Lnr 2) is located again on close.
        QCOMPARE(b.measurements().asInt(QStringLiteral("Lnr")), 2);
        QVERIFY(b.graph->autoRefresh());
    }

    void lastMeasurementDrawsOneCurve()
    {
        // Opening on the last of three measurements has only one row left, so one curve is drawn
        // and From equals To.
        OverlayBench b(3);
        b.openOn(3, [&] {
            QCOMPARE(visibleCurves(*b.window), QList<int>{7});
            QCOMPARE(b.numbersInView(), QList<int>{3});
        });
        QCOMPARE(globals::MultiCurveFromNr, QStringLiteral("3"));
        QCOMPARE(globals::MultiCurveToNr, QStringLiteral("3"));
    }

    void markedMeasurementIsPassedOverAndFilteredOut()
    {
        OverlayBench b(4);
        // The mark goes into Reserve2 directly, and the refresh lets the table see it before the
        // overlay reads the rows.
        b.db.execute({QStringLiteral("UPDATE StatMat SET Reserve2 = 'x' WHERE Lnr = 2")});
        b.measurements().refresh();
        b.openOn(1, [&] {
            // Measurement 2 is skipped, yet measurements 3 and 4 keep series 9 and 10, so series 8
            // stays hidden. Curve 9 starts at 10 × 0 + 3 = 3.
            QCOMPARE(visibleCurves(*b.window), (QList<int>{7, 9, 10}));
            QCOMPARE(curveAt(*b.window, 9)->data()->at(0)->value, 3.0);
            QCOMPARE(b.numbersInView(), (QList<int>{1, 3, 4}));
        });
    }

    void returnCurvesAreRed()
    {
        // Reihen 2 with return points turns two measurements into forward series 7 and 8 and
        // return series 9 and 10. Forward curves are navy, return curves red, and the legend is
        // off.
        OverlayBench b(2, {{QStringLiteral("Reihen"), 2}}, {}, true);
        b.openOn(1, [&] {
            TMultiCurve &w = *b.window;
            QCOMPARE(visibleCurves(w), (QList<int>{7, 8, 9, 10}));
            QCOMPARE(curveAt(w, 7)->pen().color(), QColor(0, 0, 128));
            QCOMPARE(curveAt(w, 9)->pen().color(), QColor(255, 0, 0));
            // The return curve of measurement 1 runs from X 1.0 back to 0 with Y = 5 X.
            QCOMPARE(curveAt(w, 9)->data()->at(0)->key, 1.0);
            QCOMPARE(curveAt(w, 9)->data()->at(0)->value, 5.0);
            QVERIFY(!w.DBChart1->legend->visible());
        });
    }

    // While the overlay shows, neither the graph nor the showing analysis reloads; both
    // refresh again afterwards.
    void holdsTheRefreshOfGraphAndAnalysis()
    {
        // The analysis must be showing, or its refresh would not be held.
        OverlayBench b(3);
        b.view->show();
        QVERIFY(b.view->autoRefresh());
        b.openOn(1, [&] {
            QVERIFY(!b.graph->autoRefresh());
            QVERIFY(!b.view->autoRefresh());
            QCOMPARE(b.view->DBText1->text(), QStringLiteral("1"));
        });
        QVERIFY(b.graph->autoRefresh());
        QVERIFY(b.view->autoRefresh());
        QCOMPARE(b.view->DBText1->text(), QStringLiteral("1"));
    }

    void nothingAtTheEndOfTheTable()
    {
        // With no measurements the table is at its end. showFromList then returns at once, neither
        // showing the window nor turning the graph's refresh off.
        OverlayBench b(0);
        QVERIFY(b.measurements().atEnd());
        b.window->showFromList();
        QVERIFY(!b.window->isVisible());
        QVERIFY(b.graph->autoRefresh());
    }

    void copiesToleranceCurveAndLimitLines()
    {
        // Tolerance curve code 4 with limits MaxL 2 and MaxU 9, plus the CheckMAX option. The
        // TolList row's GraphMaxY of 50 becomes the y range's upper end while the tolerance curve
        // shows.
        OverlayBench b(2,
                {{QStringLiteral("KurveCode"), 4}, {QStringLiteral("MaxL"), 2.0}, {QStringLiteral("MaxU"), 9.0}},
                {{O::CheckMAX, 1}});
        b.db.insert(QStringLiteral("TolList"), {{QStringLiteral("TolCode"), 4}, {QStringLiteral("GraphMaxY"), 50.0}});
        for (int i = 0; i < 3; ++i)
            b.db.insert(QStringLiteral("TolWerte"), {{QStringLiteral("TolCode"), 4}, {QStringLiteral("ObenX"), i},
                                                     {QStringLiteral("ObenY"), 12.0 * i}, {QStringLiteral("UntenX"), i},
                                                     {QStringLiteral("UntenY"), 8.0 * i}});
        // The graph must have drawn its tolerance series first, because the overlay copies their
        // pens and marks.
        b.graph->ShowGraph();
        b.buildOn(1);
        TMultiCurve &w = *b.window;
        QCOMPARE(curveAt(w, 0)->pen().color(), b.graph->content(graphseries::UpperToleranceCurve).pen.color());

        // First click shows the upper and lower tolerance curves (series 0 and 1, three points
        // each) and stretches y to 50. The second click hides them and gives the automatic range
        // back.
        w.TolKurein->click();
        QVERIFY(curveAt(w, 0)->visible() && curveAt(w, 1)->visible());
        QCOMPARE(curveAt(w, 0)->dataCount(), 3);
        QCOMPARE(w.DBChart1->yAxis->range().upper, 50.0);
        w.TolKurein->click();
        QVERIFY(!curveAt(w, 0)->visible());
        QVERIFY(w.DBChart1->yAxis->range().upper < 50.0);

        // Limit lines use series 2 and 3 with two points each. The upper one lies at MaxU 9, their
        // mark texts match the graph's, and the x grid is hidden.
        w.TolLinien->click();
        QVERIFY(curveAt(w, 2)->visible() && curveAt(w, 3)->visible());
        QCOMPARE(curveAt(w, 2)->dataCount(), 2);
        QCOMPARE(markTexts(*w.DBChart1),
                 b.graph->marks(graphseries::LowerTolerance) + b.graph->marks(graphseries::UpperTolerance));
        QCOMPARE(curveAt(w, 3)->data()->at(0)->value, 9.0);
        QVERIFY(!w.DBChart1->xAxis->grid()->visible());
        w.close();
    }

    void togglesTheGraphsFrames()
    {
        OverlayBench b(1, {{QStringLiteral("F1x1"), 0.2}, {QStringLiteral("F1x2"), 0.6}, {QStringLiteral("F1y1"), 1.0},
                    {QStringLiteral("F1y2"), 5.0}},
                {{O::CheckF1, 1}});
        b.graph->BarOff();
        b.buildOn(1);
        TMultiCurve &w = *b.window;
        // The first frame series is 89, the one right after the last curve series 88. The four
        // frame edges take 89 to 92.
        const int first = 106 - 17;
        QVERIFY(!curveAt(w, first)->visible());
        w.ToolButton1->click();
        for (int edge = 0; edge < 4; ++edge) {
            QVERIFY(curveAt(w, first + edge)->visible());
            QCOMPARE(curveAt(w, first + edge)->dataCount(), 2);
            QCOMPARE(curveAt(w, first + edge)->pen().color(), globals::FrameColor);
        }
        // The first edge runs from F1x1 0.2 to F1x2 0.6.
        QCOMPARE(curveAt(w, first)->data()->at(1)->key, 0.6);
        w.ToolButton1->click();
        QVERIFY(!curveAt(w, first)->visible());
        QVERIFY(!curveAt(w, 105)->visible());
        w.close();
    }

    void axisMinimumButtons()
    {
        OverlayBench b(1);
        // Raising every Tiefe by 2 makes the automatic x minimum 2. Lowering Haerte by 5 pushes
        // the y range below zero.
        b.db.execute({QStringLiteral("UPDATE werte SET Tiefe = Tiefe + 2, Haerte = Haerte - 5")});
        b.buildOn(1);
        TMultiCurve &w = *b.window;
        QCOMPARE(w.DBChart1->xAxis->range().lower, 2.0);
        // XMinimum toggles between a forced 0 and the automatic minimum.
        w.XMinimum->click();
        QCOMPARE(w.DBChart1->xAxis->range().lower, 0.0);
        w.XMinimum->click();
        QCOMPARE(w.DBChart1->xAxis->range().lower, 2.0);
        // A left axis that reaches below 0 keeps its automatic minimum.
        w.yMinimum->click();
        // The button refuses to stay checked when the data already reach below zero.
        QVERIFY(!w.yMinimum->isChecked());
        QVERIFY(w.DBChart1->yAxis->range().lower < 0.0);
        w.close();
    }

    void savesTheChartAsBitmap()
    {
        OverlayBench b(2);
        b.buildOn(1);
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("overlay.bmp"));
        // The queued choice answers the save dialog. The written file starts with the BMP
        // signature "BM", has the chart's pixel size, sets ExportDir to its folder and shows no
        // message.
        b.db.dialogs.fileChoices.enqueue(file);
        b.window->ButtonSaveBMP->click();
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.read(2), QByteArray("BM"));
        QCOMPARE(QImage(file).size(), b.window->DBChart1->size());
        QCOMPARE(globals::ExportDir, QFileInfo(file).absolutePath());
        QVERIFY(b.db.dialogs.shown.isEmpty());

        // Without the export right nothing is asked or written.
        b.db.tester.emplace(LoggedOnTester::allRightsBut(rights::Export));
        const QString second = out.filePath(QStringLiteral("second.bmp"));
        b.db.dialogs.fileChoices.enqueue(second);
        b.window->ButtonSaveBMP->click();
        QVERIFY(!QFile::exists(second));
        // The second name is still queued, which shows the save dialog was never asked.
        QCOMPARE(b.db.dialogs.fileChoices.size(), 1);
        b.window->close();
    }

    void printButtonsWaitForTheirReports()
    {
        OverlayBench b(1);
        b.buildOn(1);
        TMultiCurve &w = *b.window;
        // The three report print buttons are built disabled, and each failure message names its
        // button.
        for (QToolButton *button : {w.ProtokollStat, w.ChargePrint, w.ButtonPrintMultiBemerk})
            QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        // Hints and title come from the maker texts loaded in initTestCase.
        QCOMPARE(w.ProtokollStat->accessibleDescription(), QStringLiteral("text 144"));
        QCOMPARE(w.ChargePrint->accessibleDescription(), QStringLiteral("text 177"));
        QCOMPARE(w.ButtonPrintMultiBemerk->accessibleDescription(), QStringLiteral("text 9 / text 288"));
        QCOMPARE(w.windowTitle(), QStringLiteral("text 423"));
        w.close();
    }
};

QTEST_MAIN(TestMultiCurve)
#include "tst_multicurve.moc"
