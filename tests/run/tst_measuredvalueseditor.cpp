// The editor's point edits against a real database: each edit and its undo, the
// correction's sign rules, point and range deletes scoped to one measurement, and
// rollback of everything when a statement or the re-evaluation fails.
#include "curvestore.h"
#include "editorfixture.h"
#include "measurementevaluation.h"
#include "pointrange.h"
#include "predicate.h"
#include "schema.h"
#include "storedevaluation.h"
#include "table.h"

#include <QDate>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// Picks which editor operation apply, undo and stateField turn to, so one table of data rows can
// drive all three edits.
enum class Edit { ZeroY, ZeroX, Correct };

// Both Korrigieren and its undo get this factor; with 0.5 a point moves by |0.5 y|, so Y = 2 moves
// X by 1.
constexpr double Factor = 0.5;

// The tolerance is relative to the expected value b but never below 1e-9 absolute. For b = 0.2 it
// is 1e-9; for b = 1000 it is 1e-6. This lets results such as 0.3 - 0.1 match despite rounding.
bool same(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

// Two empty values are equal, and an empty and a set value differ. Only when both are set are the
// numbers compared; the short circuit keeps *a and *b from being read when empty.
bool same(const std::optional<double> &a, const std::optional<double> &b)
{
    return a.has_value() == b.has_value() && (!a || same(*a, *b));
}

// Compares values only; numbers are checked apart.
void compareValues(const std::vector<TestPoint> &actual, const std::vector<TestPoint> &expected)
{
    // The sizes are checked first so the loop never indexes past the shorter vector. A failing
    // QTest macro returns from this helper only, and the test records the failure.
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // The point's index goes into each message so a failure names the point that differs.
        const QByteArray where = QByteArray::number(qulonglong(i));
        QVERIFY2(same(actual[i].tiefe, expected[i].tiefe), "Tiefe of point " + where);
        QVERIFY2(same(actual[i].haerte, expected[i].haerte), "Haerte of point " + where);
        QVERIFY2(same(actual[i].tiefe2, expected[i].tiefe2), "Tiefe2 of point " + where);
        QVERIFY2(same(actual[i].haerte2, expected[i].haerte2), "Haerte2 of point " + where);
    }
}

// Forwards to the editor call for the edit, with Factor for the correction. The final return false
// is reached only for a value outside the enum.
bool apply(MeasuredValuesEditor &editor, Edit edit, qint64 lnr, int reihen)
{
    switch (edit) {
    case Edit::ZeroY: return editor.zeroY(lnr, reihen);
    case Edit::ZeroX: return editor.zeroX(lnr, reihen);
    case Edit::Correct: return editor.Korrigieren(lnr, reihen, Factor);
    }
    return false;
}

// Each undo takes the same arguments as its edit. The correction's undo needs the same Factor to
// move the points back by the same amount.
bool undo(MeasuredValuesEditor &editor, Edit edit, qint64 lnr, int reihen)
{
    switch (edit) {
    case Edit::ZeroY: return editor.undoZeroY(lnr, reihen);
    case Edit::ZeroX: return editor.undoZeroX(lnr, reihen);
    case Edit::Correct: return editor.undoKorrigieren(lnr, reihen, Factor);
    }
    return false;
}

// Names the StatMat field where each edit records its amount. editAndUndo expects the row's state
// value there after the edit and 0 after the undo.
QString stateField(Edit edit)
{
    switch (edit) {
    case Edit::ZeroY: return QStringLiteral("Horizontal");
    case Edit::ZeroX: return QStringLiteral("Vertikal");
    case Edit::Correct: return QStringLiteral("Reserve");
    }
    return {};
}

// Checks that the stored statistics and verdict are those the evaluation computes from the
// points as stored now.
void verifyEvaluated(EditorFixture &fixture, qint64 lnr)
{
    // Min and max run over the forward Y (haerte). With no points both stay 0 and only the count
    // is compared below.
    const auto points = fixture.points(lnr);
    double min = points.empty() ? 0.0 : points.front().haerte;
    double max = min;
    for (const TestPoint &point : points) {
        min = std::min(min, point.haerte);
        max = std::max(max, point.haerte);
    }
    // Anzahl must equal the number of stored points, also when there are none.
    QCOMPARE(fixture.field(lnr, QStringLiteral("Anzahl")).toInt(), int(points.size()));
    if (!points.empty()) {
        QVERIFY(same(fixture.field(lnr, QStringLiteral("Min")).toDouble(), min));
        QVERIFY(same(fixture.field(lnr, QStringLiteral("Max")).toDouble(), max));
        // Per this check, a maximum up to 100 counts as passed (1) and anything above as failed
        // (2).
        QCOMPARE(fixture.field(lnr, QStringLiteral("UrteilCode")).toInt(), max <= 100 ? 1 : 2);
    }
}

} // namespace

