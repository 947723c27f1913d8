// The exports on a real full disk (a filled tmpfs): the workbook, the text export and the
// PDF report each fail with the program's own sentence naming the file and the reason (the
// disk is full), in the program's language, and leave no file behind.
#include "exportfile.h"
#include "fulltmpfs.h"
#include "globals.h"
#include "globalsfixture.h"
#include "messages.h"
#include "reportmodel.h"
#include "reportoutput.h"
#include "scripteddialogs.h"
#include "xlsxexport.h"

#include <QDir>
#include <QTest>

#include <functional>

namespace {

// Exports into `path`; the failure message it gives or shows, empty on success.
using Export = std::function<QString(const QString &path)>;

QString workbook(const QString &path)
{
    std::vector<QVariantList> rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back({QStringLiteral("Probe %1").arg(i), i * 1.5});
    return xlsxexport::write(path, QStringLiteral("Messwerte"), {QStringLiteral("Probe"), QStringLiteral("Wert")}, rows)
        .value_or(QString());
}

QString textExport(const QString &path)
{
    return exportfile::replace(path, QByteArray(64 * 1024, 'x'));
}

QString pdfReport(const QString &path)
{
    Report report;
    report.name = QStringLiteral("Protokoll");
    report.addBand(BandKind::Title, 20.0)
        .add({.kind = Element::Kind::Text, .rectMm = QRectF(10, 10, 100, 10), .text = QStringLiteral("Protokoll")});
    ScriptedDialogs dialogs;
    if (reportoutput::writePdf(report, path))
        return {};
    return dialogs.shown.isEmpty() ? QStringLiteral("no message") : dialogs.shown.first().text;
}

} // namespace

class TestFullDiskExports : public GlobalsFixture
{
    Q_OBJECT

private slots:
    void exportOnAFullDisk_data()
    {
        QTest::addColumn<Export>("write");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("reason");
        const struct {
            const char *what;
            Export write;
            const char *name;
        } exports[] = {
            {"workbook", workbook, "Messwerte.xlsx"},
            {"text", textExport, "Messwerte.txt"},
            {"pdf", pdfReport, "Protokoll.pdf"},
        };
        for (const auto &e : exports) {
            QTest::addRow("%s, German", e.what) << e.write << e.name << 1 << "der Datenträger ist voll";
            QTest::addRow("%s, English", e.what) << e.write << e.name << 2 << "the disk is full";
        }
    }
    void exportOnAFullDisk()
    {
        QFETCH(Export, write);
        QFETCH(QString, name);
        QFETCH(int, language);
        QFETCH(QString, reason);
        FullTmpfs disk;
        if (!disk.isMounted())
            QSKIP("no right to mount a tmpfs");
        globals::LangNo = language;
        const QString path = disk.filePath(name);
        const QString message = write(path);
        QCOMPARE(message, msgText(Msg::FileNotWritten).arg(QDir::toNativeSeparators(path), reason));
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList());
    }
};

QTEST_MAIN(TestFullDiskExports)
#include "tst_fulldiskexports.moc"
