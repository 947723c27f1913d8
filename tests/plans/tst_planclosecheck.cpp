// Close checks of the plan editor: each check with its message slot and control, in order.
#include "globals.h"
#include "globalsfixture.h"
#include "messages.h"
#include "planclosecheck.h"
#include "planfieldcaptions.h"
#include "planoptions.h"
#include "settableglobals.h"

#include <QLocale>
#include <QTest>
#include <QVariantMap>

using Option = PlanOptions::Option;

namespace {

// A plan that passes every check with every window and frame active.
QVariantMap goodPlan()
{
    // Each upper limit is above its lower limit, and Num3 (cycles) of 3 lets a keep count of "1"
    // pass. Int2, Int3 and ProzentMax1 are filled, so no check fails.
    QVariantMap plan{
        {"LookAblauf", "Einzelmessung"}, {"LookYType", "Kraft"}, {"LookYScale", "N"},
        {"LookXType", "Weg"}, {"LookXScale", "mm"}, {"Step", 5.0}, {"Num3", 3}, {"Int2", 1},
        {"Int3", 0}, {"MaxL", 1.0}, {"MaxU", 2.0}, {"MidL", 1.0}, {"MidU", 2.0}, {"MinL", 1.0},
        {"MinU", 2.0}, {"ProzentMax1", 100.0}};
    // Adds the 16 frame corners F1x1 through F4y2, so every frame passes when active.
    for (int f = 1; f <= 4; ++f)
        for (const char *corner : {"x1", "x2", "y1", "y2"})
            plan.insert(QString("F%1%2").arg(f).arg(corner), 1.5);
    return plan;
}

} // namespace

class TestPlanCloseCheck : public GlobalsFixture
{
    Q_OBJECT

protected:
    void initTest() override;

private slots:
    void eachCheck_data();
    void eachCheck();
    void emptyCyclesBecomeOne();
};

void TestPlanCloseCheck::initTest()
{
    // Each message slot the checks use gets a distinct "text N", so a row can name the expected
    // slot by its number.
    for (int slot : {198, 246, 247, 249, 420, 447, 572, 585})
        settable::DictText[slot] = QString("text %1").arg(slot);
}

void TestPlanCloseCheck::eachCheck_data()
{
    // changes overrides goodPlan fields. The pseudo-keys "off" (an option to uncheck) and "motor"
    // are taken out before merging. flashes is how often the failing control flashes.
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QString>("keepText");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("flashes");

    const QVariant null;
    QTest::newRow("all pass") << QVariantMap{} << "1" << "" << "" << 0;
    // Both an invalid QVariant and, in the next row, an empty string count as an empty field.
    QTest::newRow("1 run mode empty") << QVariantMap{{"LookAblauf", null}} << "1"
                                      << "text 246" << "DBLookupComboBox7" << 5;
    QTest::newRow("2 Y quantity empty") << QVariantMap{{"LookYType", ""}} << "1"
                                        << "text 447" << "DBLookupComboBox1" << 5;
    QTest::newRow("3 Y unit empty") << QVariantMap{{"LookYScale", null}} << "1"
                                    << "text 447" << "DBLookupComboBox2" << 5;
    // Unlike the other lookups, an empty X quantity flashes its control only twice.
    QTest::newRow("4 X quantity empty flashes twice") << QVariantMap{{"LookXType", null}} << "1"
                                                      << "text 447" << "DBLookupComboBox3" << 2;
    QTest::newRow("5 X unit empty") << QVariantMap{{"LookXScale", null}} << "1"
                                    << "text 447" << "DBLookupComboBox4" << 5;
    QTest::newRow("6 motor without step") << QVariantMap{{"Step", null}, {"motor", true}} << "1"
                                          << "text 247" << "DBEdit2" << 5;
    QTest::newRow("6 no motor, step may be empty") << QVariantMap{{"Step", null}} << "1"
                                                   << "" << "" << 0;
    // With two failing fields, only the earlier check is reported.
    QTest::newRow("order: run mode before Y unit")
        << QVariantMap{{"LookAblauf", null}, {"LookYScale", null}} << "1"
        << "text 246" << "DBLookupComboBox7" << 5;
    // The Int2/Int3 check reports a message with no control to focus and no flashes.
    QTest::newRow("7 Int2 empty") << QVariantMap{{"Int2", null}} << "1" << "text 249" << "" << 0;
    QTest::newRow("7 Int3 empty") << QVariantMap{{"Int3", null}} << "1" << "text 249" << "" << 0;
    QTest::newRow("8 Max upper equal to lower") << QVariantMap{{"MaxU", 1.0}} << "1"
                                                << "text 572" << "EditMaxL" << 0;
    QTest::newRow("8 Max inactive may be equal") << QVariantMap{{"MaxU", 1.0}, {"off", int(Option::CheckMAX)}}
                                                 << "1" << "" << "" << 0;
    QTest::newRow("9 Mid upper below lower") << QVariantMap{{"MidU", 0.5}} << "1"
                                             << "text 572" << "EditMidL" << 0;
    QTest::newRow("10 Min upper empty") << QVariantMap{{"MinU", null}} << "1"
                                        << "text 572" << "EditMinL" << 0;
    // A keep count of 4 exceeds the 3 cycles in Num3.
    QTest::newRow("11 keep more than cycles") << QVariantMap{} << "4" << "text 198" << "" << 0;
    // A keep text that is not an integer gives a conversion message instead of a slot text and
    // focuses Edit1.
    QTest::newRow("11 keep not a number") << QVariantMap{} << "x"
                                          << "'x' is not a valid integer value." << "Edit1" << 0;
    // The frame message appends the frame number in parentheses. Each corner has its own control,
    // such as frame 3 y1 → EditFy5 and frame 4 y2 → EditFy8.
    QTest::newRow("12 frame 1 x1 empty") << QVariantMap{{"F1x1", null}} << "1"
                                         << "text 420 (1)" << "EditFx" << 5;
    QTest::newRow("12 frame 3 y1 empty") << QVariantMap{{"F3y1", null}} << "1"
                                         << "text 420 (3)" << "EditFy5" << 5;
    QTest::newRow("12 frame 4 y2 empty") << QVariantMap{{"F4y2", null}} << "1"
                                         << "text 420 (4)" << "EditFy8" << 5;
    QTest::newRow("12 frame 2 inactive may be empty")
        << QVariantMap{{"F2x1", null}, {"off", int(Option::CheckF2)}} << "1" << "" << "" << 0;
    // Frame 2 has both y1 and x2 empty; EditFx4 is reported, so x2 is checked before y1.
    QTest::newRow("12 corners checked x1 x2 y1 y2") << QVariantMap{{"F2y1", null}, {"F2x2", null}}
                                                    << "1" << "text 420 (2)" << "EditFx4" << 5;
    // Fails only because ProzentMax1YN is checked in eachCheck.
    QTest::newRow("13 percent of max zero") << QVariantMap{{"ProzentMax1", 0.0}} << "1"
                                            << "text 585" << "" << 0;
}

