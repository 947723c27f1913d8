// Dates and times follow the program's language, not the system's locale: a table of
// moments in German and in English, read back where the helper reads typed dates.
#include "globals.h"
#include "shortdate.h"

#include <QTest>

// Formats dates and times for the program's language and reads a date back from its text.
class TestShortDate : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test. It restores language 0 and the C locale, so a changed default does not
    // reach the next test.
    void cleanup()
    {
        globals::LangNo = 0;
        QLocale::setDefault(QLocale::c());
    }

    void textsInTheProgramsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        // December has a two-digit day and month. March needs leading zeros: 5 March 2024 becomes
        // 05.03.2024, and 8 o'clock becomes 08:00:00.
        const QDateTime december(QDate(2026, 12, 13), QTime(14, 5, 9));
        const QDateTime march(QDate(2024, 3, 5), QTime(8, 0, 0));
        QTest::newRow("German") << globals::LangGerman << december << "13.12.2026" << "14:05:09";
        QTest::newRow("German, one-digit day and month") << globals::LangGerman << march << "05.03.2024" << "08:00:00";
        QTest::newRow("English") << globals::LangEnglish << december << "13/12/2026" << "14:05:09";
        QTest::newRow("English, one-digit day and month") << globals::LangEnglish << march << "05/03/2024" << "08:00:00";
        // Code 0 is neither German nor English and still formats as English.
        QTest::newRow("any other code is English") << 0 << december << "13/12/2026" << "14:05:09";
    }
    void textsInTheProgramsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QDateTime, moment);
        QFETCH(QString, date);
        QFETCH(QString, time);
        // The system's locale does not decide, the program's language does.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        globals::LangNo = language;
        QCOMPARE(shortdate::text(moment.date()), date);
        QCOMPARE(shortdate::timeText(moment.time()), time);
        // The date, one blank, then the time, for example 13.12.2026 14:05:09.
        QCOMPARE(shortdate::dateTimeText(moment), date + u' ' + time);
        // The overload that takes a locale gives the same text when that locale is
        // languageLocale(language).
        QCOMPARE(shortdate::text(moment.date(), shortdate::languageLocale(language)), date);
        // What is shown is read back as the same day.
        QCOMPARE(shortdate::parse(date), std::optional<QDate>(moment.date()));
    }

    void invalidMomentsAreEmpty()
    {
        globals::LangNo = globals::LangGerman;
        // An invalid date, time or moment gives an empty string, not a formatted placeholder.
        QVERIFY(shortdate::text(QDate()).isEmpty());
        QVERIFY(shortdate::timeText(QTime()).isEmpty());
        QVERIFY(shortdate::dateTimeText(QDateTime()).isEmpty());
    }

    // The format is chosen from globals::LangNo at each call, so switching the language between
    // calls changes it.
    void switchingTheLanguageSwitchesTheFormat()
    {
        const QDate day(2026, 12, 13);
        globals::LangNo = globals::LangGerman;
        QCOMPARE(shortdate::text(day), QStringLiteral("13.12.2026"));
        globals::LangNo = globals::LangEnglish;
        QCOMPARE(shortdate::text(day), QStringLiteral("13/12/2026"));
    }
};

QTEST_GUILESS_MAIN(TestShortDate)
#include "tst_shortdate.moc"
