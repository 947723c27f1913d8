// The stored password: salted PBKDF2-SHA256 with its iteration count, never the text.
#include "passwordhash.h"

#include <QTest>

// The hash text is checked once directly, then matches() is run over a table of stored and typed
// strings.
class TestPasswordHash : public QObject
{
    Q_OBJECT
private slots:
    void storedTextIsASaltedHash()
    {
        const QString first = PasswordHash::make(QStringLiteral("geheim"));
        const QString second = PasswordHash::make(QStringLiteral("geheim"));
        QVERIFY(PasswordHash::isHash(first));
        // The password must not appear anywhere in the stored string, not even as part of it.
        QVERIFY(!first.contains(QStringLiteral("geheim")));
        QVERIFY(first != second);  // a fresh salt each time
        // The prefix is the scheme tag and then the iteration count between dollar signs. It is
        // built from PasswordHash::Iterations, so the check follows that constant.
        QVERIFY(first.startsWith(QStringLiteral("pbkdf2-sha256$%1$").arg(PasswordHash::Iterations)));
        QVERIFY(first.size() <= 128);  // fits the tester record's field
    }

    void matching_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // One hash serves the first three rows, so the same salt is tried with the right text, a
        // case-changed text and an empty text.
        const QString hash = PasswordHash::make(QStringLiteral("geheim"));
        QTest::newRow("right") << hash << QStringLiteral("geheim") << true;
        QTest::newRow("wrong") << hash << QStringLiteral("Geheim") << false;
        QTest::newRow("empty typed") << hash << QString() << false;
        // This hash is made with an explicit count of 1000. matches() must take the count from the
        // stored text, not from PasswordHash::Iterations.
        QTest::newRow("other count") << PasswordHash::make(QStringLiteral("x"), 1000) << QStringLiteral("x") << true;
        // An empty stored string means there is no password, so only empty typed text matches.
        QTest::newRow("no password, empty typed") << QString() << QString() << true;
        QTest::newRow("no password, text typed") << QString() << QStringLiteral("x") << false;
        // Plain text that equals the typed text is not accepted, so matches() does not fall back
        // to comparing the text.
        QTest::newRow("plain text stored") << QStringLiteral("geheim") << QStringLiteral("geheim") << false;
        // A count of 0 and a text with three parts instead of four are both refused, even against
        // empty typed text.
        QTest::newRow("malformed count") << QStringLiteral("pbkdf2-sha256$0$AAAA$AAAA") << QString() << false;
        QTest::newRow("malformed parts") << QStringLiteral("pbkdf2-sha256$1000$AAAA") << QString() << false;
    }

    void matching()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(PasswordHash::matches(stored, typed), matches);
    }
};

QTEST_GUILESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
