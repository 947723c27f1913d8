// The single-curve analysis window: following the current measurement (and only that),
// the curves offered, cursor moves and the figures they show, writing a picked figure into
// the evaluation points with the verdict redone and the record stored on close, and the
// copies of the graph's frames and tolerance curve.
#include "chartmarks.h"
#include "fauflistmessungen.h"
#include "formdataview.h"
#include "formmain.h"
#include "globals.h"
#include "graphlistfixture.h"
#include "plotting.h"
#include "settableglobals.h"
#include "standin.h"
#include "table.h"

#include <QLabel>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using O = PlanOptions::Option;
using Options = QList<std::pair<PlanOptions::Option, int>>;

namespace {

// The four evaluation points shown in the pop-up menu, with limits on entry Y (2..4).
const Options AllPoints{{O::CheckEinY, 1}, {O::CheckEinX, 1}, {O::CheckAusY, 1}, {O::CheckAusX, 1}};
// The popup test expects a stored verdict code of 1 for Ein = 3, inside these limits, and 2 for
// Ein = 10, above them.
const QVariantMap EntryLimits{{QStringLiteral("EinYL"), 2.0}, {QStringLiteral("EinYU"), 4.0}};

// Measurements 1 (11 points, Y = 0..10) and 2 (21 points, Y = 0..20) of sample S-1, with the
// graph window, the measurement list and the analysis window over them.
struct Bench {
    // `deviceCodeA` is channel A's device code in the settings record (none without it).
    explicit Bench(const Options &options = AllPoints, QVariantMap plan = EntryLimits, bool withReturn = false,
                   int deviceCodeA = 0)
    {
        // Without a device code no settings record is written; curvesOffered passes 52 to get a
        // third curve offered.
        if (deviceCodeA != 0)
            db.insert(QStringLiteral("SetUpSt"), {{QStringLiteral("CodeGeraet"), deviceCodeA}});
        db.addPlan(options, plan);
        db.addSample(1, QStringLiteral("S-1"));
        db.addMeasurement(1, 1, 1);
        // The figures in the tests fit point i having Y = i and X = i / 10, so the cursor on point
        // 3 reads X 0,3000.
        db.addPoints(1, 1, 11, withReturn);
        db.addMeasurement(1, 2, 2);
        db.addPoints(1, 2, 21, withReturn);
        // The tables are opened before any window is made, and the windows start on measurement
        // Lnr 1, as the first test checks.
        db.openAll();
        // The graph and the list are made before the analysis window because its Parts hold
        // references to them. saveDatabase only counts its calls in saved.
        graph = std::make_unique<StandIn<TFormMain>>(FormMain);
        list = std::make_unique<StandIn<TFAuflistMessungen>>(FAuflistMessungen);
        view = std::make_unique<StandIn<TFormDataView>>(FormDataView,
            TFormDataView::Parts{.dm = *db.dm, .graph = *graph, .list = *list, .saveDatabase = [this] { ++saved; }});
    }

    Table &measurements() { return *db.dm->TStatMat; }
    // Series `index` of the analysis chart.
    QCPAbstractPlottable *series(int index) { return view->DBChart1->plottable(index); }
    QLabel *figure(const char *name) { return view->findChild<QLabel *>(QLatin1String(name)); }
    // Reads the field straight from the database with a query, not from the table's buffer, so it
    // shows only what has been posted. The field name is quoted into the SQL and Lnr is bound as a
    // parameter.
    QVariant stored(const char *field, int lnr = 1)
    {
        return db.dm->a5.queryValue(QStringLiteral("SELECT \"%1\" FROM \"StatMat\" WHERE \"Lnr\" = ?")
                                        .arg(QLatin1String(field)),
                                    {lnr});
    }
    // Double-clicks the figure `name`, as the mouse does it: a click, then the double click.
    void doubleClick(const char *name)
    {
        QTest::mouseClick(figure(name), Qt::LeftButton);
        QTest::mouseDClick(figure(name), Qt::LeftButton);
    }

