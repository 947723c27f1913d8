// The safe file writer: a complete write replaces the file; a write or flush that fails
// part way (a full disk) leaves the old file byte-identical and no temporary file behind,
// and every later call reports the first failure.
#include "filesizelimit.h"
#include "safefilewriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSafeFileWriter : public QObject
{
    Q_OBJECT
private slots:
    void writesInPieces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sub/export.txt");
        SafeFileWriter writer(path);
        QVERIFY(writer.open());
        QVERIFY(writer.write("first;"));
        QVERIFY(!QFile::exists(path));  // nothing replaces the file before commit
        QVERIFY(writer.write("second\n"));
        QVERIFY(writer.commit());
        QCOMPARE(contentOf(path), QByteArray("first;second\n"));
        QVERIFY(writer.errorString().isEmpty());
    }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("pieces");
        QTest::newRow("nothing fits, one piece") << 0 << 1;
        QTest::newRow("part fits, buffered pieces") << 100 << 50;
        QTest::newRow("part fits, pieces past the buffer") << 30000 << 2;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(int, limit);
        QFETCH(int, pieces);
        QTemporaryDir dir;
        const QString path = dir.filePath("export.txt");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old content\n");
        }
        const QByteArray piece(40000 / pieces + 1, 'x');
        SafeFileWriter writer(path);
        bool written = true;
        {
            FileSizeLimit full(static_cast<rlim_t>(limit));
            written = writer.open();
            for (int i = 0; i < pieces && written; ++i)
                written = writer.write(piece);
            written = writer.commit() && written;
        }
        QVERIFY(!written);
        QVERIFY(!writer.commit());
        QCOMPARE(contentOf(path), QByteArray("old content\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"export.txt"});
        QVERIFY(!writer.errorString().isEmpty());
        QVERIFY(writer.failureMessage().contains(QDir::toNativeSeparators(path)));
    }
};

QTEST_GUILESS_MAIN(TestSafeFileWriter)
#include "tst_safefilewriter.moc"
