// The program's own two-language texts: every row has both languages with the same
// placeholders, the language follows LangNo, and a TextRef reads the right table.
#include "globals.h"
#include "globalsfixture.h"
#include "messages.h"
#include "uitexts.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The %1, %2 ... placeholders a text uses.
QSet<QString> placeholders(const QString &text)
{
    // Tests the program's two-language message table: each Msg has a non-blank German and English
    // text with the same placeholders, and msgText without a language follows globals::LangNo,
    // falling back to English. It also checks that TextRef reads either a UI text slot filled by
    // setUiText or a message. The tests set LangNo themselves before reading texts.
    QSet<QString> found;
    // Matches a percent sign and one digit, so "%12" counts as "%1".
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

} // namespace

class TestMessages : public GlobalsFixture
{
    Q_OBJECT

private slots:
    void everyMessageHasBothLanguages()
    {
        // Walks the values 0 to MsgCount-1, casting each one to Msg.
        for (int i = 0; i < MsgCount; ++i) {
            const QString german = msgText(Msg(i), globals::LangGerman);
            const QString english = msgText(Msg(i), globals::LangEnglish);
            const QByteArray id = QByteArray::number(i);
            QVERIFY2(!german.trimmed().isEmpty(), id.constData());
            QVERIFY2(!english.trimmed().isEmpty(), id.constData());
            // Placeholders are compared as sets, so the two languages may differ in their order or
            // repeat one.
            QVERIFY2(placeholders(german) == placeholders(english), id.constData());
        }
    }

    void languageFollowsLangNo_data()
    {
        QTest::addColumn<int>("langNo");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German") << int(globals::LangGerman) << "Daten nicht gefunden. Öffnen Sie bitte die richtige Datenbank.";
        QTest::newRow("English") << int(globals::LangEnglish) << "No database found. Open some database please.";
        QTest::newRow("any other value is English") << 7 << "No database found. Open some database please.";
    }
    void languageFollowsLangNo()
    {
        QFETCH(int, langNo);
        QFETCH(QString, expected);
        globals::LangNo = langNo;
        QCOMPARE(msgText(Msg::NoDatabase), expected);
        QCOMPARE(globals::NoDatabaseText(langNo), expected);
    }

    void textRefReadsSlotOrMessage()
    {
        globals::LangNo = globals::LangGerman;
        setUiText(TextSlot::BackButton, QStringLiteral("zurück"));
        QCOMPARE(TextRef(TextSlot::BackButton).text(), QStringLiteral("zurück"));
        // A TextRef built from a Msg gives that message in the current LangNo, here German.
        QCOMPARE(TextRef(Msg::EditDictionaryMenu).text(), msgText(Msg::EditDictionaryMenu, globals::LangGerman));
    }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "tst_messages.moc"
