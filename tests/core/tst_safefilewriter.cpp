// The safe file writer: a complete write replaces the file; a write or flush that fails
// part way (a full disk) leaves the old file byte-identical and no temporary file behind,
// and every later call reports the first failure.
#include "filesizelimit.h"
#include "globals.h"
#include "globalsfixture.h"
#include "messages.h"
#include "safefilewriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// Returns the file's bytes, or an empty array when it cannot be opened, so a missing file compares
// as empty.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSafeFileWriter : public GlobalsFixture
{
    Q_OBJECT
private slots:
    void writesInPieces()
    {
        QTemporaryDir dir;
        // The sub folder does not exist in the fresh temporary folder, yet every step succeeds.
        const QString path = dir.filePath("sub/export.txt");
        SafeFileWriter writer(path);
        QVERIFY(writer.open());
        QVERIFY(writer.write("first;"));
        QVERIFY(!QFile::exists(path));  // nothing replaces the file before commit
        QVERIFY(writer.write("second\n"));
        QVERIFY(writer.commit());
        QCOMPARE(contentOf(path), QByteArray("first;second\n"));
    }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("pieces");
        // Each row writes pieces that add up to just over 40000 bytes, so every row goes past its
        // limit.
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
        // Each piece is 40000/pieces+1 bytes. One piece is 40001 bytes, 50 pieces are 801 bytes
        // each (40050 in all), and 2 pieces are 20001 bytes each (40002).
        const QByteArray piece(40000 / pieces + 1, 'x');
        SafeFileWriter writer(path);
        bool written = true;
        {
            // The limit lasts only for this block. open, every write and commit all run inside it,
            // so the failure can come at any of these steps.
            FileSizeLimit full(static_cast<rlim_t>(limit));
            written = writer.open();
            for (int i = 0; i < pieces && written; ++i)
                written = writer.write(piece);
            // commit() is called even after a failed write. Its result is combined with the write
            // result, so a failure at either point makes written false.
            written = writer.commit() && written;
        }
        QVERIFY(!written);
        // A later commit still fails, because the writer keeps its first failure.
        QVERIFY(!writer.commit());
        QCOMPARE(contentOf(path), QByteArray("old content\n"));
        // QDir::Hidden makes a hidden temporary file show in the listing too, so only the old file
        // may remain.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"export.txt"});
        // The reason is told in the program's words, not as the system's text.
        QCOMPARE(writer.failureMessage(), SafeFileWriter::failureMessage(path, msgText(Msg::ReasonDiskFull)));
        // The path appears with native separators, as the user sees it.
        QVERIFY(writer.failureMessage().contains(QDir::toNativeSeparators(path)));
    }

    void reasonsOfTheSystemInTheProgramsWords_data()
    {
        QTest::addColumn<int>("errnum");
        QTest::addColumn<int>("reason");  // a Msg; -1: the system's own text
        QTest::newRow("no space") << ENOSPC << int(Msg::ReasonDiskFull);
        QTest::newRow("file size limit") << EFBIG << int(Msg::ReasonDiskFull);
        QTest::newRow("no permission") << EACCES << int(Msg::ReasonNoPermission);
        QTest::newRow("read-only file system") << EROFS << int(Msg::ReasonReadOnlyFileSystem);
        QTest::newRow("failing disk") << EIO << int(Msg::ReasonDiskError);
        QTest::newRow("missing folder") << ENOENT << int(Msg::ReasonFolderMissing);
        // EBADF has no text of the program's own, so the system text passed in comes back
        // unchanged.
        QTest::newRow("anything else") << EBADF << -1;
    }
    void reasonsOfTheSystemInTheProgramsWords()
    {
        QFETCH(int, errnum);
        QFETCH(int, reason);
        // msgText follows globals::LangNo, so the expected text is worked out after switching the
        // language.
        for (qint32 langNo : {globals::LangGerman, globals::LangEnglish}) {
            globals::LangNo = langNo;
            const QString expected = reason < 0 ? QStringLiteral("system text") : msgText(Msg(reason));
            QCOMPARE(SafeFileWriter::reasonFor(errnum, QStringLiteral("system text")), expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestSafeFileWriter)
#include "tst_safefilewriter.moc"
