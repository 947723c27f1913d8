// Deleting samples from the archive window on a three-sample fixture: no row of a deleted
// sample is left in any table and the others stay untouched; Esc stops after the sample being
// deleted; a failure in the second rolls it back, stops and shows the error; right 9 refused.
// A deletion killed (SIGKILL) in a child process leaves each sample whole or gone.
#include "archivefixture.h"
#include "formauswahl.h"
#include "killedchild.h"
#include "sampledeletion.h"
#include "session.h"
#include "standin.h"
#include "textslots.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>

#include <cstdio>

namespace {

constexpr int Measurements = 3;
constexpr int Points = 5;
const char *const ChildVariable = "VG_SAMPLEDELETION_CHILD";

using Rows = QMap<QString, int>;

// What a sample of the fixture holds in each table.
Rows wholeSample(int measurements, int points)
{
    return {{QStringLiteral("skalen"), 1},           {QStringLiteral("StatMat"), measurements},
            {QStringLiteral("werte"), measurements * points}, {QStringLiteral("werte2"), measurements},
            {QStringLiteral("WerteStat"), measurements},      {QStringLiteral("MessArtStatMat"), measurements},
            {QStringLiteral("StatAll"), 1},                   {QStringLiteral("Balken"), 1},
            {QStringLiteral("MArtSkal"), 1}};
}

Rows noRows()
{
    Rows rows = wholeSample(0, 0);
    for (int &count : rows)
        count = 0;
    return rows;
}

// The child of the kill test: deletes every sample of the file, one line per deleted sample.
int runChild(const QString &path)
{
    StandIn<TDM> dm{DM};
    if (!dm.a5.open(path) || !dm.OpenAll())
        return 2;
    SampleDeletion(*dm.Table1, dm.a5).deleteAll([](int deleted) {
        std::printf("%d\n", deleted);
        std::fflush(stdout);
        return true;
    });
    return 0;
}

} // namespace

class TestSampleDeletion : public QObject
{
    Q_OBJECT

private:
    // Samples S1, S2, S3 (MainID 1..3), each with three measurements.
    static void addSamples(ArchiveFixture &db)
    {
        for (int id = 1; id <= 3; ++id) {
            db.addSample(id, QStringLiteral("S%1").arg(id));
            db.addMeasurements(id, Measurements, Points);
        }
    }

    static void selectAll(TFormAuswahl &window)
    {
        window.edits[2]->setText(QStringLiteral("S1"));
        window.edits[3]->setText(QStringLiteral("S3"));
    }

private slots:
    void deletesTheCurrentSampleWithEverythingOfIt()
    {
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        QVERIFY(db.dm->Table1->locate(QStringLiteral("SkalaID"), QStringLiteral("S2")));
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        db.dialogs.answers.enqueue(true);
        window.ToolButton6Click();

        QCOMPARE(db.dialogs.questions, QStringList{QStringLiteral(" \"S2 \":  ") + numberedUiText(TextSlot::DeleteSampleQuestion)});
        QCOMPARE(db.rowsOf(2), noRows());
        QCOMPARE(db.rowsOf(1), wholeSample(Measurements, Points));
        QCOMPARE(db.rowsOf(3), wholeSample(Measurements, Points));
        QCOMPARE(db.shownSamples(), (QStringList{"S1", "S3"}));
        QCOMPARE(db.dialogs.shown.size(), 1);
        QCOMPARE(db.dialogs.shown[0].text, numberedUiText(TextSlot::ArchiveDeletionDone));
        QVERIFY(!window.deleting());
        QVERIFY(window.isEnabled() && !window.ProgressBar1->isVisibleTo(&window));
    }

    void answeringNoDeletesNothing()
    {
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        window.ToolButton6Click();
        db.dialogs.answers.append({true, false});
        window.Button1DeleteClick();
        QCOMPARE(db.dialogs.questions.size(), 3);
        for (int id = 1; id <= 3; ++id)
            QCOMPARE(db.rowsOf(id), wholeSample(Measurements, Points));
        QVERIFY(db.dialogs.shown.isEmpty());
    }

    // Without right 9 neither deletion asks or deletes anything.
    void refusedRightDeletesNothing()
    {
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        db.tester.emplace(LoggedOnTester::allRightsBut(rights::DeleteSamples));
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        selectAll(window);
        db.dialogs.answers.append({true, true, true});
        window.ToolButton6Click();
        window.Button1DeleteClick();
        QVERIFY(db.dialogs.questions.isEmpty());
        QCOMPARE(db.dialogs.shown.size(), 2);
        for (const auto &shown : db.dialogs.shown)
            QCOMPARE(shown.text, numberedUiText(TextSlot::RightRefused));
        for (int id = 1; id <= 3; ++id)
            QCOMPARE(db.rowsOf(id), wholeSample(Measurements, Points));
    }

