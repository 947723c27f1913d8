// The new-sample dialog: the number test (a number only a filtered-out sample has, an empty
// one), a sample with only its number, the copy of a sample's fields (date and time empty)
// and the complete copy of three measurements with everything that hangs on them; the
// right it asks; a failure half-way and the program killed half-way leave no part of the
// new sample behind.
#include "database.h"
#include "databasefile.h"
#include "datamodulefixture.h"
#include "formdialognew.h"
#include "killedchild.h"
#include "loggedontester.h"
#include "samplecopy.h"
#include "session.h"
#include "table.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <cstdio>

namespace {

// Keys of P-1 and P-2 in SourceRows. In those rows, measurement 12 belongs to P-2, so a copy must
// take only MainID 1 rows. The P-1 measurements are numbered 1, 2 and 5, so renumbering them to 1
// to 3 is visible. One point of measurement 15 has Haerte 9.9.
constexpr qint64 Source = 1;
constexpr qint64 Other = 2;
// When this environment variable is set, the process runs as the child and takes the variable's
// value as its database path.
const char *const ChildVariable = "VG_SAMPLECOPY_CHILD";

// Sample P-1 with limits and three measurements (points, switch points, single values,
// plan copies of their own), and sample P-2 without limits or measurements.
const QStringList SourceRows = {
    "INSERT INTO skalen (MainID, SkalaID, Bezeichnung, ChargenNr, Datum, Zeit, Bemerk, KundeCode, Beurteilung, "
    "MessArtCode, UtolA, Anzahl) VALUES (1, 'P-1', 'Feder', 'C7', '2026-05-01', '10:15:00', 'erste', 3, '1', 4, 1.5, 3), "
    "(2, 'P-2', 'Stift', NULL, '2026-05-02', NULL, NULL, NULL, NULL, 4, NULL, 0)",
    "INSERT INTO MArtSkal (MainID, SkalaID, StopKraft, StartZeit, MaxWerte, CodeMArt, UTolA, Sollwert, Reserve) "
    "VALUES (1, 'P-1', 500, 0.5, 2000, 4, 1.5, 12, 'x')",
    "INSERT INTO StatMat (Lnr, MainID, MessungNr, LnrMessung, Anzahl, Max, Mittelwert, Datum, Zeit, IDNummer, "
    "PrueferCode, UrteilCode, UrteilCode1, Ein, Ausx, Reserve2, Bild) VALUES "
    "(11, 1, 1, 1, 3, 9.5, 4.2, '2026-05-01', '10:16:00', 'A', 2, 1, 1, 0.5, 7.5, 'm', x'0102'), "
    "(12, 2, 1, 1, 1, 1, 1, NULL, NULL, 'fremd', NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
    "(13, 1, 2, 2, 2, 8.5, 3.9, '2026-05-01', '10:20:00', 'B', 2, 2, 2, 0.4, 7.1, NULL, NULL), "
    "(15, 1, 5, 3, 4, 9.9, 4.4, '2026-05-01', '10:30:00', 'C', 3, 1, 2, 0.6, 7.9, NULL, NULL)",
    "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte, Tiefe2, Haerte2) VALUES "
    "(1, 11, 1, 0.1, 1.5, 0.2, 1.4), (1, 11, 2, 0.2, 9.5, NULL, NULL), (1, 11, 3, 0.3, 2.5, NULL, NULL), "
    "(2, 12, 1, 5, 5, NULL, NULL), (1, 13, 1, 0.1, 8.5, NULL, NULL), (1, 13, 2, 0.2, 0.5, NULL, NULL), "
    "(1, 15, 1, 1, 1, 1, 1), (1, 15, 2, 2, 2, 2, 2), (1, 15, 3, 3, 9.9, 3, 3), (1, 15, 4, 4, 4, 4, 4)",
    "INSERT INTO werte2 (MainID, LnrStatMat, Tiefe, Haerte, LaufendeNr, MessungNr) VALUES "
    "(1, 11, 0.15, 1, 1, 1), (1, 15, 2.5, 0, 1, 5)",
    "INSERT INTO WerteStat (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte, Datum, OperatorCode, Bemerk) VALUES "
    "(1, 13, 1, 0.2, 8.4, '2026-05-01', 2, 'Einzelwert')",
    "INSERT INTO MessArtStatMat (MainID, LnrStatMat, Bezeichnung, KurveNach, Speed) VALUES "
    "(1, 11, 'Zug', '0101', 20), (1, 13, 'Zug', '0101', 20), (1, 15, 'Zug 2', '0110', 25)",
};

// Every row of `table` that belongs to sample `mainId`, in stored order, without `skipped`.
QList<QVariantList> rowsOf(Database &db, const QString &table, qint64 mainId, const QStringList &skipped)
{
    QStringList columns;
    for (const QVariantList &column : db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}).rows)
        if (!skipped.contains(column[0].toString()))
            columns.append('"' + column[0].toString() + '"');
    QList<QVariantList> rows;
    for (const QVariantList &row :
         db.query(QStringLiteral("SELECT %1 FROM \"%2\" WHERE MainID = ? ORDER BY rowid").arg(columns.join(','), table),
                  {mainId})
             .rows)
        rows.append(row);
    return rows;
}

