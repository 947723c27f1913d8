// The result text exports: whole files under the C and a German locale against golden
// files, the automatic export's header only on creation, failed writes that keep the old
// file, the remembered export folder and the proposed file names.
#include "exportfile.h"
#include "filesizelimit.h"
#include "goldenfile.h"
#include "globals.h"
#include "resultexport.h"
#include "runfixture.h"
#include "tdm.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The sample columns of the golden files: Abteilung shown, the other optional ones hidden.
void showOnlyAbteilung(TDM &dm)
{
    for (const char *field : {"Lieferant", "Lieferschein", "Behandlung", "Bezeichnung"})
        dm.Table1->field(QString::fromLatin1(field))->visible = false;
}

} // namespace

class TestResultExport : public QObject
{
    Q_OBJECT

private slots:
    // Resets the default locale after every test, so that the de_DE default set by goldenFiles or
    // numbers does not leak into later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void goldenFiles_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << QStringLiteral("C");
        QTest::newRow("de_DE") << QStringLiteral("de_DE");
    }

    void goldenFiles()
    {
        QFETCH(QString, locale);
        // The default is set before the fixture is built; exportLocale() follows this default, as
        // the numbers rows show with comma and point.
        QLocale::setDefault(QLocale(locale));
        RunFixture f;
        showOnlyAbteilung(*f.dm);
        // Measurement 1 gets three points and measurement 2 gets two, so each export covers two
        // measurements.
        f.addPoints(1, 3);
        f.addPoints(2, 2);
        const PlanSnapshot plan = planSnapshotOf(*f.dm->TabMessArt);
        QVERIFY(matchesGolden(locale + "/list.txt", resultexport::listExport(*f.dm, plan, resultexport::exportLocale())));
        QVERIFY(matchesGolden(locale + "/values.txt", resultexport::valuesExport(*f.dm, plan, resultexport::exportLocale())));

        // The first append creates AutoValues.txt with its header; after next() moves to the
        // second measurement, the second append adds only that measurement's line. Both lines are
        // then compared with the golden file.
        QVERIFY(resultexport::appendAutoValues(*f.dm, planSnapshotOf(*f.dm->TabMessArt)));
        QVERIFY(f.dm->TStatMat->next());
        QVERIFY(resultexport::appendAutoValues(*f.dm, planSnapshotOf(*f.dm->TabMessArt)));
        QVERIFY(matchesGolden(locale + "/AutoValues.txt", readAll(resultexport::autoValuesPath(f.dm->a5.path()))));
        // A successful export shows no dialog.
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // A sample without measurements: the list export is the header line only; the export
    // with values the nine header lines and the caption line.
    void sampleWithoutMeasurements()
    {
        RunFixture f(1, 0);
        const PlanSnapshot plan = planSnapshotOf(*f.dm->TabMessArt);
        // Every line ends in \r\n, so counting these counts the lines.
        QCOMPARE(resultexport::listExport(*f.dm, plan, QLocale::c()).count("\r\n"), 1);
        QCOMPARE(resultexport::valuesExport(*f.dm, plan, QLocale::c()).count("\r\n"), 10);
    }

    // Only CheckMAX and ShowMaxX with no optional sample field shown: 10 columns.
    void columnCount()
    {
        RunFixture f;
        showOnlyAbteilung(*f.dm);
        // With Abteilung hidden too, no optional sample column is left.
        f.dm->Table1->field(QStringLiteral("Abteilung"))->visible = false;
        PlanSnapshot plan = planSnapshotOf(*f.dm->TabMessArt);
        // Switching off the Mid window leaves only the Max window, which the 10 columns assume.
        plan.window(ToleranceWindow::Mid).on = false;
        const QString line = resultexport::resultLine(*f.dm->Table1, *f.dm->TStatMat, plan, QLocale::c());
        // The header and the result line must keep the same number of tab-separated fields.
        QCOMPARE(line.split(u'\t').size(), 10);
        QCOMPARE(resultexport::headerLine(*f.dm->Table1, *f.dm->TStatMat, plan).split(u'\t').size(), 10);
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // Four decimals each time. de_DE gives a decimal comma and no grouping; −0.00005 rounds
        // away from zero to −0.0001; a value with 11 integer digits switches to exponent form.
        QTest::newRow("comma") << 87.25 << "de_DE" << "87,2500";
        QTest::newRow("point") << 87.25 << "C" << "87.2500";
        QTest::newRow("no group separator") << 1234567.5 << "de_DE" << "1234567,5000";
        QTest::newRow("negative small") << -0.00005 << "C" << "-0.0001";
        QTest::newRow("11 integer digits") << 12345678901.5 << "C" << "1.234567890E+10";
    }

    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(resultexport::fixedText(value, 4, resultexport::exportLocale()), text);
    }

    // An existing AutoValues.txt whose append fails keeps its content; the failure is shown.
    void failedAppendKeepsAutoValues()
    {
        RunFixture f;
        QVERIFY(resultexport::appendAutoValues(*f.dm, planSnapshotOf(*f.dm->TabMessArt)));
        const QString path = resultexport::autoValuesPath(f.dm->a5.path());
        const QByteArray before = readAll(path);
        {
            // Inside this block the file may grow by only 5 bytes, which is too few for a whole
            // appended line, so the append fails partway.
            FileSizeLimit limit(rlim_t(before.size() + 5));
            QVERIFY(!resultexport::appendAutoValues(*f.dm, planSnapshotOf(*f.dm->TabMessArt)));
        }
        // The file is byte for byte as before the failed append, with no partial line left.
        QCOMPARE(readAll(path), before);
        QCOMPARE(f.dialogs.shown.size(), 1);
        QCOMPARE(f.dialogs.shown[0].kind, UserDialogs::Kind::Error);
        // The single error dialog names the file's path.
        QVERIFY(f.dialogs.shown[0].text.contains(path));
    }

    void failedReplaceKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        // replace returns an empty string on success and the error text on failure.
        QVERIFY(exportfile::replace(path, "old\r\n").isEmpty());
        {
            FileSizeLimit limit(64);
            // 1000 bytes cannot be written under a 64-byte limit, so the replace reports an error.
            QVERIFY(!exportfile::replace(path, QByteArray(1000, 'x')).isEmpty());
        }
        QCOMPARE(readAll(path), QByteArray("old\r\n"));
        // Only list.txt remains in the folder; the failed replace left no other file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"list.txt"});
    }

    // The list export writes the chosen file and remembers its folder (not the file name
    // cut by 4 characters); cancelling writes nothing.
    void listExportRemembersFolder()
    {
        RunFixture f;
        QTemporaryDir out;
        // With the name "Ergebnis.dat.TXT", dropping 4 characters would give a different path than
        // the folder; the check below expects the folder itself.
        const QString chosen = out.filePath(QStringLiteral("Ergebnis.dat.TXT"));
        // Queued answers feed the file dialog one per question; the second export finds the queue
        // empty and counts as cancelled.
        f.dialogs.fileChoices.enqueue(chosen);
        QVERIFY(resultexport::DatenExportListeStatMat(*f.dm, planSnapshotOf(*f.dm->TabMessArt)));
        QCOMPARE(globals::ExportDir, out.path());
        QCOMPARE(readAll(chosen).count("\r\n"), 3);
        QVERIFY(!resultexport::DatenExportAllClick(*f.dm, planSnapshotOf(*f.dm->TabMessArt)));  // cancelled
    }

    void valuesExportAddsExtension()
    {
        RunFixture f;
        QTemporaryDir out;
        // A chosen name without an extension gets ".TXT" appended.
        f.dialogs.fileChoices.enqueue(out.filePath(QStringLiteral("werte")));
        QVERIFY(resultexport::DatenExportAllClick(*f.dm, planSnapshotOf(*f.dm->TabMessArt)));
        QVERIFY(QFile::exists(out.filePath(QStringLiteral("werte.TXT"))));
    }

    // Without the export right neither export asks for a file nor writes one.
    void exportsNeedTheExportRight()
    {
        RunFixture f;
        f.tester.reset();
        // Replaces the logged-on tester with one who holds every right except this one.
        f.tester.emplace(LoggedOnTester::allRightsBut(11));
        QTemporaryDir out;
        f.dialogs.fileChoices.enqueue(out.filePath(QStringLiteral("list.txt")));
        QVERIFY(!resultexport::DatenExportListeStatMat(*f.dm, planSnapshotOf(*f.dm->TabMessArt)));
        QVERIFY(!resultexport::DatenExportAllClick(*f.dm, planSnapshotOf(*f.dm->TabMessArt)));
        // The queued choice is untouched, so neither export asked for a file.
        QCOMPARE(f.dialogs.fileChoices.size(), 1);
        QVERIFY(QDir(out.path()).isEmpty());
        // Each refused export shows one message.
        QCOMPARE(f.dialogs.shown.size(), 2);
    }

    void proposedPathStaysInFolder_data()
    {
        QTest::addColumn<QString>("skalaId");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "S100" << "S100.TXT";
        // Every '/', '\\' and '.' in the id becomes '_': "../../etc/passwd" turns into six
        // underscores followed by "etc_passwd", and an empty id leaves only ".TXT".
        QTest::newRow("parent folder") << "../../etc/passwd" << "______etc_passwd.TXT";
        QTest::newRow("absolute") << "/tmp/x" << "_tmp_x.TXT";
        QTest::newRow("backslash and dots") << "..\\a.b" << "___a_b.TXT";
        QTest::newRow("empty") << "" << ".TXT";
    }

    void proposedPathStaysInFolder()
    {
        QFETCH(QString, skalaId);
        QFETCH(QString, name);
        const QString path = resultexport::proposedExportPath(QStringLiteral("/data/export"), skalaId);
        QCOMPARE(path, QStringLiteral("/data/export/") + name);
        // Whatever the id holds, the proposed file lies directly in the given folder.
        QCOMPARE(QFileInfo(path).absolutePath(), QStringLiteral("/data/export"));
    }
};

QTEST_MAIN(TestResultExport)
#include "tst_resultexport.moc"