    // Members are destroyed in reverse order, so view, which holds references to graph and list,
    // goes before them, and the fixture db goes last.
    GraphListFixture db{QStringLiteral("dataview.abs")};
    std::unique_ptr<TFormMain> graph;
    std::unique_ptr<TFAuflistMessungen> list;
    std::unique_ptr<TFormDataView> view;
    // Counts saveDatabase calls; closing the window after a write raises it to 1.
    int saved = 0;
};

// Returns the label texts in the order of names.
QStringList texts(TFormDataView &view, const std::array<const char *, 5> &names)
{
    QStringList out;
    for (const char *name : names)
        out.append(view.findChild<QLabel *>(QLatin1String(name))->text());
    return out;
}

// Each column lists max Y, its X, min Y, its X and mid Y for one stretch. After only the left
// cursor moves to 3, left covers points 0..3, right covers 3..10 and middle stays empty. Once the
// right cursor is on 8, middle covers 3..8 (8, 0,8, 3, 0,3, 5,5) and right covers 8..10.
const std::array<const char *, 5> LeftColumn{"LEFTMax", "LEFTMaxX", "LEFTMin", "LEFTMinX", "LEFTMidY"};
const std::array<const char *, 5> MiddleColumn{"Midmax", "MidmaxX", "Midmin", "MidminX", "MidmidY"};
const std::array<const char *, 5> RightColumn{"RIGHTmax", "RIGHTmaxX", "RIGHTmin", "RIGHTminX", "RIGHTmidY"};

// Counts through the one-dimensional data interface, which serves graphs and curves alike.
int pointsOf(QCPAbstractPlottable *series)
{
    return series->interface1D()->dataCount();
}

} // namespace

