// Tester records: plain passwords become hashes when the data module opens the file,
// hashes and empty passwords stay; the right flags are read per tester.
#include "datamodulefixture.h"
#include "passwordhash.h"
#include "testerrecords.h"

#include <QTest>

class TestTesterRecords : public QObject
{
    Q_OBJECT
private slots:
    // The hash row keeps a value PasswordHash already made for the password "alt". The blanks row
    // shows that leading, trailing and inner blanks are kept, not trimmed.
    void plainPasswordsAreConvertedAtOpen_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("password");  // the password behind the stored value after opening
        const QString hash = PasswordHash::make(QStringLiteral("alt"), 1000);
        QTest::newRow("plain") << QStringLiteral("846") << QStringLiteral("846");
        QTest::newRow("plain with blanks") << QStringLiteral(" a b ") << QStringLiteral(" a b ");
        QTest::newRow("already a hash") << hash << QStringLiteral("alt");
        QTest::newRow("no password") << QString() << QString();
    }

    // openAll performs the conversion, so the stored value is read afterwards with raw SQL,
    // bypassing the table cursor.
    void plainPasswordsAreConvertedAtOpen()
    {
        QFETCH(QString, stored);
        QFETCH(QString, password);
        DataModuleFixture fixture(QStringLiteral("testers.abs"));
        fixture.insert(QStringLiteral("PRUEFER"), {{QStringLiteral("Pruefer"), QStringLiteral("Anna")},
                                                   {QStringLiteral("Passwort"), stored}});
        fixture.openAll();
        const QString now = fixture.dm->a5.queryValue(QStringLiteral("SELECT \"Passwort\" FROM \"PRUEFER\"")).toString();
        // An empty password must stay empty. Any other password must become a hash that no longer
        // contains the plain text.
        QCOMPARE(now.isEmpty(), password.isEmpty());
        if (!password.isEmpty()) {
            QVERIFY(PasswordHash::isHash(now));
            QVERIFY(!now.contains(password));
        }
        // matches is checked for the empty case too, where an empty stored value must match an
        // empty password.
        QVERIFY(PasswordHash::matches(now, password));
        // A value that was already a hash is kept byte for byte, not hashed again.
        if (PasswordHash::isHash(stored))
            QCOMPARE(now, stored);
    }

    // Two testers are inserted in order, with unlisted flags left unset. The expected codes 1 and
    // 2 follow that order.
    void rightsAreReadPerTester()
    {
        DataModuleFixture fixture(QStringLiteral("testers.abs"));
        fixture.insert(QStringLiteral("PRUEFER"), {{QStringLiteral("Pruefer"), QStringLiteral("Anna")},
                                                   {QStringLiteral("YNDrucken"), 1},
                                                   {QStringLiteral("YNMarkAsDel"), 1}});
        fixture.insert(QStringLiteral("PRUEFER"), {{QStringLiteral("Pruefer"), QStringLiteral("Bernd")},
                                                   {QStringLiteral("YNBenutzerverwaltung"), 1}});
        // The rights are read straight from the connection, without openAll.
        const std::vector<rights::Tester> testers = TesterRecords::readRights(fixture.dm->a5);
        QCOMPARE(testers.size(), std::size_t(2));
        rights::Flags anna{};
        // Flags is indexed from 0 while the rights constants are used one-based, hence the -1.
        anna[rights::Print - 1] = anna[rights::MarkAsDeleted - 1] = true;
        rights::Flags bernd{};
        bernd[rights::ManageTesters - 1] = true;
        QCOMPARE(testers[0].code, 1);
        QVERIFY(testers[0].flags == anna);
        QCOMPARE(testers[1].code, 2);
        QVERIFY(testers[1].flags == bernd);
    }
};

QTEST_MAIN(TestTesterRecords)
#include "tst_testerrecords.moc"
