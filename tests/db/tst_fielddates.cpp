// A date field shows its date in the program's language in every grid and edit, and what
// an edit gives back in that form is stored as the same date, never as the shown text.
#include "fieldinfo.h"
#include "globals.h"

#include <QTest>

class TestFieldDates : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { globals::LangNo = 0; }

    void shownAndStored_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("German, stored as text") << globals::LangGerman << QVariant(QStringLiteral("2026-12-13")) << "13.12.2026";
        QTest::newRow("German, stored as date") << globals::LangGerman << QVariant(QDate(2026, 12, 13)) << "13.12.2026";
        QTest::newRow("English") << globals::LangEnglish << QVariant(QStringLiteral("2026-12-13")) << "13/12/2026";
        QTest::newRow("no date") << globals::LangGerman << QVariant() << "";
    }
    void shownAndStored()
    {
        QFETCH(int, language);
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        globals::LangNo = language;
        const FieldInfo datum{.name = QStringLiteral("Datum"), .type = FieldType::Date};
        QCOMPARE(datum.displayText(stored), shown);
        const std::optional<QVariant> back = datum.storedValue(shown);
        QVERIFY(back);
        QCOMPARE(back->toDate(), stored.toDate());
    }

    void textThatIsNoDateIsRefused()
    {
        globals::LangNo = globals::LangGerman;
        const FieldInfo datum{.name = QStringLiteral("Datum"), .type = FieldType::Date};
        QVERIFY(!datum.storedValue(QStringLiteral("13 Dec")));
        QCOMPARE(datum.storedValue(QStringLiteral("2026-12-13"))->toString(), QStringLiteral("2026-12-13"));
    }
};

QTEST_GUILESS_MAIN(TestFieldDates)
#include "tst_fielddates.moc"