// Drives MeasuredValuesEditor against the EditorFixture's database, one slot per rule of the
// editor.
class TestMeasuredValuesEditor : public QObject
{
    Q_OBJECT

private slots:
    void editAndUndo_data();
    void editAndUndo();
    void evaluatesThePointsAsStored_data();
    void evaluatesThePointsAsStored();
    void storesTheEvaluationOfTheEditedPoints_data();
    void storesTheEvaluationOfTheEditedPoints();
    void correctionSigns_data();
    void correctionSigns();
    void zeroXWithoutPointsChangesNothing();
    void deletePointKeepsNumbers();
    void deleteRange_data();
    void deleteRange();
    void failedDeleteKeepsEveryPoint();
    void failedUpdateKeepsEveryPoint();
    void failedEvaluationKeepsEverything();
};

// Each row gives an edit, the number of curves it works on (reihen), the stored points, the values
// and running numbers expected after the edit, and the amount stored in the edit's state field.
void TestMeasuredValuesEditor::editAndUndo_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("reihen");
    QTest::addColumn<std::vector<TestPoint>>("points");
    QTest::addColumn<std::vector<TestPoint>>("edited");
    QTest::addColumn<std::vector<int>>("editedNumbers");
    QTest::addColumn<double>("state");
    // The value columns the edit tells its callers it changed: the running numbers only
    // when it renumbered them, which its undo never does; none when it hands no points over
    // (numbers other than 1..n that it keeps).
    QTest::addColumn<std::vector<curvestore::PointColumn>>("changed");
    using C = curvestore::PointColumn;

    // Numbers with gaps show which edits renumber; the return curve shows which edits touch it.
    const std::vector<TestPoint> curves{{.nr = 2, .tiefe = 2, .haerte = 5, .tiefe2 = 7, .haerte2 = 9},
                                        {.nr = 4, .tiefe = 3, .haerte = 3, .tiefe2 = 6, .haerte2 = 4},
                                        {.nr = 9, .tiefe = 4, .haerte = 8, .tiefe2 = 5, .haerte2 = 6}};
    // The forward minimum is 3, so Y 5, 3, 8 becomes 2, 0, 5 and Horizontal reads 3. The return
    // curve keeps 9, 4, 6. Numbers 2, 4, 9 are renumbered to 1, 2, 3, so LaufendeNr is reported as
    // changed.
    QTest::newRow("Y zero, forward curve only")
        << Edit::ZeroY << 1 << curves
        << std::vector<TestPoint>{{.tiefe = 2, .haerte = 2, .tiefe2 = 7, .haerte2 = 9},
                                  {.tiefe = 3, .haerte = 0, .tiefe2 = 6, .haerte2 = 4},
                                  {.tiefe = 4, .haerte = 5, .tiefe2 = 5, .haerte2 = 6}}
        << std::vector<int>{1, 2, 3} << 3.0 << std::vector<C>{C::LaufendeNr, C::Haerte};
    // Both curves drop by the forward minimum 3: return Y 9, 4, 6 becomes 6, 1, 3. The return
    // curve's own minimum of 4 is not used.
    QTest::newRow("Y zero, both curves")
        << Edit::ZeroY << 2 << curves
        << std::vector<TestPoint>{{.tiefe = 2, .haerte = 2, .tiefe2 = 7, .haerte2 = 6},
                                  {.tiefe = 3, .haerte = 0, .tiefe2 = 6, .haerte2 = 1},
                                  {.tiefe = 4, .haerte = 5, .tiefe2 = 5, .haerte2 = 3}}
        << std::vector<int>{1, 2, 3} << 3.0 << std::vector<C>{C::LaufendeNr, C::Haerte, C::Haerte2};
    // Numbers 1, 2 already run from 1, so no renumbering is reported. The minimum 0.1 is
    // subtracted, and the expected 0.3 - 0.1 is written as that expression so it matches the
    // stored rounding.
    QTest::newRow("Y zero, fractional minimum")
        << Edit::ZeroY << 1
        << std::vector<TestPoint>{{.nr = 1, .tiefe = 0.1, .haerte = 0.3}, {.nr = 2, .tiefe = 0.2, .haerte = 0.1}}
        << std::vector<TestPoint>{{.tiefe = 0.1, .haerte = 0.3 - 0.1}, {.tiefe = 0.2, .haerte = 0.0}}
        << std::vector<int>{1, 2} << 0.1 << std::vector<C>{C::Haerte};
    // Numbers 1, 1, 2 are renumbered 1, 2, 3. The minimum 4 turns Y 4, 6, 5 into 0, 2, 1.
    QTest::newRow("Y zero, repeated number")
        << Edit::ZeroY << 1
        << std::vector<TestPoint>{{.nr = 1, .tiefe = 1, .haerte = 4}, {.nr = 1, .tiefe = 2, .haerte = 6},
                                  {.nr = 2, .tiefe = 3, .haerte = 5}}
        << std::vector<TestPoint>{{.tiefe = 1, .haerte = 0}, {.tiefe = 2, .haerte = 2}, {.tiefe = 3, .haerte = 1}}
        << std::vector<int>{1, 2, 3} << 4.0 << std::vector<C>{C::LaufendeNr, C::Haerte};
    // The first X, 2, is the offset: X 2, 3, 4 becomes 0, 1, 2 and Vertikal reads 2. With reihen 1
    // the return X stays 7, 6, 5.
    QTest::newRow("X zero, first X is the offset")
        << Edit::ZeroX << 1 << curves
        << std::vector<TestPoint>{{.tiefe = 0, .haerte = 5, .tiefe2 = 7, .haerte2 = 9},
                                  {.tiefe = 1, .haerte = 3, .tiefe2 = 6, .haerte2 = 4},
                                  {.tiefe = 2, .haerte = 8, .tiefe2 = 5, .haerte2 = 6}}
        << std::vector<int>{1, 2, 3} << 2.0 << std::vector<C>{C::LaufendeNr, C::Tiefe};
    // The return curve's first X, 1.5, lies left of the forward curve's first X, 2. Subtracting
    // 1.5 from both curves gives forward 0.5, 1.5 and return 0, 4.5.
    QTest::newRow("X zero, return curve starts left of the forward curve")
        << Edit::ZeroX << 2
        << std::vector<TestPoint>{{.nr = 1, .tiefe = 2, .haerte = 5, .tiefe2 = 1.5, .haerte2 = 9},
                                  {.nr = 2, .tiefe = 3, .haerte = 3, .tiefe2 = 6, .haerte2 = 4}}
        << std::vector<TestPoint>{{.tiefe = 0.5, .haerte = 5, .tiefe2 = 0, .haerte2 = 9},
                                  {.tiefe = 1.5, .haerte = 3, .tiefe2 = 4.5, .haerte2 = 4}}
        << std::vector<int>{1, 2} << 1.5 << std::vector<C>{C::Tiefe, C::Tiefe2};
    // The offset here is the last X, -1. Subtracting it adds 1 to every point, giving 6, 4, 0, and
    // Vertikal records -1.
    QTest::newRow("X zero, last X left of the first")
        << Edit::ZeroX << 1
        << std::vector<TestPoint>{{.nr = 1, .tiefe = 5, .haerte = 1}, {.nr = 2, .tiefe = 3, .haerte = 1},
                                  {.nr = 3, .tiefe = -1, .haerte = 1}}
        << std::vector<TestPoint>{{.tiefe = 6, .haerte = 1}, {.tiefe = 4, .haerte = 1}, {.tiefe = 0, .haerte = 1}}
        << std::vector<int>{1, 2, 3} << -1.0 << std::vector<C>{C::Tiefe};
    // Point 1: Y 2 moves X by 1, so forward 3 becomes 2 and return -3 becomes -2. Point 2: -4 with
    // Y -2 becomes -3, and return X 0 stays. Numbers 2, 5 are kept and no columns are reported.
    QTest::newRow("correction, both curves, numbers kept")
        << Edit::Correct << 2
        << std::vector<TestPoint>{{.nr = 2, .tiefe = 3, .haerte = 2, .tiefe2 = -3, .haerte2 = 2},
                                  {.nr = 5, .tiefe = -4, .haerte = -2, .tiefe2 = 0, .haerte2 = 8}}
        << std::vector<TestPoint>{{.tiefe = 2, .haerte = 2, .tiefe2 = -2, .haerte2 = 2},
                                  {.tiefe = -3, .haerte = -2, .tiefe2 = 0, .haerte2 = 8}}
        << std::vector<int>{2, 5} << 1.0 << std::vector<C>{};
    // Only the forward curve moves: 5 becomes 4 with Y 2, and -3 becomes -1 with Y 4 (move 2). X 0
    // stays. The return X values are unchanged.
    QTest::newRow("correction, forward curve only")
        << Edit::Correct << 1
        << std::vector<TestPoint>{{.nr = 1, .tiefe = 5, .haerte = 2, .tiefe2 = 7, .haerte2 = 9},
                                  {.nr = 3, .tiefe = -3, .haerte = 4, .tiefe2 = -6, .haerte2 = 4},
                                  {.nr = 4, .tiefe = 0, .haerte = 8, .tiefe2 = 5, .haerte2 = 6}}
        << std::vector<TestPoint>{{.tiefe = 4, .haerte = 2, .tiefe2 = 7, .haerte2 = 9},
                                  {.tiefe = -1, .haerte = 4, .tiefe2 = -6, .haerte2 = 4},
                                  {.tiefe = 0, .haerte = 8, .tiefe2 = 5, .haerte2 = 6}}
        << std::vector<int>{1, 3, 4} << 1.0 << std::vector<C>{};
}

