// The archive's selection: each range alone and combined, blank edits, quotes, the text order
// of sample and batch numbers, dates typed in German and English, a date that is none; and
// the short date the edits read and show.
#include "archivefixture.h"
#include "formauswahl.h"
#include "globals.h"
#include "messages.h"
#include "sampleselection.h"
#include "session.h"
#include "shortdate.h"

#include <QLineEdit>
#include <QTest>

using Texts = sampleselection::Texts;

// Each test builds its own ArchiveFixture and window; only the default locale and globals::LangNo
// live on from one test to the next, and cleanup resets the locale alone.
class TestSampleSelection : public QObject
{
    Q_OBJECT

private:
    // Seven samples whose numbers, dates and batch numbers sort differently as text.
    static void addSamples(ArchiveFixture &db)
    {
        // A null date or batch leaves that field out of the inserted sample, so A150 has neither a
        // Datum nor a ChargenNr.
        struct Row {
            const char *number;
            QDate date;
            const char *batch;
        };
        // The samples sort differently as text and as numbers: "10" sorts between "1" and "2", and
        // "C-10" before "C-2". O'Neil and B'7 carry a quote for the quoting rows.
        const Row rows[] = {
            {"1", QDate(2024, 1, 10), "C-10"},    {"10", QDate(2024, 2, 15), "C-2"},
            {"2", QDate(2024, 3, 5), "C-3"},      {"A100", QDate(2023, 12, 31), "B'7"},
            {"A150", QDate(), nullptr},           {"O'Neil", QDate(2024, 3, 6), "C-3"},
            {"B200", QDate(2025, 6, 1), "C-9"},
        };
        // Pre-incremented below, so the rows get MainID 1 to 7 in the order listed.
        int mainId = 0;
        for (const Row &row : rows) {
            QVariantMap fields;
            if (row.date.isValid())
                fields.insert(QStringLiteral("Datum"), row.date);
            if (row.batch)
                fields.insert(QStringLiteral("ChargenNr"), QString::fromUtf8(row.batch));
            db.addSample(++mainId, QString::fromUtf8(row.number), fields);
        }
    }

    // Sets every one of the EditCount edits, so an edit not given in texts is blanked and nothing
    // typed by an earlier call stays.
    static void type(TFormAuswahl &window, const Texts &texts)
    {
        for (int i = 0; i < sampleselection::EditCount; ++i)
            window.edits[std::size_t(i)]->setText(texts[std::size_t(i)]);
    }

