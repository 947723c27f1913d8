// The overload limit: reached at |value| >= limit, reported once, re-armed by GetKraftMAx.
#include "globals.h"
#include "globalsfixture.h"
#include "overloadcheck.h"
#include "scripteddialogs.h"
#include "uitexts.h"

#include <QTest>

// Each test builds its own OverloadCheck, so every case starts with the limit at 99999 and with
// nothing reported yet.
class TestOverloadCheck : public GlobalsFixture
{
    Q_OBJECT

protected:
    // The message text is fixed here so that reportedOnceUntilRearmed can compare the shown dialog
    // with it.
    void initTest() override { setUiText(TextSlot::OverloadMessage, QStringLiteral("Overload")); }

private slots:
    void reachesTheLimit_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("overload");
        // 99998.99 stays under 99999; the limit is reached on equality, and the negative row shows
        // that the magnitude is compared.
        QTest::newRow("just below") << 99998.99 << false;
        QTest::newRow("at the limit") << 99999.0 << true;
        QTest::newRow("negative beyond") << -100000.0 << true;
        QTest::newRow("zero") << 0.0 << false;
    }
    void reachesTheLimit()
    {
        QFETCH(double, value);
        QFETCH(bool, overload);
        ScriptedDialogs dialogs;
        OverloadCheck check;
        QCOMPARE(check.TestOverLoad(value), overload);
        QCOMPARE(check.hit(), overload);
        QCOMPARE(dialogs.shown.size(), overload ? 1 : 0);
        // After a hit the limit is raised to 99999 × 2000; without a hit it stays at 99999.
        QCOMPARE(check.limit(), overload ? 99999.0 * 2000.0 : 99999.0);
    }

    void reportedOnceUntilRearmed()
    {
        ScriptedDialogs dialogs;
        OverloadCheck check;
        QVERIFY(check.TestOverLoad(150000.0));
        // 150000 is now below the raised limit, so neither the return value nor hit() reports
        // again and no second dialog appears until GetKraftMAx lowers the limit.
        QVERIFY(!check.TestOverLoad(150000.0));
        QVERIFY(!check.hit());
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().text, QStringLiteral("Overload"));
        check.GetKraftMAx();
        QVERIFY(check.TestOverLoad(150000.0));
        QCOMPARE(dialogs.shown.size(), 2);
    }
};

QTEST_MAIN(TestOverloadCheck)
#include "tst_overloadcheck.moc"