// Runs the edit and then its undo on one measurement. A second measurement of the same sample
// holds the same points and must come out untouched.
void TestMeasuredValuesEditor::editAndUndo()
{
    QFETCH(Edit, edit);
    QFETCH(int, reihen);
    QFETCH(std::vector<TestPoint>, points);
    QFETCH(std::vector<TestPoint>, edited);
    QFETCH(std::vector<int>, editedNumbers);
    QFETCH(double, state);
    QFETCH(std::vector<curvestore::PointColumn>, changed);

    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    const qint64 lnr = fixture.addMeasurement(sample, points);
    const qint64 other = fixture.addMeasurement(sample, points, 2);

    // The editor's last error is shown when the edit is refused, so a failure tells why.
    QVERIFY2(apply(fixture.editor, edit, lnr, reihen), qPrintable(fixture.editor.lastError()));
    compareValues(fixture.points(lnr), edited);
    QCOMPARE(fixture.numbers(lnr), editedNumbers);
    QVERIFY(same(fixture.field(lnr, stateField(edit)).toDouble(), state));
    verifyEvaluated(fixture, lnr);
    QVERIFY(fixture.editor.changedColumns() == changed);
    // An undo never renumbers, so LaufendeNr is dropped from the columns the undo is expected to
    // report.
    std::erase(changed, curvestore::PointColumn::LaufendeNr);

    QVERIFY2(undo(fixture.editor, edit, lnr, reihen), qPrintable(fixture.editor.lastError()));
    compareValues(fixture.points(lnr), points);
    // After the undo the numbers stay as the edit left them; only the values go back.
    QCOMPARE(fixture.numbers(lnr), editedNumbers);
    QCOMPARE(fixture.field(lnr, stateField(edit)).toDouble(), 0.0);
    verifyEvaluated(fixture, lnr);
    QVERIFY(fixture.editor.changedColumns() == changed);

    // Re-evaluation must run exactly once per call, for this measurement only, and each time
    // inside the editor's transaction.
    QCOMPARE(fixture.reevaluation.calls, (QList<qint64>{lnr, lnr}));
    QVERIFY(fixture.reevaluation.alwaysInTransaction);
    compareValues(fixture.points(other), points);
}

