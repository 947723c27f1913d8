// ChangeDispFormat: unit decimals to display formats, and which fields follow the X, Y1
// and Y2 decimals with and without the second instrument port.
#include "fieldinfo.h"
#include "fmessart.h"
#include "planfixture.h"
#include "plandisplayformat.h"

#include <QTest>

namespace {

// Looks up the named field in the table and returns its display format string.
QString formatOf(Table *table, const char *field)
{
    return table->field(QString::fromLatin1(field))->format;
}

} // namespace

class TestPlanDisplayFormat : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around every test function and every data row, so each case
    // starts from a fresh fixture.
    void init() { m_fixture = std::make_unique<PlanFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void formatOfDecimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        // 0 to 4 decimals map directly. Counts above 4 and negative counts get four decimals, and
        // an empty or non-numeric text gets two.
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
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("format");
        // Each row holds the table, the field, and the expected format with one port and with the
        // second port. "keep" means apply must leave the format untouched. For example, MidL
        // follows Y1 (0.0) with one port but Y2 (0.0000) with the second.
        const struct { const char *table, *field, *one, *two; } rows[] = {
            {"MessArt", "MaxL", "0.0", "0.0"},       {"MessArt", "MaxU", "0.0", "0.0"},
            {"MessArt", "MidL", "0.0", "0.0000"},    {"MessArt", "MidU", "0.0", "0.0000"},
            {"MessArt", "MinL", "keep", "0.0000"},   {"MessArt", "MinU", "keep", "0.0000"},
            {"TolWerte", "ObenY", "0.0", "0.0"},     {"TolWerte", "UntenX", "0.000", "0.000"},
            {"werteSt", "Haerte", "0.0", "0.0"},       {"WerteStat", "Haerte", "0.0", "0.0"},
            {"werte", "Haerte", "0.0", "0.0"},         {"werte", "Tiefe", "0.000", "0.000"},
            {"werte", "Haerte2", "0.0", "0.0000"},     {"werte", "Tiefe2", "0.000", "0.0000"},
            {"StatMat", "Max", "0.0", "0.0"},          {"StatMat", "MaxP", "0.000", "0.000"},
            {"StatMat", "Mittelwert", "0.0", "0.0000"}, {"StatMat", "Min", "0.0", "keep"},
            {"StatMat", "Ein", "0.0", "keep"},         {"StatMat", "Range", "0.0", "0.0"},
            {"StatMat", "Max2", "0.0", "0.0"},
            {"StatAll", "Mittelwert", "0.0", "0.0"},   {"StatAll", "Range", "0.0", "0.0"},
        };
        for (const auto &row : rows) {
            // Each table row becomes two data rows, one per port setting.
            QTest::addRow("one port: %s.%s", row.table, row.field) << false << row.table << row.field << row.one;
            QTest::addRow("second port: %s.%s", row.table, row.field) << true << row.table << row.field << row.two;
        }
    }
    void fieldsByUnit()
    {
        QFETCH(bool, useCom2);
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, format);
        Table *shown = m_fixture->dm->table(table);
        QVERIFY(shown);
        // The marker "kept" is written first, so a field that apply skips still reads "kept" and
        // can be told apart from a changed one.
        const QString before = shown->field(field)->format = QStringLiteral("kept");
        // The three texts are the X, Y1 and Y2 decimals: 3, 1 and 4.
        PlanDisplayFormat::apply(*m_fixture->dm, {"3", "1", "4"}, useCom2);
        QCOMPARE(shown->field(field)->format, format == "keep" ? before : format);
    }

    void readsTheEditorsDecimalEdits()
    {
        QVariantMap plan = PlanFixture::goodPlan("Drei");
        plan.insert("YaxScaleCode", 2);   // kN, 3 decimals
        m_fixture->addPlan(plan);
        // Here the decimals come from the prepared editor's edits rather than from a list of
        // texts.
        StandIn<TFMessArt> editor{FMessArt};
        editor.Prepare();
        PlanDisplayFormat::ChangeDispFormat(editor, *m_fixture->dm, false);
        // Haerte takes three decimals from the kN scale set above, and Tiefe is also expected with
        // three.
        QCOMPARE(formatOf(m_fixture->dm->Table2, "Haerte"), QStringLiteral("0.000"));
        QCOMPARE(formatOf(m_fixture->dm->Table2, "Tiefe"), QStringLiteral("0.000"));
    }

private:
    // Owned per test and released in cleanup.
    std::unique_ptr<PlanFixture> m_fixture;
};

QTEST_MAIN(TestPlanDisplayFormat)
#include "standin.h"
#include "tst_plandisplayformat.moc"
