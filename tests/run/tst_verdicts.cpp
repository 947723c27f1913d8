// Verdicts: the window test (option, null limits, inclusive and inverted bounds), the
// frame walk, and how the windows combine into the verdict codes.
#include "verdicts.h"

#include <QTest>

#include <vector>

namespace {

// Builds a WindowLimits from the option flag and the two limits, with an empty QString as its
// fourth member, so each data row can state a window in one call.
WindowLimits limits(bool on, std::optional<double> lower, std::optional<double> upper)
{
    return {on, lower, upper, QString()};
}

// Builds curve points from (x, y) pairs in the order given, numbering them 1, 2, 3… and setting
// their last two members to 0.0; for example, xy({{0.5, 15}, {1.5, 0}}) gives points 1 and 2.
std::vector<CurvePoint> xy(std::initializer_list<std::pair<double, double>> pairs)
{
    std::vector<CurvePoint> points;
    for (const auto &[x, y] : pairs)
        points.push_back({int(points.size() + 1), x, y, 0.0, 0.0});
    return points;
}

} // namespace

class TestVerdicts : public QObject
{
    Q_OBJECT

private slots:
    // Both bounds count as inside: with limits 1..2, the values 1.0 and 2.0 pass, while 0.999 and
    // 2.001 fail. A missing limit on either side lets any value pass, not only those on the open
    // side: with no lower limit and an upper limit of 2.0, the value 5.0 still passes.
    void window_data()
    {
        QTest::addColumn<WindowLimits>("window");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("passes");
        QTest::newRow("inside") << limits(true, 1.0, 2.0) << 1.5 << true;
        QTest::newRow("lower bound") << limits(true, 1.0, 2.0) << 1.0 << true;
        QTest::newRow("upper bound") << limits(true, 1.0, 2.0) << 2.0 << true;
        QTest::newRow("below") << limits(true, 1.0, 2.0) << 0.999 << false;
        QTest::newRow("above") << limits(true, 1.0, 2.0) << 2.001 << false;
        // When the lower limit is above the upper one, no value passes, not even 2.0, which equals
        // the lower limit.
        QTest::newRow("inverted limits") << limits(true, 2.0, 1.0) << 1.5 << false;
        QTest::newRow("inverted limits at bound") << limits(true, 2.0, 1.0) << 2.0 << false;
        QTest::newRow("option off") << limits(false, 1.0, 2.0) << 5.0 << true;
        QTest::newRow("null lower") << limits(true, std::nullopt, 2.0) << 5.0 << true;
        QTest::newRow("null upper") << limits(true, 1.0, std::nullopt) << -5.0 << true;
        QTest::newRow("equal limits") << limits(true, 3.0, 3.0) << 3.0 << true;
    }

    void window()
    {
        QFETCH(WindowLimits, window);
        QFETCH(double, value);
        QFETCH(bool, passes);
        QCOMPARE(windowPasses(window, value), passes);
    }

    // A frame is met when some point, from the first with x at or past x1 up to and including the
    // first point past x2, has y within 10..20. Points before x1 and points after that first point
    // past x2 are not looked at. Running out of points before x2 without a hit fails.
    void frame_data()
    {
        QTest::addColumn<std::vector<CurvePoint>>("points");
        QTest::addColumn<bool>("met");
        // Frame x 1..2, y 10..20.
        QTest::newRow("no points") << std::vector<CurvePoint>{} << false;
        QTest::newRow("never reaches x1") << xy({{0.1, 15}, {0.9, 15}}) << false;
        QTest::newRow("inside") << xy({{0.5, 0}, {1.5, 15}, {3, 0}}) << true;
        QTest::newRow("at x1 and y bound") << xy({{1.0, 20}}) << true;
        QTest::newRow("first point past x2 still tested") << xy({{1.5, 0}, {2.5, 10}}) << true;
        QTest::newRow("after first point past x2 ignored") << xy({{1.5, 0}, {2.5, 0}, {2.6, 15}}) << false;
        QTest::newRow("before x1 ignored") << xy({{0.5, 15}, {1.5, 0}, {2.5, 0}}) << false;
        QTest::newRow("runs out inside") << xy({{1.2, 0}, {1.8, 25}}) << false;
    }

    void frame()
    {
        QFETCH(std::vector<CurvePoint>, points);
        QFETCH(bool, met);
        // The frame's values are passed as x1, x2, y1, y2, matching the comment above the rows.
        QCOMPARE(GetFirstTolFrameOK(points, Frame{1.0, 2.0, 10.0, 20.0}), met);
    }