// Keeps the points an edit hands over; null when the edit left them to be read.
class RecordingReevaluation final : public MeasurementReevaluation
{
public:
    // Holds a copy of the points of the last reevaluateWith call, or stays empty after a plain
    // reevaluate. The test can then tell whether the edit handed its points over.
    std::optional<std::vector<CurvePoint>> points;
    Result<void> reevaluate(Database &, qint64) override
    {
        points.reset();
        return {};
    }
    // The span only views the caller's points, so they are copied into the optional to outlive the
    // call.
    Result<void> reevaluateWith(Database &, qint64, std::span<const CurvePoint> given) override
    {
        points.emplace(given.begin(), given.end());
        return {};
    }
};

// Four rows per edit, named after its state field: numbered points, shuffled points on one or both
// curves, and shuffled points with one number set to NULL.
void TestMeasuredValuesEditor::evaluatesThePointsAsStored_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("reihen");
    QTest::addColumn<std::vector<TestPoint>>("points");
    QTest::addColumn<bool>("nullNumber");

    // Stored in another order than their numbers, with a gap, a repeated number and equal
    // maxima, whose order decides the maximum's X.
    const std::vector<TestPoint> shuffled{{.nr = 9, .tiefe = 4, .haerte = 8, .tiefe2 = 5, .haerte2 = 6},
                                          {.nr = 4, .tiefe = 3, .haerte = 8, .tiefe2 = 6, .haerte2 = 4},
                                          {.nr = 2, .tiefe = 2, .haerte = 5, .tiefe2 = 7, .haerte2 = 9},
                                          {.nr = 4, .tiefe = 1, .haerte = 8}};
    // Every edit is crossed with the same point sets, so each must hand over points in stored
    // order whatever the numbering.
    for (const Edit edit : {Edit::ZeroY, Edit::ZeroX, Edit::Correct}) {
        const QByteArray name = stateField(edit).toLatin1();
        QTest::newRow(name + ", numbered") << edit << 1 << EditorFixture::ramp(5) << false;
        QTest::newRow(name + ", shuffled, one curve") << edit << 1 << shuffled << false;
        QTest::newRow(name + ", shuffled, both curves") << edit << 2 << shuffled << false;
        QTest::newRow(name + ", a null number") << edit << 2 << shuffled << true;
    }
}

