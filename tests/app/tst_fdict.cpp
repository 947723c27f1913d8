// The UI text table and the language of the lookup lists.
#include "fdict.h"
#include "frametestdatabase.h"
#include "globalsfixture.h"
#include "inifile.h"
#include "settableglobals.h"
#include "userformssettings.h"

#include <QSignalSpy>

class TestFDict : public GlobalsFixture
{
    Q_OBJECT

protected:
    // The dictionary table is emptied so each test works only on the records it inserts itself,
    // and TFDict reads from this test database.
    void initTest() override
    {
        m_db = std::make_unique<FrameTestDatabase>();
        QVERIFY(m_db->createAndOpen());
        QVERIFY(m_db->db().execute(QStringLiteral("DELETE FROM \"dictionary\"")));
        m_dict = std::make_unique<TFDict>();
        m_dict->setDatabase(&m_db->db());
    }

    void cleanupTest() override
    {
        m_dict.reset();
        m_db.reset();
    }

private slots:
    // The row at emptyEnglishAt gets no English text. filled counts the slots that must hold text:
    // for example, 1003 records fill only slots 0..999, and the records past that are not read
    // into any slot.
    void readText_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("emptyEnglishAt");   // -1: none
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("filled");           // slots 0..filled-1 hold texts

        QTest::newRow("three records, German") << 3 << -1 << "d" << 3;
        QTest::newRow("three records, English") << 3 << -1 << "e" << 3;
        QTest::newRow("more than 1000 records") << 1003 << -1 << "e" << 1000;
        QTest::newRow("missing translation blanks the slot in German") << 5 << 2 << "d" << 5;
        QTest::newRow("missing translation blanks the slot in English") << 5 << 2 << "e" << 5;
    }
    // Every slot is first set to "stale", so any slot ReadText leaves untouched shows up. A slot
    // at or past filled, or the slot whose English is missing, must read " ", even when reading
    // German. For 5 records with the gap at 2 in German, the slots read de0, de1, " ", de3, de4
    // and the rest " ". The letter also sets LangNo: 1 for d, 2 for e.
    void readText()
    {
        QFETCH(int, records);
        QFETCH(int, emptyEnglishAt);
        QFETCH(QString, letter);
        QFETCH(int, filled);
        insertRecords(records, emptyEnglishAt);
        settable::DictText.fill(QStringLiteral("stale"));

        m_dict->ReadText(letter);

        QCOMPARE(globals::LangNo, letter == QLatin1String("d") ? 1 : 2);
        for (int slot = 0; slot < globals::DictTextSlots; ++slot) {
            const QString expected = slot >= filled || slot == emptyEnglishAt
                ? QStringLiteral(" ")
                : (letter == QLatin1String("d") ? QStringLiteral("de%1") : QStringLiteral("en%1")).arg(slot);
            QCOMPARE(globals::DictText[std::size_t(slot)], expected);
        }
    }

    // A switch writes both Language and LastLanguage, to 2 for English and 1 for German, and going
    // back to German must give exactly the table read at the start. The settings file is loaded
    // again after each switch so the values come from disk.
    void switchingWritesLanguageAndComesBack()
    {
        insertRecords(10, -1);
        m_dict->chooseLanguage(TFDict::Language::German);
        const auto atStart = globals::DictText;

        m_dict->chooseLanguage(TFDict::Language::English);
        QCOMPARE(globals::DictText[4], QStringLiteral("en4"));
        QCOMPARE(globals::LangLetter, QStringLiteral("e"));
        IniFile ini;
        QVERIFY(ini.load(userforms::iniPath()));
        QCOMPARE(ini.readInt(QStringLiteral("LastDir"), QStringLiteral("Language"), 0), 2);
        QCOMPARE(ini.readInt(QStringLiteral("LastDir"), QStringLiteral("LastLanguage"), 0), 2);

        m_dict->chooseLanguage(TFDict::Language::German);
        QCOMPARE(globals::DictText, atStart);
        QVERIFY(ini.load(userforms::iniPath()));
        QCOMPARE(ini.readInt(QStringLiteral("LastDir"), QStringLiteral("Language"), 0), 1);
        QCOMPARE(ini.readInt(QStringLiteral("LastDir"), QStringLiteral("LastLanguage"), 0), 1);
    }

    // The KanalX text is replaced by its D or E column. A TypeY row whose English is empty keeps
    // the text it has, and one switch emits tablesLanguageChanged exactly once.
    void lookupListsFollowTheLanguage()
    {
        Database &db = m_db->db();
        QVERIFY(db.execute(QStringLiteral("DELETE FROM \"KanalX\"")));
        QVERIFY(db.execute(QStringLiteral("DELETE FROM \"TypeY\"")));
        QVERIFY(db.execute(QStringLiteral("INSERT INTO \"KanalX\" (\"Kanal\", \"D\", \"E\") VALUES ('x', 'Weg', 'Travel')")));
        QVERIFY(db.execute(QStringLiteral("INSERT INTO \"TypeY\" (\"TypeYTxt\", \"d\", \"e\") VALUES ('Kraft', 'Kraft', 'Force')")));
        QVERIFY(db.execute(QStringLiteral("INSERT INTO \"TypeY\" (\"TypeYTxt\", \"d\", \"e\") VALUES ('Eigen', 'Eigen', '')")));
        QSignalSpy changed(m_dict.get(), &TFDict::tablesLanguageChanged);

        m_dict->chooseLanguage(TFDict::Language::English);

        QCOMPARE(changed.count(), 1);
        QCOMPARE(db.queryValue(QStringLiteral("SELECT \"Kanal\" FROM \"KanalX\"")).toString(), QStringLiteral("Travel"));
        const QueryResult typeY = db.query(QStringLiteral("SELECT \"TypeYTxt\" FROM \"TypeY\" ORDER BY \"Code\""));
        QCOMPARE(typeY.rows.at(0).value(0).toString(), QStringLiteral("Force"));
        QCOMPARE(typeY.rows.at(1).value(0).toString(), QStringLiteral("Eigen"));  // empty English keeps its text

        m_dict->chooseLanguage(TFDict::Language::German);
        QCOMPARE(db.queryValue(QStringLiteral("SELECT \"Kanal\" FROM \"KanalX\"")).toString(), QStringLiteral("Weg"));
    }

    // Delivered verdict, device and motor names follow the language; a name the user typed
    // stays as it is.
    void deliveredNamesFollowTheLanguage()
    {
        // Rows are compared in Code order (0, 1, 24, 25). Code 25 carries the name "(24)", which
        // does not fit its code, so it stays German, while code 24 is translated.
        Database &db = m_db->db();
        QVERIFY(db.execute(QStringLiteral("DELETE FROM \"UrteilTxt\"")));
        QVERIFY(db.execute(QStringLiteral("INSERT INTO \"UrteilTxt\" (\"Code\", \"Text\") VALUES (1, 'i.O.'), (2, 'schlecht')")));
        QVERIFY(db.execute(QStringLiteral("DELETE FROM \"GERLIST\"")));
        QVERIFY(db.execute(QStringLiteral("INSERT INTO \"GERLIST\" (\"Code\", \"Geraettext\", \"Type\") VALUES "
                                          "(0, 'kein Gerät', 'X'), (24, 'Zeilengerät (24)', 'K'), "
                                          "(25, 'Zeilengerät (24)', 'K'), (1, 'AT 180 (1)', 'K')")));
        QVERIFY(db.execute(QStringLiteral("DELETE FROM \"MOTLIST\"")));
        QVERIFY(db.execute(QStringLiteral("INSERT INTO \"MOTLIST\" (\"Code\", \"Geraettext\", \"Type\") VALUES "
                                          "(0, 'Steuerung Typ 0 (ASCII)', 'M'), (99, 'kein Motor', 'M')")));
        // Collects the first column of every row the query returns, in row order.
        const auto text = [&db](const char *sql) {
            QStringList texts;
            for (const QVariantList &row : db.query(QString::fromUtf8(sql)).rows)
                texts << row.value(0).toString();
            return texts;
        };

        m_dict->chooseLanguage(TFDict::Language::English);
        QCOMPARE(text("SELECT \"Text\" FROM \"UrteilTxt\" ORDER BY \"Code\""), (QStringList{"OK", "schlecht"}));
        // A name that does not fit its code (25 named "... (24)") is the user's and stays.
        QCOMPARE(text("SELECT \"Geraettext\" FROM \"GERLIST\" ORDER BY \"Code\""),
                 (QStringList{"no device", "AT 180 (1)", "Line device (24)", "Zeilengerät (24)"}));
        QCOMPARE(text("SELECT \"Geraettext\" FROM \"MOTLIST\" ORDER BY \"Code\""),
                 (QStringList{"Controller type 0 (ASCII)", "no motor"}));

        m_dict->chooseLanguage(TFDict::Language::German);
        QCOMPARE(text("SELECT \"Text\" FROM \"UrteilTxt\" ORDER BY \"Code\""), (QStringList{"i.O.", "schlecht"}));
        QCOMPARE(text("SELECT \"Geraettext\" FROM \"GERLIST\" ORDER BY \"Code\""),
                 (QStringList{"kein Gerät", "AT 180 (1)", "Zeilengerät (24)", "Zeilengerät (24)"}));
        QCOMPARE(text("SELECT \"Geraettext\" FROM \"MOTLIST\" ORDER BY \"Code\""),
                 (QStringList{"Steuerung Typ 0 (ASCII)", "kein Motor"}));
    }

    // Qt's own buttons and dialogs follow the switch (Debian's translations of Qt).
    void qtTextsFollowTheLanguage()
    {
        // Qt's own "&Yes" is translated through QCoreApplication::translate. Switching back to
        // German a second time shows the German translation is loaded again, not kept from the
        // first switch.
        const auto yes = [] { return QCoreApplication::translate("QPlatformTheme", "&Yes"); };
        m_dict->chooseLanguage(TFDict::Language::German);
        QCOMPARE(yes(), QStringLiteral("&Ja"));
        m_dict->chooseLanguage(TFDict::Language::English);
        QCOMPARE(yes(), QStringLiteral("&Yes"));
        m_dict->chooseLanguage(TFDict::Language::German);
        QCOMPARE(yes(), QStringLiteral("&Ja"));
    }

    // With no database set, every slot from 0 to 999 is blank and ChangeTablesLanguage reports
    // failure.
    void withoutDatabaseEverySlotIsBlank()
    {
        m_dict->setDatabase(nullptr);
        m_dict->ReadText(QStringLiteral("d"));
        QCOMPARE(globals::DictText[0], QStringLiteral(" "));
        QCOMPARE(globals::DictText[999], QStringLiteral(" "));
        QVERIFY(!m_dict->ChangeTablesLanguage());
    }

private:
    // The records are inserted in one transaction. Record r gets de<r> and en<r>, except the
    // record at emptyEnglishAt, which gets a null English value.
    void insertRecords(int count, int emptyEnglishAt)
    {
        Database &db = m_db->db();
        Transaction transaction = db.transaction();
        for (int r = 0; r < count; ++r)
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"dictionary\" (\"D\", \"E\") VALUES (?, ?)"),
                               {QStringLiteral("de%1").arg(r), r == emptyEnglishAt ? QString() : QStringLiteral("en%1").arg(r)}));
        QVERIFY(transaction.commit());
    }

    std::unique_ptr<FrameTestDatabase> m_db;
    std::unique_ptr<TFDict> m_dict;
};

QTEST_MAIN(TestFDict)
#include "tst_fdict.moc"
