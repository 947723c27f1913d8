// What a run takes from the plan when it starts: the codes as named types, and the upper
// limit of the plan's own active result field, whatever the graph window last drew.
#include "datamodulefixture.h"
#include "globals.h"
#include "runsettingsreader.h"
#include "table.h"

#include <QTest>

#include <optional>

class TestRunSettingsReader : public QObject
{
    Q_OBJECT

private slots:
    void activeLimitComesFromThePlan_data();
    void activeLimitComesFromThePlan();
    void codesBecomeNamedTypes();
};

namespace {

// Options with `checked` positions set to '1' and the active field (position 17) `field`.
QString options(std::initializer_list<int> checked, int field)
{
    QString text(80, u'0');
    for (int position : checked)
        text[position - 1] = u'1';
    text[16] = QChar(u'0' + field);
    return text;
}

struct PlanDb : DataModuleFixture
{
    explicit PlanDb(const QVariantMap &plan) : DataModuleFixture(QStringLiteral("settings.abs"))
    {
        insert(QStringLiteral("SetUpSt"), {{"ActiveUserCode", 1}, {"Reserve", QString(30, u'0')}});
        QVariantMap row{{"Code", 1}, {"Bezeichnung", "Plan"}, {"Reihen", 1}, {"MaxL", 10.0}, {"MaxU", 90.0},
                        {"MidL", 20.0}, {"MidU", 70.0}};
        row.insert(plan);
        insert(QStringLiteral("MessArt"), row);
        openAll();
        dm->TabMessArt->first();
    }
};

} // namespace

void TestRunSettingsReader::activeLimitComesFromThePlan_data()
{
    QTest::addColumn<QString>("kurveNach");
    QTest::addColumn<std::optional<double>>("limit");
    QTest::newRow("no result window: no limit, not the last plan's") << options({}, 0) << std::optional<double>();
    QTest::newRow("Max window before the graph drew") << options({18}, 0) << std::optional<double>(90.0);
    QTest::newRow("active field Mid") << options({18, 19}, 1) << std::optional<double>(70.0);
}

void TestRunSettingsReader::activeLimitComesFromThePlan()
{
    QFETCH(QString, kurveNach);
    QFETCH(std::optional<double>, limit);
    PlanDb db({{"KurveNach", kurveNach}});
    QCOMPARE(readRunSettings(*db.dm).ActiveLimitU, limit);
}

void TestRunSettingsReader::codesBecomeNamedTypes()
{
    PlanDb db({{"KurveNach", options({}, 0)}, {"KraftModus", 9}, {"X1kanalCode", 7}, {"XaxTypeCode", 3}});
    const RunSettings s = readRunSettings(*db.dm);
    QCOMPARE(s.KraftModus, RunMode::km9DriveStandstill);
    QCOMPARE(s.X1kanalCode, XSource::MotorPosition);
    QCOMPARE(s.XaxTypeCode, AxisType::Count);
}

QTEST_GUILESS_MAIN(TestRunSettingsReader)
#include "tst_runsettingsreader.moc"