// The editor runs against the recording re-evaluation. After both the edit and its undo, the
// points handed over must match curvestore::readPoints one by one, in order.
void TestMeasuredValuesEditor::evaluatesThePointsAsStored()
{
    QFETCH(Edit, edit);
    QFETCH(int, reihen);
    QFETCH(std::vector<TestPoint>, points);
    QFETCH(bool, nullNumber);

    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    const qint64 lnr = fixture.addMeasurement(sample, points);
    // Clears the running number of the measurement's row with the smallest key (Nummer), to show
    // that a null number still passes through.
    if (nullNumber)
        QVERIFY(fixture.db().execute(QStringLiteral("UPDATE \"werte\" SET \"LaufendeNr\" = NULL WHERE \"Nummer\" = "
                                                    "(SELECT min(\"Nummer\") FROM \"werte\" WHERE \"LnrStatMat\" = ?)"),
                                     {lnr}));
    RecordingReevaluation recording;
    MeasuredValuesEditor editor(fixture.db(), recording);
    // A plain reevaluate call would reset the recording, so QVERIFY(recording.points) fails unless
    // both calls hand points over.
    for (const bool undoing : {false, true}) {
        QVERIFY2(undoing ? undo(editor, edit, lnr, reihen) : apply(editor, edit, lnr, reihen), qPrintable(editor.lastError()));
        QVERIFY(recording.points);
        const std::vector<CurvePoint> stored = curvestore::readPoints(fixture.db(), {double(sample), lnr});
        QCOMPARE(recording.points->size(), stored.size());
        for (std::size_t i = 0; i < stored.size(); ++i) {
            const CurvePoint &given = recording.points->at(i);
            QCOMPARE(given.laufendeNr, stored[i].laufendeNr);
            QCOMPARE(given.x, stored[i].x);
            QCOMPARE(given.y, stored[i].y);
            QCOMPARE(given.x2, stored[i].x2);
            QCOMPARE(given.y2, stored[i].y2);
        }
    }
}

// step counts how many edits of the sequence in the test run, in order, before the stored figures
// are checked.
void TestMeasuredValuesEditor::storesTheEvaluationOfTheEditedPoints_data()
{
    QTest::addColumn<int>("step");       // edits of the sequence below applied before checking
    QTest::addColumn<int>("urteilCode");

    // Points X = n, Y = 10 n, n = 1..10; the maximum window passes 95..1000.
    QTest::newRow("Y zero: maximum 90 fails") << 1 << VerdictFailed;
    QTest::newRow("undo Y zero: maximum 100 passes") << 2 << VerdictPassed;
    QTest::newRow("X zero") << 3 << VerdictPassed;
    QTest::newRow("undo X zero") << 4 << VerdictPassed;
    QTest::newRow("correction") << 5 << VerdictPassed;
    QTest::newRow("undo correction") << 6 << VerdictPassed;
    // Steps are cumulative: after the six edits and undos the points are back to Y 10..100.
    // Deleting point 10 leaves 90 as the maximum.
    QTest::newRow("delete point 10: maximum 90 fails") << 7 << VerdictFailed;
    // After point 10 went in step 7, deleting 1..8 leaves only point 9, too few to pass.
    QTest::newRow("delete range 1 - 8: too few points") << 8 << VerdictFailed;
}