int count(Database &db, const QString &table)
{
    // The table name is quoted as an identifier, so names of any letter case work as given.
    return db.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
}

// The child: copies the source sample completely and stops for good after the second
// measurement, inside the copy's transaction, until it is killed.
int runChild(const QString &path)
{
    Database db;
    if (!db.open(path))
        return 2;
    // Progress is printed and flushed after each measurement, so the parent reads each count as
    // soon as it is written. After the second one the child sleeps forever inside the copy's
    // transaction, and only being killed ends it.
    SampleCopy(db).copyComplete(Source, QStringLiteral("P-9"), [](int copied, int) {
        std::printf("%d\n", copied);
        std::fflush(stdout);
        if (copied == 2)
            for (;;)
                QThread::sleep(1);
    });
    return 0;
}

} // namespace

class TestNewSample : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c());
        // SourceRows are executed before openAll, so the opened tables see them. P-1 is made
        // current because several tests copy it or take its number.
        m_f = std::make_unique<DataModuleFixture>(QStringLiteral("samples.abs"));
        m_f->execute(SourceRows);
        m_f->openAll();
        m_f->dm->Table1->locate("MainID", Source);
        m_session = std::make_unique<Session>(*m_f->dm);
        m_dialog = std::make_unique<TFormDialogNew>(*m_f->dm);
        // As the program has it: the session makes the new sample current.
        connect(m_dialog.get(), &TFormDialogNew::sampleCreated, m_session.get(), &Session::showNewSample);
    }
    void cleanup()
    {
        // Objects are destroyed in reverse order of creation, since the dialog and the session
        // both work on the fixture's data module.
        m_dialog.reset();
        m_session.reset();
        m_f.reset();
    }

    void numberTest_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("messages");
        QTest::addColumn<bool>("created");
        // P-1 exists but is hidden by the filter and is still refused. The comparison is
        // case-sensitive, so "p-1" is accepted as a new number.
        QTest::newRow("taken only by a filtered-out sample") << "P-1" << 1 << false;
        QTest::newRow("taken by the shown sample") << "P-2" << 1 << false;
        QTest::newRow("empty number") << "" << 0 << false;
        QTest::newRow("other letter case is another number") << "p-1" << 0 << true;
    }
    void numberTest()
    {
        QFETCH(QString, number);
        QFETCH(int, messages);
        QFETCH(bool, created);
        Table &samples = *m_f->dm->Table1;
        // The filter leaves only P-2 visible, so "P-1" can only be taken by a filtered-out sample.
        QVERIFY(samples.setFilter(Predicate().equal("SkalaID", "P-2")));
        m_dialog->show();
        m_dialog->Edit1->setText(number);
        m_dialog->BitBtn1->click();
        QCOMPARE(m_f->dialogs.shown.size(), messages);
        if (messages)
            QCOMPARE(m_f->dialogs.shown.first().text, numberedUiText(TextSlot::NameInUse));
        // There are two samples before; only an accepted number adds a third.
        QCOMPARE(count(m_f->dm->a5, "skalen"), created ? 3 : 2);
        QCOMPARE(m_dialog->isVisible(), !created);
        // The view keeps its filter and its current sample.
        QCOMPARE(samples.filter().isEmpty(), false);
        if (!created) {
            QCOMPARE(samples.rowCount(), 1);
            QCOMPARE(samples.asText("SkalaID"), QStringLiteral("P-2"));
        }
    }

    void freshSampleHasOnlyItsNumber()
    {
        QSignalSpy made(m_dialog.get(), &TFormDialogNew::sampleCreated);
        m_dialog->show();
        m_dialog->Edit1->setText("P-3");
        // BitBtn1 makes a sample that has nothing but its number: no description and no
        // measurements.
        m_dialog->BitBtn1->click();
        QCOMPARE(made.size(), 1);
        QCOMPARE(m_f->dm->Table1->asText("SkalaID"), QStringLiteral("P-3"));
        QVERIFY(m_f->dm->Table1->isNull("Bezeichnung"));
        QVERIFY(m_f->dm->TStatMat->isEmpty());
        // An accepted number stays for the next opening.
        QCOMPARE(m_dialog->Edit1->text(), QStringLiteral("P-3"));
    }

    void doubleClickTakesTheCurrentNumber()
    {
        m_dialog->show();
        // P-1 is current since init, so a double-click must fill the edit with its number.
        QTest::mouseDClick(m_dialog->Edit1, Qt::LeftButton);
        QCOMPARE(m_dialog->Edit1->text(), QStringLiteral("P-1"));
    }

    void refusedNumberIsClearedOnClose()
    {
        m_dialog->show();
        m_dialog->Edit1->setText("P-1");
        // BitBtn2 is refused for the taken number "P-1", and the Esc that follows must both close
        // the dialog and clear that number.
        m_dialog->BitBtn2->click();
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        QVERIFY(!m_dialog->isVisible());
        QVERIFY(m_dialog->Edit1->text().isEmpty());
    }

    void contentCopy_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<bool>("limits");
        QTest::newRow("with limits") << Source << true;
        QTest::newRow("without limits: an empty limits row") << Other << false;
    }
    void contentCopy()
    {
        QFETCH(qint64, from);
        QFETCH(bool, limits);
        Database &db = m_f->dm->a5;
        m_f->dm->Table1->locate("MainID", from);
        m_dialog->show();
        m_dialog->Edit1->setText("P-3");
        // BitBtn2 copies the current sample's fields into a new sample with the typed number.
        m_dialog->BitBtn2->click();
        const qint64 created = m_f->dm->Table1->currentKey();
        QVERIFY(created > 2);
        QCOMPARE(m_f->dm->Table1->asText("SkalaID"), QStringLiteral("P-3"));
        const QStringList keys{"MainID", "SkalaID"};
        QList<QVariantList> copied = rowsOf(db, "skalen", created, keys);
        QList<QVariantList> original = rowsOf(db, "skalen", from, keys);
        // These positions count the skalen columns after MainID and SkalaID are left out, so they
        // depend on the table's column order.
        const int datum = 5, zeit = 23;  // Datum and Zeit without MainID and SkalaID
        QVERIFY(copied[0][datum].isNull());
        QVERIFY(copied[0][zeit].isNull());
        QVERIFY(!original[0][datum].isNull());
        // Bezeichnung .. MessArtCode are copied; the figures after them are not.
        for (int column = 0; column < 27; ++column)
            if (column != datum && column != zeit)
                QCOMPARE(copied[0][column], original[0][column]);
        // Anzahl was 3 in P-1 but is null in the copy, and the StatMat count below shows that no
        // measurement was copied.
        QVERIFY(copied[0][29].isNull());  // Anzahl
        QCOMPARE(count(db, "StatMat"), 4);
        // The limits row of the new sample.
        const QList<QVariantList> newLimits = rowsOf(db, "MArtSkal", created, {"MainID", "SkalaID", "Reserve"});
        QCOMPARE(newLimits.size(), 1);
        if (limits)
            QCOMPARE(newLimits, rowsOf(db, "MArtSkal", from, {"MainID", "SkalaID", "Reserve"}));
        else
            for (const QVariant &value : newLimits[0])
                QVERIFY(value.isNull());
        // The limits row carries the new number and not the source's.
        QCOMPARE(db.queryValue("SELECT SkalaID FROM MArtSkal WHERE MainID = ?", {created}).toString(), QStringLiteral("P-3"));
    }

    void completeCopyOfThreeMeasurements()
    {
        Database &db = m_f->dm->a5;
        // The complete copy must emit dataWindowsClosing and dataWindowsBack once each. Unlike the
        // content copy, it also keeps the date.
        QSignalSpy closing(m_dialog.get(), &TFormDialogNew::dataWindowsClosing);
        QSignalSpy back(m_dialog.get(), &TFormDialogNew::dataWindowsBack);
        m_dialog->show();
        // The window offers no complete copy.
        QVERIFY(!m_dialog->GroupBox2->isVisible());
        m_dialog->Edit1->setText("P-3");
        m_dialog->Panel3Click();
        QCOMPARE(closing.size(), 1);
        QCOMPARE(back.size(), 1);
        const qint64 created = m_f->dm->Table1->currentKey();
        QCOMPARE(m_f->dm->Table1->asText("SkalaID"), QStringLiteral("P-3"));
        QCOMPARE(m_f->dm->Table1->asText("Datum"), QStringLiteral("2026-05-01"));
        // Measurements numbered 1..3, everything else as the old ones had it.
        const std::vector<QVariantList> numbers =
            db.query("SELECT MessungNr, LnrMessung FROM StatMat WHERE MainID = ? ORDER BY Lnr", {created}).rows;
        // P-1's measurements had MessungNr 1, 2 and 5 and LnrMessung 1, 2 and 3; the copies are
        // numbered 1 to 3 in both columns.
        QCOMPARE(numbers, (std::vector<QVariantList>{{1, 1}, {2, 2}, {3, 3}}));
        const QStringList measurementKeys{"Lnr", "MainID", "MessungNr", "LnrMessung"};
        QCOMPARE(rowsOf(db, "StatMat", created, measurementKeys), rowsOf(db, "StatMat", Source, measurementKeys));
        const QStringList detailKeys{"Nummer", "MainID", "LnrStatMat"};
        for (const char *table : {"werte", "werte2", "WerteStat", "MessArtStatMat"}) {
            QCOMPARE(rowsOf(db, table, created, detailKeys), rowsOf(db, table, Source, detailKeys));
            // Each row hangs on the new measurement that copies its own.
            QCOMPARE(db.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"%1\" d JOIN StatMat s ON s.Lnr = d.LnrStatMat "
                                                  "WHERE d.MainID = ? AND s.MainID = d.MainID")
                                       .arg(table),
                                   {created})
                         .toInt(),
                     rowsOf(db, table, Source, detailKeys).size());
        }
        // Measurement 3 of the copy comes from Lnr 15 and must have all four of its points.
        QCOMPARE(db.queryValue("SELECT COUNT(*) FROM werte w JOIN StatMat s ON s.Lnr = w.LnrStatMat "
                               "WHERE s.MainID = ? AND s.MessungNr = 3", {created}).toInt(), 4);
        QCOMPARE(m_f->dm->TStatMat->rowCount(), 3);
    }

    void failureHalfWayLeavesNoSample()
    {
        Database &db = m_f->dm->a5;
        // The trigger aborts the insert of the point with Haerte 9.9, which belongs to the third
        // measurement, so the copy fails after two measurements have already been written.
        m_f->execute({"CREATE TRIGGER injected BEFORE INSERT ON werte WHEN NEW.Haerte = 9.9 "
                      "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"});
        const int samples = count(db, "skalen");
        const int measurements = count(db, "StatMat");
        const int points = count(db, "werte");
        m_dialog->show();
        m_dialog->Edit1->setText("P-3");
        m_dialog->Panel3Click();
        QCOMPARE(count(db, "skalen"), samples);
        QCOMPARE(count(db, "StatMat"), measurements);
        QCOMPARE(count(db, "werte"), points);
        // After the failure, the counts must be those from before the copy and only P-1's limits
        // row may remain. There must be exactly one error message, the dialog must stay open, no
        // transaction may be left open, and P-1 must still be current.
        QCOMPARE(count(db, "MArtSkal"), 1);
        QCOMPARE(m_f->dialogs.shown.size(), 1);
        QCOMPARE(m_f->dialogs.shown.first().kind, UserDialogs::Kind::Error);
        QVERIFY(m_dialog->isVisible());
        QVERIFY(!db.inTransaction());
        QCOMPARE(m_f->dm->Table1->currentKey(), Source);
    }

    void asksTheRightToMakeSamples()
    {
        // The logged-on tester has every right but NewSample. exec must then return Rejected and
        // show exactly one message.
        const LoggedOnTester tester(LoggedOnTester::allRightsBut(rights::NewSample));
        QCOMPARE(m_dialog->exec(), int(QDialog::Rejected));
        QVERIFY(!m_dialog->isVisible());
        QCOMPARE(m_f->dialogs.shown.size(), 1);
    }

    void killedHalfWayLeavesNoSample()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kill.abs"));
        QVERIFY(!databasefile::create(path));
        {
            Database db;
            QVERIFY(db.open(path));
            for (const QString &sql : SourceRows)
                QVERIFY2(db.execute(sql), qPrintable(db.lastError()));
        }
        int copied = 0;
        // The child reports its progress line by line, and the callback stops reading once the
        // count reaches 2. It is then expected to have been killed rather than to have ended on
        // its own.
        const KilledChild child = killChildWhen(ChildVariable, path, [&](const QByteArray &line) {
            copied = line.toInt();
            return copied >= 2;
        });
        QCOMPARE(copied, 2);
        QVERIFY(child.crashed);

        Database db;
        QVERIFY(db.open(path));
        // After the kill the file must pass the integrity check and hold exactly the SourceRows
        // counts (2 samples, 1 limits row, 4 measurements, 10 points, 3 plan copies), with nothing
        // left from P-9.
        QCOMPARE(db.queryValue("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
        QCOMPARE(count(db, "skalen"), 2);
        QCOMPARE(count(db, "MArtSkal"), 1);
        QCOMPARE(count(db, "StatMat"), 4);
        QCOMPARE(count(db, "werte"), 10);
        QCOMPARE(count(db, "MessArtStatMat"), 3);
    }

private:
    std::unique_ptr<DataModuleFixture> m_f;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<TFormDialogNew> m_dialog;
};

static int runNewSampleTests(int argc, char **argv)
{
    // With the variable set, this process acts as the child. It uses only QCoreApplication and
    // runs the copy instead of the tests.
    const QString childPath = qEnvironmentVariable(ChildVariable);
    if (!childPath.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runChild(childPath);
    }
    QApplication app(argc, argv);
    TestNewSample test;
    return QTest::qExec(&test, argc, argv);
}
VG_TEST_RUNNER(runNewSampleTests)

#include "tst_newsample.moc"
