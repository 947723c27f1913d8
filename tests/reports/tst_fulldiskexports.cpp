// The exports on a real full disk (a filled tmpfs): the workbook, the text export and the
// PDF report each fail with the program's own sentence naming the file and the reason (the
// disk is full), in the program's language, and leave no file behind. One fault, one
// message: the close, which cannot write the settings beside them on the same disk, does
// not tell that full disk again.
#include "database.h"
#include "databasefile.h"
#include "exportfile.h"
#include "fulltmpfs.h"
#include "globals.h"
#include "globalsfixture.h"
#include "messages.h"
#include "pointsworkbook.h"
#include "reportmodel.h"
#include "reportoutput.h"
#include "scripteddialogs.h"
#include "userdialogs.h"
#include "userformssettings.h"
#include "xlsxexport.h"

#include <QDir>
#include <QTemporaryDir>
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

// The measured-values editor's workbook of a measurement's points.
QString pointsWorkbook(const QString &path)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("points.abs"));
    Database db;
    if (databasefile::create(file) || !db.open(file)
        || !db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                      "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) "
                                      "SELECT 1, 1, i, i * 0.01, i * 0.5 FROM n")))
        return QStringLiteral("no database");
    return PointsWorkbook::write(db, 1, {}, path);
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
            {"points workbook", pointsWorkbook, "Messwerte.xlsx"},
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

    void theCloseDoesNotTellTheFullDiskAgain_data()
    {
        QTest::addColumn<Export>("write");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("toldByItself");   // the export shows its message; else its caller does
        QTest::newRow("workbook") << Export(workbook) << "Messwerte.xlsx" << false;
        QTest::newRow("points workbook") << Export(pointsWorkbook) << "Messwerte.xlsx" << false;
        QTest::newRow("text") << Export(textExport) << "Messwerte.txt" << false;
        QTest::newRow("pdf") << Export(pdfReport) << "Protokoll.pdf" << true;
    }
    void theCloseDoesNotTellTheFullDiskAgain()
    {
        QFETCH(Export, write);
        QFETCH(QString, name);
        QFETCH(bool, toldByItself);
        FullTmpfs disk;
        if (!disk.isMounted())
            QSKIP("no right to mount a tmpfs");
        globals::AppDir = QFileInfo(disk.filePath(name)).absolutePath();
        {
            // Remembering the export's folder meets the full disk first, and leaves the telling.
            ScriptedDialogs dialogs;
            QVERIFY(!userforms::writeExportDir());
            QVERIFY(dialogs.shown.isEmpty());
        }
        const QString message = write(disk.filePath(name));
        QVERIFY(!message.isEmpty());
        if (!toldByItself) {
            ScriptedDialogs dialogs;
            showError(message);
        }
        ScriptedDialogs atTheClose;
        QVERIFY(!userforms::writeSettings());
        QVERIFY(!userforms::writeGeometry(userforms::Window::Mes, {.height = 1, .top = 2, .width = 3, .left = 4}, false));
        QCOMPARE(atTheClose.shown.size(), 0);
    }
};

QTEST_MAIN(TestFullDiskExports)
#include "tst_fulldiskexports.moc"