// Checks the editor with the real StoredEvaluation. The figures stored in StatMat must equal a
// fresh evaluate() of the stored points under the same plan.
void TestMeasuredValuesEditor::storesTheEvaluationOfTheEditedPoints()
{
    QFETCH(int, step);
    QFETCH(int, urteilCode);

    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    const qint64 lnr = fixture.addMeasurement(sample, EditorFixture::ramp(10));
    PlanSnapshot plan;
    // Only the maximum window is on, passing maxima from 95 to 1000, so the verdict follows the
    // highest Y.
    plan.windows[std::size_t(ToleranceWindow::Max)] = {.on = true, .lower = 95.0, .upper = 1000.0};
    StoredEvaluation evaluation([plan] { return plan; });
    MeasuredValuesEditor editor(fixture.db(), evaluation);
    // deletePoint takes the row key (Nummer), not the running number, so the key of point 10 is
    // looked up first.
    const qint64 last = fixture.db().queryValue(
        QStringLiteral("SELECT \"Nummer\" FROM \"werte\" WHERE \"LnrStatMat\" = ? AND \"LaufendeNr\" = 10"), {lnr}).toLongLong();
    const std::function<bool()> edits[] = {
        [&] { return editor.zeroY(lnr, 1); },         [&] { return editor.undoZeroY(lnr, 1); },
        [&] { return editor.zeroX(lnr, 1); },         [&] { return editor.undoZeroX(lnr, 1); },
        [&] { return editor.Korrigieren(lnr, 1, Factor); }, [&] { return editor.undoKorrigieren(lnr, 1, Factor); },
        [&] { return editor.deletePoint(lnr, last); }, [&] { return editor.deleteRange(lnr, {.from = 1, .to = 8}); },
    };
    // Each step runs all earlier edits too, so a row checks the state after the whole prefix.
    for (int i = 0; i < step; ++i)
        QVERIFY2(edits[i](), qPrintable(editor.lastError()));

    // A fresh table, filtered to this measurement, reads the figures as stored rather than any
    // cached copy.
    Table statMat(fixture.db(), *schema::table(QStringLiteral("StatMat")));
    statMat.open();
    QVERIFY(statMat.setFilter(Predicate().equal(QStringLiteral("Lnr"), lnr)));
    const MeasurementEvaluation expected = evaluate(curvestore::readPoints(fixture.db(), {double(sample), lnr}), plan,
                                                    storedFiguresOf(statMat));
    // Without fields the loop below would check nothing.
    QVERIFY(!expected.statistics.fields.empty());
    for (const StatField &field : expected.statistics.fields)
        QVERIFY2(same(statMat.asDouble(field.name), field.value), qPrintable(field.name));
    QCOMPARE(statMat.asInt(QStringLiteral("UrteilCode")), expected.verdict.UrteilCode);
    QCOMPARE(statMat.asInt(QStringLiteral("UrteilCode1")), expected.verdict.UrteilCode1);
    QCOMPARE(statMat.asInt(QStringLiteral("UrteilCode")), urteilCode);
}

// Each row gives a point's X and Y, its X after Korrigieren, and its X after the undo.
void TestMeasuredValuesEditor::correctionSigns_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("corrected");
    QTest::addColumn<double>("undone");

    // Factor 0.5: the move is |0.5 y|.
    QTest::newRow("positive X moves down") << 3.0 << 2.0 << 2.0 << 3.0;
    QTest::newRow("negative X moves up") << -3.0 << 2.0 << -2.0 << -3.0;
    // The move uses |Y|, so Y -2 moves X by 1 just as Y 2 does.
    QTest::newRow("negative Y moves by its size") << 3.0 << -2.0 << 2.0 << 3.0;
    // X 0 is moved neither by the correction nor by its undo.
    QTest::newRow("zero X stays") << 0.0 << 4.0 << 0.0 << 0.0;
    // The sign is tested again after the first move: a small positive X crosses zero and
    // comes back, so it keeps its value; the undo then moves it up.
    QTest::newRow("small positive X keeps its value") << 0.5 << 2.0 << 0.5 << 1.5;
    // 1 - 1 = 0 and zero is not moved again. The undo leaves it at 0 too, so the original 1 is not
    // restored.
    QTest::newRow("X equal to the move becomes zero") << 1.0 << 2.0 << 0.0 << 0.0;
}

// A single-point measurement isolates one point's sign handling.
void TestMeasuredValuesEditor::correctionSigns()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, corrected);
    QFETCH(double, undone);

    EditorFixture fixture;
    const qint64 lnr = fixture.addMeasurement(fixture.addSample(), {{.nr = 1, .tiefe = x, .haerte = y}});
    QVERIFY(fixture.editor.Korrigieren(lnr, 1, Factor));
    QVERIFY(same(fixture.points(lnr).at(0).tiefe, corrected));
    QVERIFY(fixture.editor.undoKorrigieren(lnr, 1, Factor));
    QVERIFY(same(fixture.points(lnr).at(0).tiefe, undone));
}

// Zeroing X with no points succeeds and records no offset. An unknown measurement key fails and
// leaves an error text.
void TestMeasuredValuesEditor::zeroXWithoutPointsChangesNothing()
{
    EditorFixture fixture;
    const qint64 lnr = fixture.addMeasurement(fixture.addSample(), {});
    QVERIFY(fixture.editor.zeroX(lnr, 2));
    QCOMPARE(fixture.field(lnr, QStringLiteral("Vertikal")).toDouble(), 0.0);
    QVERIFY(!fixture.editor.zeroX(lnr + 100, 1));
    QVERIFY(!fixture.editor.lastError().isEmpty());
}