void TestPlanCloseCheck::eachCheck()
{
    QFETCH(QVariantMap, changes);
    QFETCH(QString, keepText);
    QFETCH(QString, message);
    QFETCH(QString, control);
    QFETCH(int, flashes);

    QVariantMap plan = goodPlan();
    PlanOptions options;
    // Checking every Check-kind position activates every window and frame, so their limit and
    // corner checks run.
    for (const auto &p : PlanOptions::positions()) {
        if (p.kind == PlanOptions::Kind::Check)
            options.setChecked(p.option, true);
    }
    // Set separately so that the percent-of-max check applies in every row.
    options.setChecked(Option::ProzentMax1YN, true);
    // take removes the pseudo-key, so it is never inserted into the plan as a field.
    if (changes.contains("off"))
        options.setChecked(Option(changes.take("off").toInt()), false);
    // take on an absent key returns an invalid QVariant, so rows without "motor" run with no
    // motor.
    const bool motor = changes.take("motor").toBool();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        plan.insert(it.key(), it.value());

    const auto result = PlanCloseCheck::run({
        .field = [&plan](const QString &f) { return plan.value(f); },
        .options = &options,
        .motorConnected = motor,
        .cycleKeepText = keepText,
        .cycleMaxText = plan.value("Num3").toString(),
    });
    // A failure is present exactly when the row expects a message.
    QCOMPARE(result.failure.has_value(), !message.isEmpty());
    if (!result.failure)
        return;
    // A window's message goes on with the fields of its limits and the lower limit's value.
    const QString text = result.failure->message();
    // The first line of the message is the slot text; any further lines are details.
    QCOMPARE(text.section(u'\n', 0, 0), message);
    // For window rows the limit field names come from the control. "EditMaxL" gives lower "MaxL"
    // and upper "MaxU". The detail line is UpperLimitRange filled with the upper caption, the
    // lower value in the default locale, and the lower caption.
    if (message == QLatin1String("text 572")) {
        const QString lower = control.mid(4);
        const QString upper = control.mid(4).replace(u'L', u'U');
        QCOMPARE(text.section(u'\n', 1),
                 msgText(Msg::UpperLimitRange)
                     .arg(planfieldcaptions::of("Edit" + upper), QLocale().toString(plan.value(lower).toDouble()),
                          planfieldcaptions::of(control)));
    }
    QCOMPARE(result.failure->control, control);
    QCOMPARE(result.failure->flashes, flashes);
}

// Empty cycles are repaired to 1 before the later checks compare against them.
void TestPlanCloseCheck::emptyCyclesBecomeOne()
{
    QVariantMap plan = goodPlan();
    plan.insert("Num3", QVariant());
    PlanOptions options;
    // One Input is reused, so the second run differs only in its keep text.
    auto input = PlanCloseCheck::Input{
        .field = [&plan](const QString &f) { return plan.value(f); },
        .options = &options,
        .motorConnected = false,
        .cycleKeepText = "1",
        .cycleMaxText = "",
    };
    auto result = PlanCloseCheck::run(input);
    // With Num3 empty, cycles are repaired to 1, so a keep count of 1 passes.
    QVERIFY(result.setCyclesToOne);
    QVERIFY(!result.failure);
    input.cycleKeepText = "2";
    // A keep count of 2 now fails against the repaired 1 rather than the empty cycleMaxText.
    result = PlanCloseCheck::run(input);
    QVERIFY(result.setCyclesToOne);
    QCOMPARE(result.failure->slot, TextSlot::CycleKeepTooHigh);
}

QTEST_GUILESS_MAIN(TestPlanCloseCheck)
#include "tst_planclosecheck.moc"