    // As the data rows use them, indices 0 and 1 hold the date range, 2 and 3 the sample number
    // range and 4 and 5 the batch range; indices not listed stay empty.
    static Texts edits(std::initializer_list<std::pair<int, const char *>> filled)
    {
        Texts texts;
        for (const auto &[index, text] : filled)
            texts[std::size_t(index)] = QString::fromUtf8(text);
        return texts;
    }

private slots:
    // Runs after each test, so a locale set for one row does not carry into the next.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void selectsTheSamplesInEveryFilledRange_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Texts>("texts");
        QTest::addColumn<QStringList>("shown");
        const QStringList all{"1", "10", "2", "A100", "A150", "B200", "O'Neil"};
        QTest::newRow("all blank: every sample") << "de_DE" << Texts{} << all;
        QTest::newRow("single blanks count as blank")
            << "de_DE" << edits({{0, " "}, {1, " "}, {2, " "}, {3, " "}, {4, " "}, {5, " "}}) << all;
        QTest::newRow("date from") << "de_DE" << edits({{0, "01.03.2024"}}) << QStringList{"2", "B200", "O'Neil"};
        // A150 has no date and fails any date bound; only A100, dated in 2023, lies on or before
        // the end.
        QTest::newRow("date to; samples without a date are left out")
            << "de_DE" << edits({{1, "31.12.2023"}}) << QStringList{"A100"};
        // 10 is dated on the from day and 2 on the to day, so both ends count.
        QTest::newRow("date range, both ends included")
            << "de_DE" << edits({{0, "15.02.2024"}, {1, "05.03.2024"}}) << QStringList{"10", "2"};
        QTest::newRow("German, day and month without zero") << "de_DE" << edits({{0, "6.3.2024"}})
                                                            << QStringList{"B200", "O'Neil"};
        QTest::newRow("German short year") << "de_DE" << edits({{0, "05.03.24"}, {1, "06.03.24"}})
                                           << QStringList{"2", "O'Neil"};
        QTest::newRow("English date range")
            << "en_US" << edits({{0, "15/2/2024"}, {1, "5/3/2024"}}) << QStringList{"10", "2"};
        QTest::newRow("British date") << "en_GB" << edits({{1, "10/01/2024"}}) << QStringList{"1", "A100"};
        // As text, "10" lies between "1" and "2", so the range 1 to 2 takes three samples.
        QTest::newRow("sample numbers compare as text")
            << "de_DE" << edits({{2, "1"}, {3, "2"}}) << QStringList{"1", "10", "2"};
        QTest::newRow("sample number to alone") << "de_DE" << edits({{3, "10"}}) << QStringList{"1", "10"};
        // A100 and A150 sort between "A" and "A2"; B200 sorts after.
        QTest::newRow("sample number prefix range")
            << "de_DE" << edits({{2, "A"}, {3, "A2"}}) << QStringList{"A100", "A150"};
        QTest::newRow("quote in a sample number") << "de_DE" << edits({{2, "O'Neil"}, {3, "O'Neil"}})
                                                  << QStringList{"O'Neil"};
        QTest::newRow("quote in a batch number") << "de_DE" << edits({{4, "B'7"}, {5, "B'7"}}) << QStringList{"A100"};
        // C-10 sorts before C-2, so the range C-10 to C-3 takes the batches C-10 and C-2 and both
        // C-3 samples, 2 and O'Neil.
        QTest::newRow("batch numbers compare as text")
            << "de_DE" << edits({{4, "C-10"}, {5, "C-3"}}) << QStringList{"1", "10", "2", "O'Neil"};
        QTest::newRow("number and date combined")
            << "de_DE" << edits({{0, "01.01.2024"}, {2, "A"}}) << QStringList{"B200", "O'Neil"};
        // The 2024 dates and the numbers 1 to 2 leave 1, 10 and 2; the batch range C-2 to C-9 then
        // drops 1, whose C-10 sorts before C-2.
        QTest::newRow("all three ranges combined")
            << "de_DE" << edits({{0, "01.01.2024"}, {1, "31.12.2024"}, {2, "1"}, {3, "2"}, {4, "C-2"}, {5, "C-9"}})
            << QStringList{"10", "2"};
        // An empty result still returns true and shows no dialog.
        QTest::newRow("nothing in range") << "de_DE" << edits({{2, "Z"}}) << QStringList{};
    }
    void selectsTheSamplesInEveryFilledRange()
    {
        QFETCH(QString, locale);
        QFETCH(Texts, texts);
        QFETCH(QStringList, shown);
        QLocale::setDefault(QLocale(locale));
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        // Dates are typed in the program's language, whatever the system's locale.
        globals::LangNo = locale.startsWith(QLatin1String("de")) ? globals::LangGerman : globals::LangEnglish;
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        type(window, texts);
        // ButtAuswahlClick returns true when the typed ranges were read and the selection was
        // applied.
        QVERIFY(window.ButtAuswahlClick());
        QCOMPARE(db.shownSamples(), shown);
        QVERIFY(db.dialogs.shown.isEmpty());
    }

    // A text that is no date tells so and leaves the selection as it was.
    void aBadDateChangesNothing_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("typed");
        QTest::newRow("German, no such day") << "de_DE" << 0 << "31.02.2024";
        QTest::newRow("German, English form") << "de_DE" << 1 << "3/5/2024";
        QTest::newRow("English, no such month") << "en_US" << 0 << "13/1/2024";
        QTest::newRow("a word") << "en_US" << 1 << "yesterday";
    }
    // The first selection, A to A2, shows A100 and A150. The second would show 1, 10 and 2, so an
    // unchanged list proves that the bad date kept even the valid ranges from taking effect.
    void aBadDateChangesNothing()
    {
        QFETCH(QString, locale);
        QFETCH(int, edit);
        QFETCH(QString, typed);
        QLocale::setDefault(QLocale(locale));
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        type(window, edits({{2, "A"}, {3, "A2"}}));
        QVERIFY(window.ButtAuswahlClick());
        const QStringList before = db.shownSamples();

        // type blanks every edit not listed, so the bad text must go in afterwards, into one edit
        // only.
        type(window, edits({{2, "1"}, {3, "2"}}));
        window.edits[std::size_t(edit)]->setText(typed);
        QVERIFY(!window.ButtAuswahlClick());
        QCOMPARE(db.shownSamples(), before);
        QCOMPARE(db.dialogs.shown.size(), 1);
        QCOMPARE(db.dialogs.shown[0].kind, UserDialogs::Kind::Warning);
        // The warning text is filled with the typed text and today's short date.
        QCOMPARE(db.dialogs.shown[0].text,
                 msgText(Msg::NotADate).arg(typed, shortdate::text(QDate::currentDate())));
    }

    void shortDateHasAFourDigitYear_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("German") << "de_DE" << "05.03.2024";
        QTest::newRow("American") << "en_US" << "3/5/2024";
        QTest::newRow("British") << "en_GB" << "05/03/2024";
    }
    // Each locale writes 5 March 2024 in its own short form with a four-digit year, and parsing
    // that text gives the same date back.
    void shortDateHasAFourDigitYear()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        const QDate date(2024, 3, 5);
        QCOMPARE(shortdate::text(date, QLocale(locale)), text);
        QCOMPARE(shortdate::parse(text, QLocale(locale)), std::optional<QDate>(date));
    }

    // A two-digit year lies within fifty years of today, either side.
    void twoDigitYearsLieNearToday_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("this century") << "05.03.24" << QDate(2024, 3, 5);
        QTest::newRow("up to 49 years ahead") << "01.01.75" << QDate(2075, 1, 1);
        QTest::newRow("50 years back") << "01.01.76" << QDate(1976, 1, 1);
        QTest::newRow("last century") << "31.12.99" << QDate(1999, 12, 31);
    }
    void twoDigitYearsLieNearToday()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        // Today is passed in as a day in 2026, so the result does not depend on the clock. 75 is
        // 49 years ahead and gives 2075; 2076 would be 50 years ahead, so 76 gives 1976.
        QCOMPARE(shortdate::parse(typed, QLocale(QStringLiteral("de_DE")), QDate(2026, 6, 1)),
                 std::optional<QDate>(expected));
    }

    // Edit 0 gets a real double-click through the event system and edit 1 has its handler called
    // directly; both must fill in today's date.
    void doubleClickPutsTodayIntoTheDateEdits()
    {
        // German locale and German program language together give the edits the dd.MM.yyyy form
        // that is compared below.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        ArchiveFixture db;
        db.openAll();
        globals::LangNo = globals::LangGerman;
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        window.show();
        QTest::mouseDClick(window.edits[0], Qt::LeftButton);
        window.Edit2DblClick();
        const QString today = QLocale().toString(QDate::currentDate(), QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(window.edits[0]->text(), today);
        QCOMPARE(window.edits[1]->text(), today);
        // What the edits show, they read back.
        QVERIFY(window.ButtAuswahlClick());
        QVERIFY(db.dialogs.shown.isEmpty());
    }
};

// QTEST_MAIN supplies main, creates the application and runs each private slot in order, calling
// cleanup after each.
QTEST_MAIN(TestSampleSelection)
#include "standin.h"
#include "tst_sampleselection.moc"