    // One failing window of each group, and the frame, each against an otherwise passing plan.
    void codes_data()
    {
        // Each row sets the failing windows to 11.0, which is outside the 0..10 limits that the
        // test applies to every window.
        QTest::addColumn<QList<ToleranceWindow>>("failing");
        QTest::addColumn<bool>("frameOn");
        QTest::addColumn<QList<int>>("codes");  // UrteilCode1, 2, 3, UrteilCode
        QTest::addColumn<double>("bruch");
        using W = ToleranceWindow;
        QTest::newRow("all pass") << QList<W>{} << false << QList<int>{1, 1, 1, 1} << 1.0;
        // Each failing window of the first group (EinY, Max, EinX, AusX, AusY) sets UrteilCode1
        // and the overall code to 2 and drops Bruchwahrscheinlichkeit to 0.0. A failing Mid sets
        // only UrteilCode2, and a failing Min sets only UrteilCode3; both leave it at 1.0.
        QTest::newRow("entry Y") << QList<W>{W::EinY} << false << QList<int>{2, 1, 1, 2} << 0.0;
        QTest::newRow("maximum") << QList<W>{W::Max} << false << QList<int>{2, 1, 1, 2} << 0.0;
        QTest::newRow("entry X") << QList<W>{W::EinX} << false << QList<int>{2, 1, 1, 2} << 0.0;
        QTest::newRow("exit X") << QList<W>{W::AusX} << false << QList<int>{2, 1, 1, 2} << 0.0;
        QTest::newRow("exit Y") << QList<W>{W::AusY} << false << QList<int>{2, 1, 1, 2} << 0.0;
        QTest::newRow("mean") << QList<W>{W::Mid} << false << QList<int>{1, 2, 1, 2} << 1.0;
        QTest::newRow("minimum") << QList<W>{W::Min} << false << QList<int>{1, 1, 2, 2} << 1.0;
        QTest::newRow("frame met") << QList<W>{} << true << QList<int>{1, 1, 1, 1} << 1.0;
    }

    void codes()
    {
        QFETCH(QList<ToleranceWindow>, failing);
        QFETCH(bool, frameOn);
        QFETCH(QList<int>, codes);
        QFETCH(double, bruch);
        // Every window is switched on with limits 0..10, and every figure is 5.0, so only the
        // windows listed in the row fail.
        PlanSnapshot plan;
        for (WindowLimits &w : plan.windows)
            w = limits(true, 0.0, 10.0);
        plan.useLimitFrame = frameOn;
        plan.frame1 = {1.0, 2.0, 10.0, 20.0};
        WindowFigures figures;
        figures.fill(5.0);
        for (ToleranceWindow w : failing)
            figures[std::size_t(w)] = 11.0;
        // The single point (1.5, 15) lies inside the frame, so the "frame met" row and all the
        // others keep FrameCheckOK true.
        const Verdict v = GetTolFrameOK(figures, plan, xy({{1.5, 15}}));
        QCOMPARE((QList<int>{v.UrteilCode1, v.UrteilCode2, v.UrteilCode3, v.UrteilCode}), codes);
        QCOMPARE(v.Bruchwahrscheinlichkeit, bruch);
        QVERIFY(v.FrameCheckOK);
    }

    // A missed frame alone sets the overall code to 2 while the three group codes stay 1.
    void frameFailsVerdict()
    {
        PlanSnapshot plan;
        plan.useLimitFrame = true;
        plan.frame1 = {1.0, 2.0, 10.0, 20.0};
        // The only point, at x 0.5, never reaches x1 = 1.0, so the frame walk finds nothing.
        const Verdict v = GetTolFrameOK(WindowFigures{}, plan, xy({{0.5, 15}}));
        QVERIFY(!v.FrameCheckOK);
        QCOMPARE((QList<int>{v.UrteilCode1, v.UrteilCode2, v.UrteilCode3, v.UrteilCode}), (QList<int>{1, 1, 1, 2}));
    }

    // Every option off (and no frame): everything passes whatever the figures.
    void allOff()
    {
        // The limits 0..1 would reject the figures of 100 if the windows were on, so a pass here
        // shows that the option flag decides.
        PlanSnapshot plan;
        for (WindowLimits &w : plan.windows)
            w = limits(false, 0.0, 1.0);
        WindowFigures figures;
        figures.fill(100.0);
        const Verdict v = GetTolFrameOK(figures, plan, {});
        QCOMPARE((QList<int>{v.UrteilCode1, v.UrteilCode2, v.UrteilCode3, v.UrteilCode}), (QList<int>{1, 1, 1, 1}));
        QCOMPARE(v.Bruchwahrscheinlichkeit, 1.0);
        QVERIFY(v.FrameCheckOK);
    }
};

// Runs the test class without a GUI application, since these checks show no windows.
QTEST_GUILESS_MAIN(TestVerdicts)
#include "tst_verdicts.moc"
