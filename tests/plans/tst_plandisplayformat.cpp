// ChangeDispFormat: unit decimals to display formats, and which fields follow the X, Y1
// and Y2 decimals with and without the second instrument port.
#include "fieldinfo.h"
#include "fmessart.h"
#include "planfixture.h"
#include "plandisplayformat.h"

#include <QTest>

namespace {

QString formatOf(Table *table, const char *field)
{
    return table->field(QString::fromLatin1(field))->format;
}

} // namespace

class TestPlanDisplayFormat : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_fixture = std::make_unique<PlanFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void formatOfDecimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::newRow("0 decimals") << "0" << "0";
        QTest::newRow("1 decimal") << "1" << "0.0";
        QTest::newRow("2 decimals") << "2" << "0.00";
        QTest::newRow("3 decimals") << "3" << "0.000";
        QTest::newRow("4 decimals") << "4" << "0.0000";
        QTest::newRow("7 decimals") << "7" << "0.0000";
        QTest::newRow("negative") << "-1" << "0.0000";
        QTest::newRow("no unit chosen") << "" << "0.00";
        QTest::newRow("no number") << "x" << "0.00";
    }
    void formatOfDecimals()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QCOMPARE(PlanDisplayFormat::formatFor(PlanDisplayFormat::decimalsOf(text)), format);
    }

    // X 3, Y1 1, Y2 4 decimals: "0.000", "0.0", "0.0000".
    void fieldsByUnit_data()
    {
        QTest::addColumn<bool>("useCom2");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("format");
        const struct { const char *component, *field, *one, *two; } rows[] = {
            {"TabMessArt", "MaxL", "0.0", "0.0"},       {"TabMessArt", "MaxU", "0.0", "0.0"},
            {"TabMessArt", "MidL", "0.0", "0.0000"},    {"TabMessArt", "MidU", "0.0", "0.0000"},
            {"TabMessArt", "MinL", "keep", "0.0000"},   {"TabMessArt", "MinU", "keep", "0.0000"},
            {"TabTolWerte", "ObenY", "0.0", "0.0"},     {"TabTolWerte", "UntenX", "0.000", "0.000"},
            {"TWerteSt", "Haerte", "0.0", "0.0"},       {"TWerteStat", "Haerte", "0.0", "0.0"},
            {"Table2", "Haerte", "0.0", "0.0"},         {"Table2", "Tiefe", "0.000", "0.000"},
            {"Table2", "Haerte2", "0.0", "0.0000"},     {"Table2", "Tiefe2", "0.000", "0.0000"},
            {"TStatMat", "Max", "0.0", "0.0"},          {"TStatMat", "MaxP", "0.000", "0.000"},
            {"TStatMat", "Mittelwert", "0.0", "0.0000"}, {"TStatMat", "Min", "0.0", "keep"},
            {"TStatMat", "Ein", "0.0", "keep"},         {"TStatMat", "Range", "0.0", "0.0"},
            {"TStatMat", "Max2", "0.0", "0.0"},
            {"TStatAll", "Mittelwert", "0.0", "0.0"},   {"TStatAll", "Range", "0.0", "0.0"},
        };
        for (const auto &row : rows) {
            QTest::addRow("one port: %s.%s", row.component, row.field) << false << row.component << row.field << row.one;
            QTest::addRow("second port: %s.%s", row.component, row.field) << true << row.component << row.field << row.two;
        }
    }
    void fieldsByUnit()
    {
        QFETCH(bool, useCom2);
        QFETCH(QString, component);
        QFETCH(QString, field);
        QFETCH(QString, format);
        Table *table = m_fixture->dm->component(component);
        QVERIFY(table);
        const QString before = table->field(field)->format = QStringLiteral("kept");
        PlanDisplayFormat::apply(*m_fixture->dm, {"3", "1", "4"}, useCom2);
        QCOMPARE(table->field(field)->format, format == "keep" ? before : format);
    }

    void readsTheEditorsDecimalEdits()
    {
        QVariantMap plan = PlanFixture::goodPlan("Drei");
        plan.insert("YaxScaleCode", 2);   // kN, 3 decimals
        m_fixture->addPlan(plan);
        TFMessArt editor;
        editor.Prepare();
        PlanDisplayFormat::ChangeDispFormat(editor, *m_fixture->dm, false);
        QCOMPARE(formatOf(m_fixture->dm->Table2, "Haerte"), QStringLiteral("0.000"));
        QCOMPARE(formatOf(m_fixture->dm->Table2, "Tiefe"), QStringLiteral("0.000"));
    }

private:
    std::unique_ptr<PlanFixture> m_fixture;
};

QTEST_MAIN(TestPlanDisplayFormat)
#include "tst_plandisplayformat.moc"