    void deletesTheSelectionAndCloses()
    {
        ArchiveFixture db;
        addSamples(db);
        db.addSample(4, QStringLiteral("T1"));
        db.addMeasurements(4, 1, Points);
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        window.show();
        selectAll(window);
        db.dialogs.answers.append({true, true});
        window.Button1DeleteClick();

        QCOMPARE(db.dialogs.questions, (QStringList{numberedUiText(TextSlot::DeleteSelectionQuestion),
                                                    numberedUiText(TextSlot::DeleteAllDataConfirm)}));
        for (int id = 1; id <= 3; ++id)
            QCOMPARE(db.rowsOf(id), noRows());
        QCOMPARE(db.rowsOf(4), wholeSample(1, Points));
        QCOMPARE(db.dialogs.shown.size(), 1);
        QCOMPARE(db.dialogs.shown[0].text, numberedUiText(TextSlot::ArchiveDeletionDone));
        QVERIFY(!window.isVisible());
        // Closing lifted the selection.
        QCOMPARE(db.shownSamples(), QStringList{"T1"});
        // The grid's columns, left at their widths while the samples went and while the
        // window is closed, fit their contents again when it shows.
        const QHeaderView *header = window.DBGrid2->horizontalHeader();
        QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);
        window.show();
        for (int column = 0; column < header->count(); ++column)
            QCOMPARE(header->sectionResizeMode(column), QHeaderView::ResizeToContents);
    }

    // Esc during the list deletion stops it after the sample being deleted; the next list
    // deletion runs in full.
    void escStopsAfterTheSampleBeingDeleted()
    {
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        window.show();
        selectAll(window);
        db.dialogs.answers.append({true, true});
        // Delivered where the deletion lets events in: after the first sample.
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        window.Button1DeleteClick();

        QCOMPARE(db.rowsOf(1), noRows());
        QCOMPARE(db.rowsOf(2), wholeSample(Measurements, Points));
        QCOMPARE(db.rowsOf(3), wholeSample(Measurements, Points));
        QCOMPARE(window.StatusBar1->currentMessage(), QStringLiteral("Abbruch - bitte warten / Canceled - please wait"));
        QCOMPARE(db.dialogs.shown.size(), 1);

        window.show();
        selectAll(window);
        db.dialogs.answers.append({true, true});
        window.Button1DeleteClick();
        QCOMPARE(db.rowsOf(2), noRows());
        QCOMPARE(db.rowsOf(3), noRows());
    }

    // A failing statement while deleting the second sample rolls that sample back whole,
    // stops the deletion before the third and shows the error instead of the done message.
    void failureInTheSecondRollsBackAndStops()
    {
        ArchiveFixture db;
        addSamples(db);
        db.execute({QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON werte WHEN OLD.MainID = 2 "
                                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")});
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        window.show();
        selectAll(window);
        db.dialogs.answers.append({true, true});
        window.Button1DeleteClick();

        QCOMPARE(db.rowsOf(1), noRows());
        QCOMPARE(db.rowsOf(2), wholeSample(Measurements, Points));
        QCOMPARE(db.rowsOf(3), wholeSample(Measurements, Points));
        QCOMPARE(db.dialogs.shown.size(), 1);
        QCOMPARE(db.dialogs.shown[0].kind, UserDialogs::Kind::Error);
        QVERIFY2(db.dialogs.shown[0].text.contains(QLatin1String("injected failure")),
                 qPrintable(db.dialogs.shown[0].text));
        QVERIFY(!db.dm->a5.inTransaction());
    }

    void failingSingleDeletionShowsTheError()
    {
        ArchiveFixture db;
        addSamples(db);
        db.execute({QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON MArtSkal "
                                   "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")});
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        db.dialogs.answers.enqueue(true);
        window.ToolButton6Click();
        QCOMPARE(db.rowsOf(1), wholeSample(Measurements, Points));
        QCOMPARE(db.dialogs.shown.size(), 1);
        QCOMPARE(db.dialogs.shown[0].kind, UserDialogs::Kind::Error);
        QVERIFY(!window.deleting());
    }

    // SIGKILL while a child deletes every sample: each sample is whole or gone and the file
    // passes SQLite's integrity check.
    void killedDeletionLeavesSamplesWholeOrGone()
    {
        constexpr int Samples = 30;
        constexpr int KillPoints = 3000;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kill.abs"));
        {
            ArchiveFixture db;
            for (int id = 1; id <= Samples; ++id) {
                db.addSample(id, QStringLiteral("K%1").arg(id, 2, 10, QLatin1Char('0')));
                db.addMeasurements(id, Measurements, KillPoints);
            }
            const QString built = db.dm->a5.path();
            db.dm->a5.close();
            QVERIFY(QFile::copy(built, path));
        }
        // Killed as soon as two samples are reported gone: the third is then under way.
        QByteArray reported;
        const KilledChild child = killChildWhen(ChildVariable, path, [&](const QByteArray &line) {
            reported += line + '\n';
            return reported.count('\n') >= 2;
        });
        QCOMPARE(reported.left(4), QByteArray("1\n2\n"));
        QVERIFY(child.crashed);

        Database db;
        QVERIFY2(db.open(path), qPrintable(db.lastError()));
        QCOMPARE(db.queryValue(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        int gone = 0;
        for (int id = 1; id <= Samples; ++id) {
            Rows rows;
            for (const QString &table : ArchiveFixture::sampleTables())
                rows[table] = db.queryValue(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE MainID = ?").arg(table),
                                            {id}).toInt();
            QVERIFY2(rows == noRows() || rows == wholeSample(Measurements, KillPoints), qPrintable(QString::number(id)));
            gone += rows == noRows();
        }
        QVERIFY(gone >= 2);
        QVERIFY(gone < Samples);
    }
};

static int runSampleDeletionTests(int argc, char *argv[])
{
    if (const QByteArray path = qgetenv(ChildVariable); !path.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runChild(QString::fromLocal8Bit(path));
    }
    QApplication app(argc, argv);
    TestSampleDeletion test;
    return QTest::qExec(&test, argc, argv);
}
VG_TEST_RUNNER(runSampleDeletionTests)

#include "tst_sampledeletion.moc"
