// The rights check: the logged-on tester's flags decide; nobody logged on, an unknown
// tester and right numbers outside 1..12 are refused with the message; the tester window
// stays open to all while no tester may manage testers.
#include "globals.h"
#include "rights.h"
#include "scripteddialogs.h"
#include "uitexts.h"

#include <QTest>

namespace {

// Sets only the given right. Rights count from 1, so right n sits at index n-1: right 6 sets
// flags[5]. A number outside 1..Count leaves every flag unset.
rights::Flags onlyRight(int right)
{
    rights::Flags flags{};
    if (right >= 1 && right <= rights::Count)
        flags[std::size_t(right - 1)] = true;
    return flags;
}

// Every flag is set, so in the refusals test a refusal can only come from the tester or from the
// right number.
rights::Flags allRights()
{
    rights::Flags flags{};
    flags.fill(true);
    return flags;
}

} // namespace

class TestRights : public QObject
{
    Q_OBJECT
private slots:
    // Clears the rights state and sets the refusal text before each test. Results do not carry
    // over, and the dialogs can be compared with "refused".
    void init()
    {
        rights::reset();
        setUiText(TextSlot::RightRefused, QStringLiteral("refused"));
    }

    void eachFlagGrantsOnlyItsRight_data()
    {
        QTest::addColumn<int>("held");
        // One row for each right from 1 to Count.
        for (int right = 1; right <= rights::Count; ++right)
            QTest::addRow("right %d", right) << right;
    }

    void eachFlagGrantsOnlyItsRight()
    {
        QFETCH(int, held);
        ScriptedDialogs dialogs;
        // Tester 7 holds only the one right. Logging on as 7 makes CheckRight depend on that flag
        // alone.
        rights::setTesters({{.code = 7, .flags = onlyRight(held)}});
        rights::setActiveTester(7);
        for (int right = 1; right <= rights::Count; ++right)
            QCOMPARE(CheckRight(right), right == held);
        // Each refused right shows one dialog. With one of Count rights held, Count-1 dialogs
        // appear, and the first one carries the refusal text.
        QCOMPARE(dialogs.shown.size(), rights::Count - 1);
        QCOMPARE(dialogs.shown.first().text, QStringLiteral("refused"));
    }

    void refusals_data()
    {
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("right");
        // Active 0 means nobody is logged on, and 99 is not a listed tester. Rights 0, 13 and -1
        // lie outside the valid numbers even though tester 7 holds every flag.
        QTest::newRow("nobody logged on") << 0 << 1;
        QTest::newRow("unknown tester") << 99 << 1;
        QTest::newRow("right 0") << 7 << 0;
        QTest::newRow("right 13") << 7 << 13;
        QTest::newRow("negative right") << 7 << -1;
    }

    void refusals()
    {
        QFETCH(int, active);
        QFETCH(int, right);
        ScriptedDialogs dialogs;
        rights::setTesters({{.code = 7, .flags = allRights()}});
        rights::setActiveTester(active);
        // CheckRight shows exactly one warning dialog. holds() then gives the same answer without
        // showing another.
        QVERIFY(!CheckRight(right));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, UserDialogs::Kind::Warning);
        QVERIFY(!rights::holds(right));
        QCOMPARE(dialogs.shown.size(), 1);  // holds() asks silently
    }

    void testerWindowBootstrap_data()
    {
        QTest::addColumn<std::vector<rights::Tester>>("testers");
        QTest::addColumn<int>("active");
        QTest::addColumn<bool>("allowed");
        // The manager holds only ManageTesters and the plain tester holds only Measure.
        const rights::Tester manager{.code = 1, .flags = onlyRight(rights::ManageTesters)};
        const rights::Tester plain{.code = 2, .flags = onlyRight(rights::Measure)};
        // The tester window is open to anyone while no tester holds ManageTesters. Once a manager
        // exists, only a logged-on manager gets in.
        QTest::newRow("no testers, nobody logged on") << std::vector<rights::Tester>{} << 0 << true;
        QTest::newRow("nobody holds right 6") << std::vector<rights::Tester>{plain} << 2 << true;
        QTest::newRow("nobody holds right 6, nobody logged on") << std::vector<rights::Tester>{plain} << 0 << true;
        QTest::newRow("manager logged on") << std::vector<rights::Tester>{manager, plain} << 1 << true;
        QTest::newRow("other tester logged on") << std::vector<rights::Tester>{manager, plain} << 2 << false;
        QTest::newRow("nobody logged on, a manager exists") << std::vector<rights::Tester>{manager, plain} << 0 << false;
    }

    void testerWindowBootstrap()
    {
        QFETCH(std::vector<rights::Tester>, testers);
        QFETCH(int, active);
        QFETCH(bool, allowed);
        ScriptedDialogs dialogs;
        rights::setTesters(testers);
        rights::setActiveTester(active);
        // An allowed opening shows no dialog, and a refusal shows exactly one.
        QCOMPARE(CheckManageTesters(), allowed);
        QCOMPARE(dialogs.shown.size(), allowed ? 0 : 1);
        // The bootstrap opens only the tester window; right 6 itself still needs the flag.
        QCOMPARE(rights::holds(rights::ManageTesters), allowed && active == 1);
    }
};

QTEST_GUILESS_MAIN(TestRights)
#include "tst_rights.moc"