// Deleting one point must keep the other running numbers with the gap, re-evaluate, and stamp only
// this measurement with date, time and tester.
void TestMeasuredValuesEditor::deletePointKeepsNumbers()
{
    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    const qint64 lnr = fixture.addMeasurement(sample, EditorFixture::ramp(10));
    const qint64 other = fixture.addMeasurement(sample, EditorFixture::ramp(10), 2);
    const qint64 fifth = fixture.db().queryValue(
        QStringLiteral("SELECT \"Nummer\" FROM \"werte\" WHERE \"LnrStatMat\" = ? AND \"LaufendeNr\" = 5"), {lnr}).toLongLong();
    const qint64 otherFifth = fixture.db().queryValue(
        QStringLiteral("SELECT \"Nummer\" FROM \"werte\" WHERE \"LnrStatMat\" = ? AND \"LaufendeNr\" = 5"), {other}).toLongLong();

    // The tester code 7 set here must show up in PrueferCode after the delete.
    fixture.data.insert(QStringLiteral("SetUpSt"), {{QStringLiteral("ActiveUserCode"), 7}});
    // Taking the date before the call lets a run across midnight still pass the range check.
    const QDate before = QDate::currentDate();

    QVERIFY(fixture.editor.deletePoint(lnr, fifth));
    QCOMPARE(fixture.numbers(lnr), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10}));
    verifyEvaluated(fixture, lnr);
    const QDate stamped = QDate::fromString(fixture.field(lnr, QStringLiteral("Datum")).toString(), Qt::ISODate);
    QVERIFY(stamped >= before && stamped <= QDate::currentDate());
    QVERIFY(!fixture.field(lnr, QStringLiteral("Zeit")).isNull());
    QCOMPARE(fixture.field(lnr, QStringLiteral("PrueferCode")).toInt(), 7);
    // The other measurement of the same sample keeps its empty date.
    QVERIFY(fixture.field(other, QStringLiteral("Datum")).isNull());
    // A key of another measurement's point is not this measurement's point.
    QVERIFY(fixture.editor.deletePoint(lnr, otherFifth));
    QCOMPARE(fixture.numbers(other).size(), std::size_t(10));
}

// The range bounds come in as text, as a user types them. A refused row must leave all ten points.
void TestMeasuredValuesEditor::deleteRange_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<std::vector<int>>("left");

    const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("inside") << "3" << "5" << true << std::vector<int>{1, 2, 6, 7, 8, 9, 10};
    QTest::newRow("blanks around the numbers") << " 3 " << "5 " << true << std::vector<int>{1, 2, 6, 7, 8, 9, 10};
    QTest::newRow("whole curve") << "1" << "10" << true << std::vector<int>{};
    QTest::newRow("beyond the last point") << "9" << "99" << true << std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8};
    // Deletion runs from "from" up to "to" inclusive only when "from" is below "to": 3..5 removes
    // 3, 4, 5 while 3..3 removes nothing.
    QTest::newRow("from = to changes nothing") << "3" << "3" << true << all;
    QTest::newRow("from > to changes nothing") << "5" << "3" << true << all;
    QTest::newRow("letters refused") << "drei" << "5" << false << all;
    QTest::newRow("decimal refused") << "3" << "5.5" << false << all;
    QTest::newRow("blank refused") << "" << "5" << false << all;
    // Text that is not a whole number is refused by PointRange::parse itself, before any delete
    // runs.
    QTest::newRow("SQL-like text refused") << "1) or (1=1" << "5" << false << all;
    QTest::newRow("SQL-like upper bound refused") << "1" << "5 OR MainID >= 0" << false << all;
    QTest::newRow("statement appended refused") << "1" << "5; DELETE FROM werte" << false << all;
}

// Three measurements: one before in the same sample, the edited one with number 2, and one in
// another sample. Only the edited one may lose points.
void TestMeasuredValuesEditor::deleteRange()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, accepted);
    QFETCH(std::vector<int>, left);

    EditorFixture fixture;
    const qint64 sample = fixture.addSample();
    const qint64 before = fixture.addMeasurement(sample, EditorFixture::ramp(10));
    const qint64 lnr = fixture.addMeasurement(sample, EditorFixture::ramp(10), 2);
    const qint64 after = fixture.addMeasurement(fixture.addSample(QStringLiteral("S-2")), EditorFixture::ramp(10));

    QString error;
    const auto range = PointRange::parse(from, to, error);
    // A parsed range and an empty error go together; a refusal always comes with a message.
    QCOMPARE(range.has_value(), accepted);
    QCOMPARE(error.isEmpty(), accepted);
    if (range)
        QVERIFY(fixture.editor.deleteRange(lnr, *range));
    QCOMPARE(fixture.numbers(lnr), left);
    QCOMPARE(fixture.numbers(before).size(), std::size_t(10));
    QCOMPARE(fixture.numbers(after).size(), std::size_t(10));
    // The stored figures must match the points left, also when nothing was deleted.
    verifyEvaluated(fixture, lnr);
}

