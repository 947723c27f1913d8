// Trace and log files on a full disk: a line that does not fit is taken back whole, the
// file keeps what it held, the user is told once, and writing resumes after a new set-up.
#include "filesizelimit.h"
#include "portfilewriter.h"
#include "scripteddialogs.h"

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

class TestPortFileWriter : public QObject
{
    Q_OBJECT
private slots:
    void fullDiskKeepsTheLinesWritten_data()
    {
        QTest::addColumn<int>("room");  // bytes left on the "disk" after the first line
        QTest::newRow("no room") << 0;
        QTest::newRow("room for part of a line") << 10;
    }
    void fullDiskKeepsTheLinesWritten()
    {
        QFETCH(int, room);
        QTemporaryDir dir;
        const QString path = dir.filePath("COM1.trace");
        ScriptedDialogs dialogs;
        PortFileWriter writer;
        writer.configure({.on = true, .path = path, .capBytes = 10000});
        writer.append(QStringLiteral("first line"));
        const QByteArray before = contentOf(path);
        QVERIFY(before.endsWith("first line\n"));
        {
            FileSizeLimit full(static_cast<rlim_t>(before.size() + room));
            writer.append(QStringLiteral("second line that does not fit"));
            writer.append(QStringLiteral("third line"));
        }
        QCOMPARE(contentOf(path), before);
        QVERIFY(!writer.isOn());
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.shown.size(), 1, 5000);
        QVERIFY(dialogs.shown.first().text.contains(path));
        QCoreApplication::processEvents();
        QCOMPARE(dialogs.shown.size(), 1);

        writer.configure({.on = false, .path = path, .capBytes = 10000});
        writer.configure({.on = true, .path = path, .capBytes = 10000});
        writer.append(QStringLiteral("after the disk was freed"));
        QVERIFY(contentOf(path).startsWith(before));
        QVERIFY(contentOf(path).endsWith("after the disk was freed\n"));
    }
};

QTEST_GUILESS_MAIN(TestPortFileWriter)
#include "tst_portfilewriter.moc"