class TestFormDataView : public QObject
{
    Q_OBJECT

private slots:
    // Figures are compared in German form with a decimal comma, such as 3,0000.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        globals::SetMakerTexts();
    }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    // The axis sources are globals, so resetting them before each test keeps one test's setting
    // out of the next.
    void init()
    {
        settable::XAxisSource = 0;
        settable::YAxisSource = 0;
    }

    void showsTheCurrentMeasurementWithCursorsOnTheEnds()
    {
        Bench b;
        b.view->show();
        // DBText1 shows the current measurement's Lnr.
        QCOMPARE(b.view->DBText1->text(), QStringLiteral("1"));
        QCOMPARE(pointsOf(b.series(0)), 11);
        QCOMPARE(b.view->AnalysisSeries(), 0);
        // Eleven points put the cursors on 0 and 10, and both spinners reach up to 10.
        QCOMPARE(b.view->cursors(), (curvesegments::Cursors{0, 10}));
        QCOMPARE(b.view->VGLeftMove->maximum(), 10);
        QCOMPARE(b.view->VGRightMove->maximum(), 10);
        for (const auto &column : {LeftColumn, MiddleColumn, RightColumn})
            QCOMPARE(texts(*b.view, column), QStringList(5, QString()));
        QCOMPARE(b.view->windowTitle(), QStringLiteral("text 520"));
        QCOMPARE(b.view->findChild<QLabel *>(QStringLiteral("StaticText21"))->text(), QStringLiteral("text 688"));
    }

    void cursorMovesShowTheSegments()
    {
        Bench b;
        b.view->show();
        // With the left cursor on point 3, the left stretch 0..3 gives max 3 at 0,3, min 0 at 0
        // and mid 1,5. The right stretch 3..10 gives 10 at 1,0, 3 at 0,3 and mid 6,5.
        b.view->VGLeftMove->stepBy(3);
        QCOMPARE(texts(*b.view, LeftColumn), (QStringList{"3,0000", "0,3000", "0,0000", "0,0000", "1,5000"}));
        QCOMPARE(texts(*b.view, MiddleColumn), QStringList(5, QString()));
        QCOMPARE(texts(*b.view, RightColumn), (QStringList{"10,0000", "1,0000", "3,0000", "0,3000", "6,5000"}));
        // The cursor line stands at the cursor's X across the left axis.
        const auto *line = qobject_cast<QCPCurve *>(b.series(3));
        QCOMPARE(line->dataCount(), 2);
        QCOMPARE(line->data()->at(0)->key, 0.3);
        // The right spinner may not go below the left cursor.
        QCOMPARE(b.view->VGRightMove->minimum(), 3);

        // A step of 10 from the right end stops on the left cursor.
        b.view->SetIncrement->setValue(10);
        QCOMPARE(b.view->VGRightMove->singleStep(), 10);
        // 10 − 10 = 0 would pass the left cursor, so the step stops at 3. Stepping up again stops
        // at the last point, 10.
        b.view->VGRightMove->stepBy(-1);
        QCOMPARE(b.view->cursors(), (curvesegments::Cursors{3, 3}));
        b.view->VGRightMove->stepBy(1);
        QCOMPARE(b.view->cursors(), (curvesegments::Cursors{3, 10}));
        b.view->SetIncrement->setValue(1);
        // With the step back at 1, two steps down put the right cursor on 8, and the left
        // spinner's maximum follows it.
        b.view->VGRightMove->stepBy(-2);
        QCOMPARE(texts(*b.view, MiddleColumn), (QStringList{"8,0000", "0,8000", "3,0000", "0,3000", "5,5000"}));
        QCOMPARE(texts(*b.view, RightColumn), (QStringList{"10,0000", "1,0000", "8,0000", "0,8000", "9,0000"}));
        QCOMPARE(b.view->VGLeftMove->maximum(), 8);
        // The spinner's own arrow moves by the step and stays in its range.
        b.view->VGLeftMove->stepBy(100);
        QCOMPARE(b.view->cursors(), (curvesegments::Cursors{8, 8}));
    }

    // The analysis reloads when the measurement changes, and only then: painting keeps the
    // cursors, a held refresh keeps everything until it is let go.
    void followsTheMeasurementNotThePaint()
    {
        Bench b;
        b.view->show();
        b.view->VGLeftMove->stepBy(4);
        // A repaint and the events it posts must not reset the cursor.
        b.view->repaint();
        QApplication::processEvents();
        QCOMPARE(b.view->cursors().left, 4);

        // Locating Lnr 2 is enough to reload: 21 points, cursors 0 and 20, and figures cleared.
        QVERIFY(b.measurements().locate(QStringLiteral("Lnr"), 2));
        QCOMPARE(b.view->DBText1->text(), QStringLiteral("2"));
        QCOMPARE(pointsOf(b.series(0)), 21);
        QCOMPARE(b.view->cursors(), (curvesegments::Cursors{0, 20}));
        QCOMPARE(b.figure("LEFTMax")->text(), QString());

        // With auto refresh held, moving back to Lnr 1 leaves the window on 2 until the refresh is
        // let go; then it catches up.
        b.view->setAutoRefresh(false);
        QVERIFY(b.measurements().locate(QStringLiteral("Lnr"), 1));
        QCOMPARE(b.view->DBText1->text(), QStringLiteral("2"));
        b.view->setAutoRefresh(true);
        QCOMPARE(b.view->DBText1->text(), QStringLiteral("1"));
        QCOMPARE(pointsOf(b.series(0)), 11);

        // Hidden, it follows nothing; shown again, it reads the measurement anew.
        b.view->hide();
        QVERIFY(b.measurements().locate(QStringLiteral("Lnr"), 2));
        QCOMPARE(b.view->DBText1->text(), QStringLiteral("1"));
        b.view->show();
        QCOMPARE(b.view->DBText1->text(), QStringLiteral("2"));
    }

    void curvesOffered_data()
    {
        // The columns are the plan's Reihen, channel A's device code, whether return points exist,
        // the curve spinner's maximum, and AnalysisSeries after choosing curve 2.
        QTest::addColumn<int>("reihen");
        QTest::addColumn<int>("deviceCode");
        QTest::addColumn<bool>("withReturn");
        QTest::addColumn<int>("curves");
        QTest::addColumn<int>("analysedWhenSecondChosen");
        QTest::newRow("one-curve plan: curve 1 only") << 1 << 0 << true << 1 << 0;
        // The return curve is series 8.
        QTest::newRow("two-curve plan with return points") << 2 << 0 << true << 2 << 8;
        // Without return points, choosing curve 2 falls back to series 0 and the spinner falls
        // back to 1.
        QTest::newRow("two-curve plan, no return points: back to curve 1") << 2 << 0 << false << 2 << 0;
        QTest::newRow("second channel device: three curves") << 1 << 52 << true << 3 << 8;
    }

    void curvesOffered()
    {
        QFETCH(int, reihen);
        QFETCH(int, deviceCode);
        QFETCH(bool, withReturn);
        QVariantMap plan = EntryLimits;
        plan.insert(QStringLiteral("Reihen"), reihen);
        Bench b(AllPoints, plan, withReturn, deviceCode);
        b.view->show();
        QTEST(b.view->VGSeriesForAnalysis->maximum(), "curves");
        b.view->VGSeriesForAnalysis->setValue(2);
        QTEST(b.view->AnalysisSeries(), "analysedWhenSecondChosen");
        // The spinner shows 2 only when series 8 is analysed; otherwise it shows 1.
        QCOMPARE(b.view->VGSeriesForAnalysis->value(), b.view->AnalysisSeries() == 8 ? 2 : 1);
        if (b.view->AnalysisSeries() == 8) {
            // The return curve runs Y = 5 X backwards: its first point is its largest.
            b.view->VGLeftMove->stepBy(1);
            QCOMPARE(b.figure("LEFTMax")->text(), QStringLiteral("5,0000"));
        }
    }

    // Double click writes the picked figure into the first empty of Ein, Aus, Einx, Ausx and
    // ticks that point's item; a fifth writes nothing.
    void doubleClickFillsInOrder()
    {
        Bench b;
        b.view->show();
        // With the left cursor on 3, the four picked figures are 3, 0,3, 1,5 and 3 (left max, its
        // X, left mid Y, right min).
        b.view->VGLeftMove->stepBy(3);
        const QStringList order{"Ein", "Aus", "Einx", "Ausx"};
        const std::array<EvaluationPoint, 4> points{EvaluationPoint::Ein, EvaluationPoint::Aus, EvaluationPoint::Einx,
                                                    EvaluationPoint::Ausx};
        const std::array<const char *, 4> picked{"LEFTMax", "LEFTMaxX", "LEFTMidY", "RIGHTmin"};
        const std::array<double, 4> values{3.0, 0.3, 1.5, 3.0};
        for (std::size_t i = 0; i < points.size(); ++i) {
            b.doubleClick(picked[i]);
            // PickedValue holds the double-clicked label's text.
            QCOMPARE(b.view->PickedValue(), b.figure(picked[i])->text());
            QCOMPARE(b.measurements().asDouble(order[int(i)]), values[i]);
            QVERIFY(b.view->itemFor(points[i])->isChecked());
            // Only the point just written and those before it are ticked; later items stay
            // unticked.
            for (std::size_t later = i + 1; later < points.size(); ++later)
                QVERIFY(!b.view->itemFor(points[later])->isChecked());
        }
        // With all four points filled, a fifth double click changes no field and asks no question.
        b.doubleClick("RIGHTmax");
        for (std::size_t i = 0; i < points.size(); ++i)
            QCOMPARE(b.measurements().asDouble(order[int(i)]), values[i]);
        QVERIFY(b.db.dialogs.questions.isEmpty());
    }

    void doubleClickTicksAusWhenEinIsFilled()
    {
        Bench b;
        // Ein is set in the file and the table is refreshed, so the window starts with Ein already
        // held.
        b.db.execute({QStringLiteral("UPDATE StatMat SET Ein = 1.25 WHERE Lnr = 1")});
        b.measurements().refresh();
        b.view->show();
        b.view->VGLeftMove->stepBy(3);
        b.doubleClick("LEFTMax");
        // The pick skips the filled Ein and goes into Aus. Only Aus is ticked, and its item text
        // is the field label.
        QCOMPARE(b.measurements().asDouble(QStringLiteral("Ein")), 1.25);
        QCOMPARE(b.measurements().asDouble(QStringLiteral("Aus")), 3.0);
        QAction *aus = b.view->itemFor(EvaluationPoint::Aus);
        QVERIFY(aus->isChecked());
        QCOMPARE(aus->text(), b.measurements().label(QStringLiteral("Aus")));
        QVERIFY(!b.view->itemFor(EvaluationPoint::Ein)->isChecked());
    }

    void clearedFigureWritesNothing()
    {
        Bench b;
        b.view->show();
        // With no cursor moved, the middle figures are empty, so the pick is empty. Nothing is
        // written, not even by writeInto, and no verdict is stored.
        b.doubleClick("Midmax");
        QCOMPARE(b.view->PickedValue(), QString());
        QVERIFY(b.measurements().isNull(QStringLiteral("Ein")));
        b.view->writeInto(EvaluationPoint::Ausx);
        QVERIFY(b.measurements().isNull(QStringLiteral("Ausx")));
        QVERIFY(b.stored("UrteilCode").isNull());
    }

    // A pop-up item writes into its own point; over a held value it asks first, and No
    // keeps the value. Each write judges the measurement again, crossing the limit included.
    void popupAsksBeforeOverwritingAndJudgesAgain()
    {
        Bench b;
        b.view->show();
        b.view->VGLeftMove->stepBy(3);
        // pickFigure picks without a double click; the Ein item then writes the pick into Ein.
        b.view->pickFigure(b.figure("LEFTMax"));  // 3,0000: inside 2..4
        b.view->itemFor(EvaluationPoint::Ein)->trigger();
        QVERIFY(b.db.dialogs.questions.isEmpty());
        QCOMPARE(b.measurements().asDouble(QStringLiteral("Ein")), 3.0);
        // Both verdict codes stored in the file are 1 for a value inside 2..4.
        QCOMPARE(b.stored("UrteilCode1").toInt(), 1);
        QCOMPARE(b.stored("UrteilCode").toInt(), 1);

        b.view->pickFigure(b.figure("RIGHTmax"));  // 10,0000: above 4
        // The queued answer serves the confirm dialog. No is given here, so Ein keeps 3 and the
        // verdict stays 1; the question names the held value 3.
        b.db.dialogs.answers.enqueue(false);
        b.view->itemFor(EvaluationPoint::Ein)->trigger();
        QCOMPARE(b.db.dialogs.questions, QStringList{QStringLiteral("text 524: 3   ")});
        QCOMPARE(b.measurements().asDouble(QStringLiteral("Ein")), 3.0);
        QCOMPARE(b.stored("UrteilCode").toInt(), 1);

        // Yes overwrites Ein with 10, above the limit, so both verdict codes become 2 and
        // Bruchwahrscheinlichkeit is stored as 0.
        b.db.dialogs.answers.enqueue(true);
        b.view->itemFor(EvaluationPoint::Ein)->trigger();
        QCOMPARE(b.db.dialogs.questions.size(), 2);
        QCOMPARE(b.measurements().asDouble(QStringLiteral("Ein")), 10.0);
        QCOMPARE(b.stored("UrteilCode1").toInt(), 2);
        QCOMPARE(b.stored("UrteilCode").toInt(), 2);
        QCOMPARE(b.stored("Bruchwahrscheinlichkeit").toDouble(), 0.0);
    }

    void popupItemsFollowThePlanOptions()
    {
        // Only CheckEinY and CheckAusX are set, so only the Ein and Ausx items are shown.
        Bench b({{O::CheckEinY, 1}, {O::CheckAusX, 1}}, EntryLimits);
        b.view->show();
        QVERIFY(b.view->itemFor(EvaluationPoint::Ein)->isVisible());
        QVERIFY(!b.view->itemFor(EvaluationPoint::Einx)->isVisible());
        QVERIFY(!b.view->itemFor(EvaluationPoint::Aus)->isVisible());
        QVERIFY(b.view->itemFor(EvaluationPoint::Ausx)->isVisible());
        // Every item, hidden or not, takes its text from the field label of its evaluation point.
        for (EvaluationPoint p : AllEvaluationPoints)
            QCOMPARE(b.view->itemFor(p)->text(), b.measurements().label(evaluationpoints::fieldName(p)));
    }

    // Written figures reach the file when the window closes: the record is posted and the
    // main window's forced write runs.
    void closeStoresTheWrittenFigure()
    {
        Bench b;
        b.view->show();
        // The left cursor on 2 makes LEFTMaxX 0,2, which goes into the empty Ein.
        b.view->VGLeftMove->stepBy(2);
        b.doubleClick("LEFTMaxX");
        // The double click writes only to the table. The save runs once when Esc closes the
        // window, leaving the table in Browse and 0.2 in the file.
        QCOMPARE(b.saved, 0);
        QTest::keyClick(b.view.get(), Qt::Key_Escape);
        QVERIFY(!b.view->isVisible());
        QCOMPARE(b.saved, 1);
        QCOMPARE(b.db.dm->TStatMat->state(), Table::State::Browse);
        QCOMPARE(b.stored("Ein").toDouble(), 0.2);
    }

    void copiesTheGraphsFrames()
    {
        // The plan gives frame F1 the corners X 0,2..0,6 and Y 1..5.
        Bench b({{O::CheckF1, 1}}, {{QStringLiteral("F1x1"), 0.2}, {QStringLiteral("F1x2"), 0.6},
                                    {QStringLiteral("F1y1"), 1.0}, {QStringLiteral("F1y2"), 5.0}});
        b.graph->BarOff();
        b.view->show();
        // The copied frame series start at FirstCopiedSeries. The first of them has two points,
        // and the one four after it has none.
        const int bottom = TFormDataView::FirstCopiedSeries;
        QCOMPARE(pointsOf(b.series(bottom)), 2);
        // The chart carries eight marks, each reading a single space.
        QCOMPARE(markTexts(*b.view->DBChart1), QStringList(8, QStringLiteral(" ")));
        QVERIFY(b.series(bottom)->visible());
        QCOMPARE(pointsOf(b.series(bottom + 4)), 0);
        // ToolButton2 hides the copied series and removes the marks; a second click shows the
        // series again.
        b.view->ToolButton2->click();
        QVERIFY(!b.series(bottom)->visible());
        QVERIFY(markTexts(*b.view->DBChart1).isEmpty());
        b.view->ToolButton2->click();
        QVERIFY(b.series(bottom)->visible());
    }

    void toleranceCurveOnRequest_data()
    {
        QTest::addColumn<bool>("planHasCurve");
        QTest::newRow("plan with a tolerance curve") << true;
        QTest::newRow("plan without") << false;
    }

    void toleranceCurveOnRequest()
    {
        QFETCH(bool, planHasCurve);
        QVariantMap plan;
        // KurveCode 4 ties the plan to the tolerance list with TolCode 4 inserted below.
        if (planHasCurve)
            plan.insert(QStringLiteral("KurveCode"), 4);
        Bench b(AllPoints, plan);
        b.db.insert(QStringLiteral("TolList"), {{QStringLiteral("TolCode"), 4}});
        // Three rows of tolerance values, with upper Y = 12 i and lower Y = 8 i for X = i.
        for (int i = 0; i < 3; ++i)
            b.db.insert(QStringLiteral("TolWerte"), {{QStringLiteral("TolCode"), 4}, {QStringLiteral("ObenX"), i},
                                                     {QStringLiteral("ObenY"), 12.0 * i}, {QStringLiteral("UntenX"), i},
                                                     {QStringLiteral("UntenY"), 8.0 * i}});
        b.view->show();
        // Series 6 gets the three points only when the plan names the curve. Series 6 and 7 stay
        // hidden until ToolButton3 is clicked, and then show only when the plan has a curve.
        QCOMPARE(pointsOf(b.series(6)), planHasCurve ? 3 : 0);
        QVERIFY(!b.series(6)->visible() && !b.series(7)->visible());
        b.view->ToolButton3->click();
        QCOMPARE(b.series(6)->visible(), planHasCurve);
        QCOMPARE(b.series(7)->visible(), planHasCurve);
    }
};

// QTEST_MAIN builds the application and runs each private slot. The moc include is needed for the
// Q_OBJECT class declared in this file.
QTEST_MAIN(TestFormDataView)
#include "tst_formdataview.moc"