// A trigger aborts the delete at point 4 after point 3 is gone. Everything must roll back: all ten
// points and Anzahl 10, no re-evaluation, and no transaction left open.
void TestMeasuredValuesEditor::failedDeleteKeepsEveryPoint()
{
    EditorFixture fixture;
    const qint64 lnr = fixture.addMeasurement(fixture.addSample(), EditorFixture::ramp(10));
    // Point 3 goes first, then the statement fails at point 4.
    fixture.data.execute({QStringLiteral("CREATE TRIGGER failAtFour BEFORE DELETE ON \"werte\" "
                                         "WHEN old.\"LaufendeNr\" = 4 BEGIN SELECT RAISE(ABORT, 'disk gone'); END")});
    QVERIFY(!fixture.editor.deleteRange(lnr, {.from = 3, .to = 5}));
    QVERIFY(fixture.editor.lastError().contains(QStringLiteral("disk gone")));
    QCOMPARE(fixture.numbers(lnr).size(), std::size_t(10));
    QCOMPARE(fixture.field(lnr, QStringLiteral("Anzahl")).toInt(), 10);
    QVERIFY(fixture.reevaluation.calls.isEmpty());
    QVERIFY(!fixture.db().inTransaction());
}

// The same rollback for an update: the first points are already rewritten when point 4 fails, yet
// every value and Horizontal must be as before.
void TestMeasuredValuesEditor::failedUpdateKeepsEveryPoint()
{
    EditorFixture fixture;
    const auto points = EditorFixture::ramp(10);
    const qint64 lnr = fixture.addMeasurement(fixture.addSample(), points);
    // Points 1 to 3 are written first, then the update fails at point 4.
    fixture.data.execute({QStringLiteral("CREATE TRIGGER failAtFour BEFORE UPDATE ON \"werte\" "
                                         "WHEN old.\"LaufendeNr\" = 4 BEGIN SELECT RAISE(ABORT, 'disk gone'); END")});
    QVERIFY(!fixture.editor.zeroY(lnr, 1));
    QVERIFY(fixture.editor.lastError().contains(QStringLiteral("disk gone")));
    compareValues(fixture.points(lnr), points);
    QCOMPARE(fixture.field(lnr, QStringLiteral("Horizontal")).toDouble(), 0.0);
    QVERIFY(fixture.reevaluation.calls.isEmpty());
    QVERIFY(!fixture.db().inTransaction());
    // The same update runs once the cause is gone.
    fixture.data.execute({QStringLiteral("DROP TRIGGER failAtFour")});
    // The editor must stay usable after the rollback. The first ramp point holds the minimum, so
    // its Y becomes 0.
    QVERIFY2(fixture.editor.zeroY(lnr, 1), qPrintable(fixture.editor.lastError()));
    QCOMPARE(fixture.points(lnr).front().haerte, 0.0);
}

// The fixture's re-evaluation is made to fail. Its error becomes the editor's last error, and the
// point changes before it must be undone.
void TestMeasuredValuesEditor::failedEvaluationKeepsEverything()
{
    EditorFixture fixture;
    const auto points = EditorFixture::ramp(5);
    const qint64 lnr = fixture.addMeasurement(fixture.addSample(), points);
    fixture.reevaluation.failNext = true;
    QVERIFY(!fixture.editor.zeroY(lnr, 1));
    QCOMPARE(fixture.editor.lastError(), QStringLiteral("forced evaluation failure"));
    compareValues(fixture.points(lnr), points);
    QCOMPARE(fixture.field(lnr, QStringLiteral("Horizontal")).toDouble(), 0.0);
    // The flag is set again before the range delete, so that edit also meets a failing
    // re-evaluation and all five points must remain.
    fixture.reevaluation.failNext = true;
    QVERIFY(!fixture.editor.deleteRange(lnr, {.from = 1, .to = 5}));
    QCOMPARE(fixture.numbers(lnr).size(), std::size_t(5));
}

// The tests use no widgets, so QTest::GUILESS_MAIN starts a plain QCoreApplication.
QTEST_GUILESS_MAIN(TestMeasuredValuesEditor)
#include "tst_measuredvalueseditor.moc"
