// The exclusive database connection: which files open and which are refused without
// being changed, one transaction at a time, and the whole-file operations.
#include "datasetfixture.h"
#include "transaction.h"

#include <QFile>
#include <QTest>

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened, so a missing file and an
// empty one compare equal.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT
private slots:
    void refusedFilesStayUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");   // empty = no file at all
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("missing file") << QByteArray() << false;
        QTest::newRow("not a database") << QByteArray(4096, 'x') << false;
        // "fixture" is a marker, not content: the test copies the fixture's working database to
        // the path instead of writing these bytes.
        QTest::newRow("read-only database") << QByteArray("fixture") << true;
    }
    void refusedFilesStayUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readOnly);
        fixture::Files files;
        QVERIFY(files.ok);
        const QString path = files.dir.filePath(QStringLiteral("other.db"));
        if (content == "fixture") {
            QVERIFY(QFile::copy(files.path, path));
        } else if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Clears every write bit, the owner's included, so the copy can only be read.
        if (readOnly)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Taken before open, so any byte that open writes shows up in the comparison below.
        const QByteArray before = contentOf(path);
        Database db;
        QVERIFY(!db.open(path));
        QVERIFY(!db.isOpen());
        QVERIFY(!db.lastError().isEmpty());
        // Open must neither create the missing file nor remove the ones that exist.
        QCOMPARE(QFile::exists(path), !content.isEmpty());
        QCOMPARE(contentOf(path), before);
        // A refused open also leaves no file with the -wal or .lock suffix beside the path.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
    }

    void secondConnectionIsRefused()
    {
        fixture::Files files;
        QVERIFY(files.ok);
        Database first;
        QVERIFY(first.open(files.path));
        Database second;
        // The first connection still holds the file, so a second Database on the same path fails.
        QVERIFY(!second.open(files.path));
        first.close();
        // Once the first is closed the same object opens, so the refusal came only from the live
        // connection.
        QVERIFY2(second.open(files.path), qPrintable(second.lastError()));
        QCOMPARE(second.queryValue(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }

    void oneTransactionAtATime()
    {
        fixture::Files files;
        QVERIFY(files.ok);
        Database db;
        QVERIFY(db.open(files.path));
        {
            Transaction outer = db.transaction();
            QVERIFY(outer.isActive());
            // A second guard taken while one is active stays inactive and cannot commit.
            Transaction inner = db.transaction();
            QVERIFY(!inner.isActive());
            QVERIFY(!inner.commit());
            QVERIFY(db.execute(QStringLiteral("DELETE FROM punkt")));
            // The outer guard ends without commit: everything rolls back.
        }
        QVERIFY(!db.inTransaction());
        // All five rows are back after the uncommitted delete.
        QCOMPARE(fixture::count(db, QStringLiteral("punkt")), 5);
        {
            Transaction tx = db.transaction();
            QVERIFY(db.execute(QStringLiteral("DELETE FROM punkt WHERE Code = ?"), {1}));
            QVERIFY(tx.commit());
        }
        // Five rows less those with Code 1 leaves two, so the fixture holds three rows with that
        // code.
        QCOMPARE(fixture::count(db, QStringLiteral("punkt")), 2);
    }

    void boundValuesAreNeverSql()
    {
        fixture::Files files;
        QVERIFY(files.ok);
        Database db;
        QVERIFY(db.open(files.path));
        const QString evil = QStringLiteral("x'); DROP TABLE probe; --");
        // The text is a bound value, so its quote and DROP TABLE are stored as characters and
        // never run.
        QVERIFY(db.execute(QStringLiteral("INSERT INTO probe (Name) VALUES (?)"), {evil}));
        QCOMPARE(db.queryValue(QStringLiteral("SELECT Name FROM probe WHERE Code = ?"), {db.lastInsertId()}).toString(),
                 evil);
        // The probe table still listed once shows the embedded statement dropped nothing.
        QCOMPARE(db.queryValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'probe'"))
                     .toInt(),
                 1);
    }

    void wholeFileOperations()
    {
        fixture::Files files;
        QVERIFY(files.ok);
        Database db;
        QVERIFY(db.open(files.path));
        QVERIFY(db.execute(QStringLiteral("DELETE FROM punkt WHERE Code = 1")));
        QVERIFY(db.flush());
        QVERIFY(db.compact());
        QVERIFY2(db.check(), qPrintable(db.lastError()));
        // NOT LIKE 'sqlite_%' hides the engine's internal tables, leaving the fixture's three.
        const QueryResult tables = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
        QCOMPARE(tables.rows, (std::vector<QVariantList>{{"art"}, {"probe"}, {"punkt"}}));

        const QString copy = files.dir.filePath(QStringLiteral("copy.db"));
        QVERIFY2(db.copyTo(copy), qPrintable(db.lastError()));
        QVERIFY(!db.copyTo(files.path)); // never over the working file
        // The folder's test.db written with a ./ segment is refused as well.
        QVERIFY(!db.copyTo(files.dir.filePath(QStringLiteral("./test.db"))));
        // A copy into a missing folder fails and must leave no copy.db.partial behind.
        QVERIFY(!db.copyTo(files.dir.filePath(QStringLiteral("no/such/folder/copy.db"))));
        QVERIFY(!QFile::exists(files.dir.filePath(QStringLiteral("no/such/folder/copy.db.partial"))));
        QCOMPARE(fixture::count(db, QStringLiteral("punkt")), 2);
        db.close();

        // The copy holds the delete made before flush and compact: two punkt rows, and probe's
        // four.
        Database copied;
        QVERIFY2(copied.open(copy), qPrintable(copied.lastError()));
        QCOMPARE(fixture::count(copied, QStringLiteral("punkt")), 2);
        QCOMPARE(fixture::count(copied, QStringLiteral("probe")), 4);
    }
};

QTEST_MAIN(TestDatabase)
#include "tst_database.moc"
