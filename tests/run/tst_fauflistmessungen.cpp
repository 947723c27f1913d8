// The measurement list and the measurement records: numbering of new measurements,
// delete with renumbering in one transaction, the plan copy, the grid's columns and
// sort, the verdict colours and large values, the spreadsheet export, and START.
#include "bididbnavigator.h"
#include "fauflistmessungen.h"
#include "formmain.h"
#include "globals.h"
#include "graphlistfixture.h"
#include "graphseries.h"
#include "measurementgridmodel.h"
#include "measurementrecords.h"
#include "plaintext.h"
#include "plotting.h"
#include "runcommand.h"
#include "settableglobals.h"
#include "standin.h"
#include "userformssettings.h"
#include "workbookreader.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using O = PlanOptions::Option;
using Options = QList<std::pair<PlanOptions::Option, int>>;

namespace {

// Sample 1 with three measurements of Max 30, 10, 20 (Lnr 1..3), each with points and a
// switch event; sample 2 with one measurement.
struct ListBench {
    // Forwards the plan options and plan fields to addPlan, so each test can shape the plan while
    // keeping the same samples. Sample 1's measurements get Lnr and MessungNr both equal to 1..3,
    // and sample 2's one measurement gets Lnr 4 with MessungNr 1.
    explicit ListBench(const Options &options = {}, const QVariantMap &plan = {})
    {
        db.addPlan(options, plan);
        db.addSample(1, QStringLiteral("S-1"));
        db.addSample(2, QStringLiteral("S-2"));
        // Indexed by lnr - 1, so Lnr 1 has Max 30, Lnr 2 has 10 and Lnr 3 has 20. Sorting by Max
        // therefore gives the key order 2, 3, 1.
        const std::array<double, 3> maxima{30.0, 10.0, 20.0};
        for (int lnr = 1; lnr <= 3; ++lnr) {
            db.addMeasurement(1, lnr, lnr, maxima[std::size_t(lnr - 1)]);
            // Five points for each of the three measurements make 15 werte rows in all. Deleting
            // one measurement leaves 10. Sample 2's measurement has no points.
            db.addPoints(1, lnr, 5);
            // One werte2 row per measurement of sample 1, so 3 rows in all. A delete must remove
            // the row that carries the deleted Lnr.
            db.insert(QStringLiteral("werte2"), {{QStringLiteral("MainID"), 1}, {QStringLiteral("LnrStatMat"), lnr},
                                                 {QStringLiteral("Tiefe"), 1.0}, {QStringLiteral("Haerte"), 2.0}});
        }
        db.addMeasurement(2, 4, 1);
        // Opens the tables only after every row is inserted, so the views start with the full
        // data.
        db.openAll();
    }
    // Returns the single value of an aggregate query as an int. It is used for COUNT and MAX
    // checks straight against the database, past the table views.
    int count(const QString &sql) { return db.dm->a5.queryValue(sql).toInt(); }
    // Reads MessungNr from every row in the table's current order. A sort or a delete shows up
    // here as a change in order.
    QList<int> numbersInView()
    {
        QList<int> numbers;
        const int field = db.dm->TStatMat->fieldIndex(QStringLiteral("MessungNr"));
        for (const QVariantList &row : db.dm->TStatMat->rows())
            numbers.append(row[field].toInt());
        return numbers;
    }
    // Reads the Lnr keys in view order. This tells which records remain and how they are sorted,
    // independently of their MessungNr.
    QList<int> keysInView()
    {
        QList<int> keys;
        const int field = db.dm->TStatMat->fieldIndex(QStringLiteral("Lnr"));
        for (const QVariantList &row : db.dm->TStatMat->rows())
            keys.append(row[field].toInt());
        return keys;
    }
    GraphListFixture db;
};

} // namespace

class TestFAuflistMessungen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { globals::SetMakerTexts(); }
    // Resets the continue-series flag before every test, so a value set by one test cannot change
    // how a later one creates measurements.
    void init() { settable::ContinueSeries = globals::FlagFalse; }

    // The next number is the last row's MessungNr plus one, not the maximum. So {1, 2, 5} gives 6
    // and {7, 3} gives 4, while an empty sample starts at 1.
    void newMeasurementNumber_data()
    {
        QTest::addColumn<QList<int>>("existing");
        QTest::addColumn<int>("next");
        QTest::newRow("first") << QList<int>{} << 1;
        QTest::newRow("after 1, 2, 5") << QList<int>{1, 2, 5} << 6;
        QTest::newRow("last row counts, not the largest") << QList<int>{7, 3} << 4;
    }
    // Besides the number, the new record must be appended and made current. Its row index equals
    // the old row count.
    void newMeasurementNumber()
    {
        QFETCH(QList<int>, existing);
        QFETCH(int, next);
        GraphListFixture db;
        db.addPlan({});
        db.addSample(1, QStringLiteral("S"));
        for (int i = 0; i < existing.size(); ++i)
            db.addMeasurement(1, i + 1, existing[i]);
        db.openAll();
        QVERIFY(measurementrecords::NeueMessung(*db.dm));
        QCOMPARE(db.dm->TStatMat->asInt(QStringLiteral("MessungNr")), next);
        QCOMPARE(db.dm->TStatMat->rowCount(), existing.size() + 1);
        QCOMPARE(db.dm->TStatMat->rowNumber(), existing.size());
    }

    // deleted is an Lnr, and keysLeft is the expected view order afterwards. Sorted by Max (30,
    // 10, 20), the order is 2, 3, 1, so deleting 1 leaves 2, 3 and deleting 2 leaves 3, 1.
    void deleteRenumbers_data()
    {
        QTest::addColumn<bool>("byMax");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<QList<int>>("keysLeft");
        QTest::newRow("second of three") << false << 2 << QList<int>{1, 3};
        QTest::newRow("largest, sorted by Max") << true << 1 << QList<int>{2, 3};
        QTest::newRow("smallest, sorted by Max") << true << 2 << QList<int>{3, 1};
    }
    // Whatever is deleted and however the list is sorted, the remaining measurements are
    // renumbered 1, 2. The cursor returns to the first row, and the deleted measurement's points
    // in both value tables go with it.
    void deleteRenumbers()
    {
        QFETCH(bool, byMax);
        QFETCH(int, deleted);
        QFETCH(QList<int>, keysLeft);
        ListBench b;
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        if (byMax)
            list.titleClicked(MeasurementGridModel::MaxColumn);
        QVERIFY(b.db.dm->TStatMat->locate(QStringLiteral("Lnr"), deleted));
        // The confirmation question must be answered yes, or nothing is deleted. The question text
        // carries the number of the measurement about to go.
        b.db.dialogs.answers.enqueue(true);
        list.MessreiheDelClick();
        QCOMPARE(b.db.dialogs.questions.value(0),
                 QStringLiteral("text 77: %1     text 82").arg(deleted));
        QVERIFY(b.db.dialogs.shown.isEmpty());
        QCOMPARE(b.keysInView(), keysLeft);
        QCOMPARE(b.numbersInView(), (QList<int>{1, 2}));
        QCOMPARE(b.db.dm->TStatMat->rowNumber(), 0);
        QCOMPARE(list.model()->rowCount(), 2);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM werte WHERE LnrStatMat = %1").arg(deleted)), 0);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM werte2 WHERE LnrStatMat = %1").arg(deleted)), 0);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM werte")), 10);
        // LnrMessung follows creation; the other sample is untouched.
        QCOMPARE(b.count(QStringLiteral("SELECT MAX(LnrMessung) FROM StatMat WHERE MainID = 1")), 2);
        QCOMPARE(b.count(QStringLiteral("SELECT MessungNr FROM StatMat WHERE Lnr = 4")), 1);
    }

    // Each trigger makes SQLite abort a different step of the delete: either the MessungNr update
    // of the renumbering or the removal of a point row.
    void failedDeleteChangesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("renumbering fails")
            << QStringLiteral("CREATE TRIGGER t BEFORE UPDATE OF MessungNr ON StatMat BEGIN SELECT RAISE(ABORT, 'locked'); END");
        QTest::newRow("point delete fails")
            << QStringLiteral("CREATE TRIGGER t BEFORE DELETE ON werte BEGIN SELECT RAISE(ABORT, 'locked'); END");
    }
    // Whichever step fails, exactly one message carrying the trigger's text is shown. Keys,
    // numbers, all 15 points and all 3 werte2 rows stay as they were, and no transaction is left
    // open. This shows the deletes and the renumbering commit or roll back together.
    void failedDeleteChangesNothing()
    {
        QFETCH(QString, trigger);
        ListBench b;
        // The trigger is created before the list opens, so the delete meets it on its first
        // attempt.
        b.db.execute({trigger});
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        QVERIFY(b.db.dm->TStatMat->locate(QStringLiteral("Lnr"), 2));
        b.db.dialogs.answers.enqueue(true);
        list.MessreiheDelClick();
        QCOMPARE(b.db.dialogs.shown.size(), 1);
        QVERIFY(b.db.dialogs.shown.first().text.contains(QStringLiteral("locked")));
        QCOMPARE(b.keysInView(), (QList<int>{1, 2, 3}));
        QCOMPARE(b.numbersInView(), (QList<int>{1, 2, 3}));
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM werte")), 15);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM werte2")), 3);
        QVERIFY(!b.db.dm->a5.inTransaction());
    }

    // No answer is queued here, so the confirmation gets the scripted no and all three
    // measurements remain.
    void deleteNeedsYes()
    {
        ListBench b;
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.MessreiheDelClick();  // the scripted dialog answers no
        QCOMPARE(b.keysInView(), (QList<int>{1, 2, 3}));
    }

    void deleteOnEmptySampleOnlyRenumbers()
    {
        ListBench b;
        // Makes sample 2, with its single measurement, the current sample, so the deletes below
        // never touch sample 1.
        QVERIFY(b.db.dm->Table1->locate(QStringLiteral("MainID"), 2));
        // The first delete removes the only measurement. The second runs on an empty list and must
        // still report success.
        QVERIFY(measurementrecords::MessreiheDel());
        QVERIFY(measurementrecords::MessreiheDel());  // nothing left
        QCOMPARE(b.db.dm->TStatMat->rowCount(), 0);
        // The sample's Anzahl field follows the deletion down to 0, while sample 1 keeps its three
        // records.
        QCOMPARE(b.count(QStringLiteral("SELECT Anzahl FROM skalen WHERE MainID = 2")), 0);
        QCOMPARE(b.count(QStringLiteral("SELECT COUNT(*) FROM StatMat WHERE MainID = 1")), 3);
    }

    // With no measured speed (0), the plan's Speed of 7 is stored. Otherwise the measured speed is
    // stored rounded to two decimals, so 12.346 becomes 12.35.
    void planCopySpeed_data()
    {
        QTest::addColumn<double>("measured");
        QTest::addColumn<double>("stored");
        QTest::newRow("no measured speed") << 0.0 << 7.0;
        QTest::newRow("measured speed") << 12.346 << 12.35;
    }
    // The copy is one MessArtStatMat row tied to the current measurement's Lnr. It carries the
    // speed in ProzentMax1 and the plan's StopKraft and LabMax unchanged.
    void planCopySpeed()
    {
        QFETCH(double, measured);
        QFETCH(double, stored);
        ListBench b({}, {{QStringLiteral("Speed"), 7}, {QStringLiteral("StopKraft"), 250.0},
                         {QStringLiteral("LabMax"), QStringLiteral("Fmax")}});
        // The copy is taken from the current plan record, so the plan must be located first.
        QVERIFY(b.db.dm->TabMessArt->locate(QStringLiteral("Code"), 1));
        QVERIFY(measurementrecords::WriteMessArtStatMat(*b.db.dm, measured));
        const QueryResult copy = b.db.dm->a5.query(
            QStringLiteral("SELECT ProzentMax1, StopKraft, LabMax, LnrStatMat FROM MessArtStatMat"));
        QCOMPARE(copy.rows.size(), std::size_t(1));
        QCOMPARE(copy.rows[0][0].toDouble(), stored);
        QCOMPARE(copy.rows[0][1].toDouble(), 250.0);
        QCOMPARE(copy.rows[0][2].toString(), QStringLiteral("Fmax"));
        QCOMPARE(copy.rows[0][3].toInt(), b.db.dm->TStatMat->asInt(QStringLiteral("Lnr")));
    }

    // shown lists the grid column indices left visible. Going from a new plan with one curve to
    // the second row's options and two curves adds columns 3, 4, 9 and 10 and hides column 1.
    void gridColumns_data()
    {
        QTest::addColumn<Options>("options");
        QTest::addColumn<int>("reihen");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("new plan") << Options{} << 1 << QList<int>{0, 1, 11, 12, 13, 14, 15, 19};
        QTest::newRow("Min, Ein, MaxP, two curves")
            << Options{{O::CheckMAX, 0}, {O::CheckMin, 1}, {O::CheckEinY, 1}, {O::ShowMaxX, 1}} << 2
            << QList<int>{0, 3, 4, 9, 10, 11, 12, 13, 14, 15, 19};
    }
    // The list is shown before the columns are read, because the columns are only set up for
    // display. Panel7 must be visible only when ShowMaxX is 1.
    void gridColumns()
    {
        QFETCH(Options, options);
        QFETCH(int, reihen);
        QFETCH(QList<int>, shown);
        ListBench b(options, {{QStringLiteral("Reihen"), reihen}});
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.show();
        QList<int> visible;
        for (int c = 0; c < MeasurementGridModel::ColumnCount; ++c) {
            if (!list.DBGrid2->isColumnHidden(c))
                visible.append(c);
        }
        QCOMPARE(visible, shown);
        QCOMPARE(list.Panel7->isVisibleTo(&list), options.contains({O::ShowMaxX, 1}));
    }

    // In the default order, row 0 is Lnr 1 with raw Max 30. Clicking the Max title sorts ascending
    // (10, 20, 30 gives keys 2, 3, 1) and displays two decimals. Clicking column 0 restores the
    // Lnr order.
    void maxTitleSortsByMax()
    {
        ListBench b;
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        QCOMPARE(list.model()->index(0, MeasurementGridModel::MaxColumn).data(Qt::EditRole).toDouble(), 30.0);
        list.titleClicked(MeasurementGridModel::MaxColumn);
        QCOMPARE(b.keysInView(), (QList<int>{2, 3, 1}));
        QCOMPARE(list.model()->index(0, MeasurementGridModel::MaxColumn).data().toString(), QStringLiteral("10.00"));
        list.titleClicked(0);
        QCOMPARE(b.keysInView(), (QList<int>{1, 2, 3}));
    }

    // UrteilCode1 1 gives green, 2 gives red, and 0 leaves the ordinary field colour.
    void verdictColours_data()
    {
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("good") << 1 << QColor(Qt::green);
        QTest::newRow("bad") << 2 << QColor(Qt::red);
        QTest::newRow("none") << 0 << globals::FieldColor;
    }
    void verdictColours()
    {
        QFETCH(int, verdict);
        QFETCH(QColor, colour);
        ListBench b;
        // The verdict is written with plain SQL, so the table must be refreshed before the list
        // reads it.
        b.db.execute({QStringLiteral("UPDATE StatMat SET UrteilCode1 = %1 WHERE Lnr = 1").arg(verdict)});
        b.db.dm->TStatMat->refresh();
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.show();
        // The large value shows the current measurement, Lnr 1, so its Max of 30 appears as
        // "30.00" on the verdict's colour.
        QCOMPARE(list.DBText1->palette().color(QPalette::Window), colour);
        QCOMPARE(list.DBText1->text(), QStringLiteral("30.00"));
    }

    void newSampleShowsNoResult_data()
    {
        QTest::addColumn<bool>("withPlan");
        QTest::newRow("plan not chosen yet") << false;
        QTest::newRow("on the plan of the sample before") << true;
    }
    // A new sample has no result yet: the large value shows nothing of the sample before.
    void newSampleShowsNoResult()
    {
        QFETCH(bool, withPlan);
        // Lnr 1 is given a good verdict first, so a green panel showing "30.00" would expose stale
        // content after the new sample is posted.
        ListBench b;
        b.db.execute({QStringLiteral("UPDATE StatMat SET UrteilCode1 = 1 WHERE Lnr = 1")});
        b.db.dm->TStatMat->refresh();
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.show();
        QCOMPARE(list.DBText1->text(), QStringLiteral("30.00"));
        Table &samples = *b.db.dm->Table1;
        samples.append();
        samples.setValue(QStringLiteral("SkalaID"), QStringLiteral("S-3"));
        // With this set, the new sample uses the same plan as sample 1. Even then, nothing of
        // sample 1's result may show.
        if (withPlan)
            samples.setValue(QStringLiteral("MessArtCode"), 1);
        QVERIFY(samples.post());
        QVERIFY(b.db.dm->TStatMat->isEmpty());
        QCOMPARE(list.DBText1->text(), QString());
        QCOMPARE(list.DBText1->palette().color(QPalette::Window), globals::FieldColor);
    }

    // ActiveField 4 makes the large value show Einx, so 1.234 appears as "1.23". The caption comes
    // from the plan's LabEinX and the unit, in brackets, from the inserted ScaleX row.
    void bigValueOfSwitchDistance()
    {
        ListBench b({{O::ActiveField, 4}}, {{QStringLiteral("LabEinX"), QStringLiteral("Ein-Weg")},
                                             {QStringLiteral("LabMax"), QStringLiteral("Fmax")}});
        b.db.insert(QStringLiteral("ScaleX"), {{QStringLiteral("Code"), 3}, {QStringLiteral("ScaleXTxt"), QStringLiteral("mm")}});
        b.db.execute({QStringLiteral("UPDATE StatMat SET Einx = 1.234 WHERE Lnr = 1")});
        // Both the unit table and the measurement table are refreshed after the direct inserts and
        // updates, so the list sees them.
        b.db.dm->TabScaleX->refresh();
        b.db.dm->TStatMat->refresh();
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.show();
        QCOMPARE(list.DBText1->text(), QStringLiteral("1.23"));
        QCOMPARE(list.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Ein-Weg"));
        QCOMPARE(list.findChild<QLabel *>(QStringLiteral("Label4"))->text(), QStringLiteral("[mm]"));
        // Max takes the plan's LabMax with an empty unit. Min has no plan caption and falls back
        // to the text entry.
        QCOMPARE(b.db.dm->TStatMat->label(QStringLiteral("Max")), QStringLiteral("Fmax []"));
        QCOMPARE(b.db.dm->TStatMat->label(QStringLiteral("Min")), QStringLiteral("text 105 []"));
    }

    // The sheet name is the SkalaID with '/', ':' and '*' each replaced by '_'. So "../A:B*C"
    // becomes ".._A_B_C", and the dots stay.
    void spreadsheetExport_data()
    {
        QTest::addColumn<QString>("skalaId");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("plain") << QStringLiteral("S-1") << QStringLiteral("S-1");
        QTest::newRow("unsafe characters") << QStringLiteral("../A:B*C") << QStringLiteral(".._A_B_C");
    }
    void spreadsheetExport()
    {
        QFETCH(QString, skalaId);
        QFETCH(QString, sheet);
        ListBench b({{O::CheckEinY, 1}});
        b.db.execute({QStringLiteral("UPDATE skalen SET SkalaID = '%1' WHERE MainID = 1").arg(skalaId)});
        b.db.dm->Table1->refresh();
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("list"));
        // The chosen name has no extension. The export adds ".xlsx" and remembers the directory in
        // ExportDir.
        b.db.dialogs.fileChoices.enqueue(file);
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.SpeedButton4Click();
        QVERIFY2(b.db.dialogs.shown.isEmpty(), qPrintable(b.db.dialogs.shown.value(0).text));
        const QString written = file + QStringLiteral(".xlsx");
        QVERIFY(QFileInfo::exists(written));
        QCOMPARE(globals::ExportDir, out.path());
        const Workbook book = Workbook::read(written);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheets.size(), 1);
        const WorkbookSheet &cells = book.sheets.front();
        QCOMPARE(cells.name, sheet);
        // Titles: the shown fields in stored order; Ein by its option, Mittelwert not.
        const QStringList titles = cells.row(1);
        for (const char *title : {"MainID", "MessungNr", "Max", "Datum", "IDNummer", "Ein"})
            QVERIFY2(titles.contains(QLatin1String(title)), title);
        QVERIFY(!titles.contains(QStringLiteral("Mittelwert")));
        // One title row plus sample 1's three measurements. Sample 2's measurement is not
        // exported.
        QCOMPARE(cells.rowsWithValues(), 4);
        const QList<QVariant> values = cells.cells.values();
        QVERIFY(values.contains(QVariant(30.0)) && values.contains(QVariant(10.0)));
    }

    // LangNo 2 is English here. Each language expects its own date pattern, with the separators
    // escaped, and its own remark title from the TEXTE rows inserted below.
    void spreadsheetInTheProgramsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("remark");
        QTest::newRow("German") << int(globals::LangGerman) << QStringLiteral("dd\\.mm\\.yyyy") << QStringLiteral("Bemerkung");
        QTest::newRow("English") << 2 << QStringLiteral("dd\\/mm\\/yyyy") << QStringLiteral("Remark");
    }
    // Dates are dates in the program's date format, as every export writes them; the remark's
    // title is in the program's language, as in the list's last column.
    void spreadsheetInTheProgramsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, dateFormat);
        QFETCH(QString, remark);
        ListBench b;
        // Restores LangNo even when a failing check leaves the test early, so later tests run in
        // the original language.
        const auto restoreLanguage = qScopeGuard([before = globals::LangNo] { globals::LangNo = before; });
        globals::LangNo = language;
        b.db.insert(QStringLiteral("TEXTE"), {{QStringLiteral("Feld14"), QStringLiteral("Datum")},
                                              {QStringLiteral("Feld15"), QStringLiteral("Bemerkung")}});
        b.db.insert(QStringLiteral("TEXTE"), {{QStringLiteral("Feld14"), QStringLiteral("Date")},
                                              {QStringLiteral("Feld15"), QStringLiteral("Remark")}});
        b.db.execute({QStringLiteral("UPDATE StatMat SET Datum = '2026-12-13', Bemerkung = 'gerissen' WHERE Lnr = 1")});
        b.db.dm->TabTexte->refresh();
        b.db.dm->TStatMat->refresh();
        // Labels are rebuilt after the texts table is refreshed, so the grid and the export take
        // the new Feld14 and Feld15 captions.
        b.db.dm->GetLabels();
        QTemporaryDir out;
        b.db.dialogs.fileChoices.enqueue(out.filePath(QStringLiteral("list.xlsx")));
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.SpeedButton4Click();
        QVERIFY2(b.db.dialogs.shown.isEmpty(), qPrintable(b.db.dialogs.shown.value(0).text));
        const Workbook book = Workbook::read(out.filePath(QStringLiteral("list.xlsx")));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        const WorkbookSheet &sheet = book.sheets.front();
        const QStringList titles = sheet.row(1);
        // Turns a title's position in row 1 into a cell name such as "A2" for index 0. This covers
        // single-letter columns only.
        const auto cellOf = [&titles](const QString &title, int row) {
            return QString(QChar(char16_t(u'A' + titles.indexOf(title)))) + QString::number(row);
        };
        QVERIFY(titles.contains(remark));
        QCOMPARE(sheet.text(cellOf(remark, 2)), QStringLiteral("gerissen"));
        const QString date = cellOf(b.db.dm->TStatMat->label(QStringLiteral("Datum")), 2);
        QCOMPARE(sheet.text(date), QStringLiteral("2026-12-13 00:00:00"));   // a date, not a text
        QCOMPARE(sheet.formats.value(date), dateFormat);
        // The grid's last column title must match the export's remark title in the same language.
        const int lastColumn = list.model()->columnCount() - 1;
        QCOMPARE(list.model()->headerData(lastColumn, Qt::Horizontal).toString(), remark);
    }

    // No file choice is queued, so the save dialog is cancelled. There must be no message and no
    // workbook, not even a partial one, in the application directory.
    void spreadsheetExportCancelled()
    {
        ListBench b;
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.SpeedButton4Click();
        QVERIFY(b.db.dialogs.shown.isEmpty());
        QVERIFY(QDir(globals::AppDir).entryList({QStringLiteral("*.xlsx*")}).isEmpty());
    }

    // The list's text export writes the header and one line per measurement of the sample;
    // its menu's second item writes the export with every point.
    void textExportsFromTheList_data()
    {
        // With values, the file holds at least 4 lines plus one per point: 3 measurements with 5
        // points each give 4 + 15.
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("minimumLines");
        QTest::newRow("button") << QString() << 4;
        QTest::newRow("menu: list") << QStringLiteral("Liste1") << 4;
        QTest::newRow("menu: with values") << QStringLiteral("AlleMessreihenmitMesswerten1") << 4 + 3 * 5;
    }
    void textExportsFromTheList()
    {
        QFETCH(QString, item);
        QFETCH(int, minimumLines);
        ListBench b;
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("liste.txt"));
        b.db.dialogs.fileChoices.enqueue(file);
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.show();
        // An empty item clicks the button itself. Otherwise the menu action is found by object
        // name among the button's children and triggered.
        auto *button = list.findChild<QToolButton *>(QStringLiteral("SpeedButton1"));
        QVERIFY(button->isEnabled());
        if (item.isEmpty())
            button->click();
        else
            button->findChild<QAction *>(item)->trigger();
        QVERIFY2(b.db.dialogs.shown.isEmpty(), qPrintable(b.db.dialogs.shown.value(0).text));
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().split('\n');
        // Splitting on '\n' leaves one extra piece after the final newline, hence the minus one.
        // The first line ending in '\r' shows CR LF line ends.
        QVERIFY2(lines.size() - 1 >= minimumLines, qPrintable(QString::number(lines.size())));
        QVERIFY(lines.front().endsWith('\r'));
    }

    // Only with a motor connected does the summary add the speed 25, MessTakt 9 and the measured
    // speed 2.468, rounded to 2.47. Each entry ends in "\r\r".
    void planSummary_data()
    {
        QTest::addColumn<bool>("motor");
        QTest::addColumn<QString>("tail");
        QTest::newRow("without motor") << false << QStringLiteral("text 287 : 3\r\r");
        QTest::newRow("with motor") << true
                                    << QStringLiteral("text 287 : 3\r\rtext 426 : 25\r\rtext 427 : 9\r\r"
                                                      "text 426 : 2.47\r\r");
    }
    void planSummary()
    {
        QFETCH(bool, motor);
        QFETCH(QString, tail);
        // The motor flag is reset right after showPlanCopy, before any check, so a failing
        // comparison cannot leave it set for other tests.
        settable::MotorConnected = globals::toFlag(motor);
        ListBench b({}, {{QStringLiteral("StartWeg"), 1.5}, {QStringLiteral("StopWeg"), 20.0}, {QStringLiteral("StartKraft"), 2.0},
                         {QStringLiteral("StopKraft"), 300.0}, {QStringLiteral("Num3"), 3}, {QStringLiteral("Speed"), 25},
                         {QStringLiteral("MessTakt"), 9}, {QStringLiteral("KraftModus"), 3}});
        // The inserted Ablauf row supplies the mode name "DriveX" shown in the summary. Limits
        // print without trailing zeros, so 20.0 appears as "20".
        b.db.insert(QStringLiteral("Ablauf"), {{QStringLiteral("Code"), 3}, {QStringLiteral("Ablaufmodus"), QStringLiteral("DriveX")}});
        b.db.dm->TabAlauf->refresh();
        QVERIFY(b.db.dm->TabMessArt->locate(QStringLiteral("Code"), 1));
        QVERIFY(measurementrecords::WriteMessArtStatMat(*b.db.dm, 2.468));
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.showPlanCopy();
        settable::MotorConnected = globals::FlagFalse;
        QCOMPARE(b.db.dialogs.shown.size(), 1);
        const QString text = b.db.dialogs.shown.first().text;
        QVERIFY2(text.startsWith(QStringLiteral("TEXT 39\r\rtext 93 : DriveX\rX \r  Start: 1.5\r  Stop: 20\rY \r"
                                                "  Start: 2\r  Stop: 300\r\r")),
                 qPrintable(text));
        QVERIFY2(text.endsWith(tail), qPrintable(text));
    }

    // Typed text is written on editingFinished into the current record, Lnr 2. Moving to the first
    // record then shows that record's own empty ID.
    void identificationAndRemarkAreStored()
    {
        ListBench b;
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.show();
        QVERIFY(b.db.dm->TStatMat->locate(QStringLiteral("Lnr"), 2));
        QTest::keyClicks(list.EditIDNummer, QStringLiteral("ID-77"));
        emit list.EditIDNummer->editingFinished();
        QTest::keyClicks(list.EditBemerkung, QStringLiteral("Riss"));
        emit list.EditBemerkung->editingFinished();
        const QueryResult row = b.db.dm->a5.query(QStringLiteral("SELECT IDNummer, Bemerkung FROM StatMat WHERE Lnr = 2"));
        QCOMPARE(row.rows[0][0].toString(), QStringLiteral("ID-77"));
        QCOMPARE(row.rows[0][1].toString(), QStringLiteral("Riss"));
        QVERIFY(b.db.dm->TStatMat->first());
        QCOMPARE(list.EditIDNummer->text(), QString());
    }

    // A stored height of 80 is used as it is, with a 50-point font. A height below the minimum
    // becomes 56 with a 35-point font.
    void panelHeightsFromTheSettings_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("stored height") << 80 << 80 << 50;
        QTest::newRow("below the minimum") << 30 << 56 << 35;
    }
    void panelHeightsFromTheSettings()
    {
        QFETCH(int, stored);
        QFETCH(int, height);
        QFETCH(int, pointSize);
        ListBench b;
        // Only label differs between the rows. label2 and label3 are 90, yet all three panels take
        // label's height.
        QVERIFY(userforms::writePanelHeights({.label = stored, .label2 = 90, .label3 = 90}));
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.show();
        for (QFrame *panel : {list.Panel4, list.Panel7, list.Panel8})
            QCOMPARE(panel->height(), height);
        QCOMPARE(list.DBText1->font().pointSize(), pointSize);
        QCOMPARE(list.panelHeights(), (userforms::PanelHeights{.label = height, .label2 = height, .label3 = height}));
        // A double click on the large value resets the panels to the minimum height and font,
        // whatever height was set before.
        list.setPanelHeight(120);
        QTest::mouseDClick(list.DBText1, Qt::LeftButton);
        QCOMPARE(list.Panel4->height(), 56);
        QCOMPARE(list.DBText1->font().pointSize(), 35);
    }

    // Focusing the ID edit marks a pending return. The next grid focus moves the cursor back to
    // Lnr 2 and clears the mark.
    void gridReturnsToTheEditedMeasurement()
    {
        ListBench b;
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.show();
        Table &m = *b.db.dm->TStatMat;
        QVERIFY(m.locate(QStringLiteral("Lnr"), 2));
        QFocusEvent focusIn(QEvent::FocusIn);
        QApplication::sendEvent(list.EditIDNummer, &focusIn);
        QVERIFY(list.gridReturnPending());
        QCOMPARE(m.asInt(QStringLiteral("Lnr")), 2);
        QVERIFY(m.first());
        QApplication::sendEvent(list.DBGrid2, &focusIn);
        QVERIFY(!list.gridReturnPending());
        QCOMPARE(m.asInt(QStringLiteral("Lnr")), 2);
        // Without a pending return the grid leaves the cursor alone.
        QVERIFY(m.first());
        QApplication::sendEvent(list.DBGrid2, &focusIn);
        QCOMPARE(m.asInt(QStringLiteral("Lnr")), 1);
    }

    void navigatorOffersFirstAndLastWithHints()
    {
        ListBench b;
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.show();
        using B = TBiDiDBNavigator::Button;
        for (int n = 0; n < TBiDiDBNavigator::ButtonCount; ++n) {
            QToolButton *button = list.DBNavigator->button(B(n));
            // Button n's tooltip is the hint of text 403 + n. Only First and Last are visible, and
            // clicking them moves to Lnr 3 and Lnr 1.
            QCOMPARE(button->toolTip(), plaintext::hint(QStringLiteral("text %1").arg(403 + n)));
            QCOMPARE(button->isVisible(), B(n) == B::First || B(n) == B::Last);
        }
        QTest::mouseClick(list.DBNavigator->button(B::Last), Qt::LeftButton);
        QCOMPARE(b.db.dm->TStatMat->asInt(QStringLiteral("Lnr")), 3);
        QTest::mouseClick(list.DBNavigator->button(B::First), Qt::LeftButton);
        QCOMPARE(b.db.dm->TStatMat->asInt(QStringLiteral("Lnr")), 1);
    }

    // The program options of the settings record: position 6 shows the large result panel,
    // position 13 the laboratory buttons.
    void programOptionsShowPanels_data()
    {
        QTest::addColumn<QString>("reserve");
        QTest::addColumn<bool>("bigValue");
        QTest::addColumn<bool>("laboratory");
        QTest::newRow("none") << QString(30, u'0') << false << false;
        QTest::newRow("large result panel") << QStringLiteral("000001") + QString(24, u'0') << true << false;
        QTest::newRow("laboratory functions") << QStringLiteral("0000000000001") + QString(17, u'0') << false << true;
        // A string too short to reach either position shows neither panel rather than failing.
        QTest::newRow("short string") << QStringLiteral("00000") << false << false;
    }
    void programOptionsShowPanels()
    {
        QFETCH(QString, reserve);
        QFETCH(bool, bigValue);
        QFETCH(bool, laboratory);
        ListBench b;
        // The settings row must be inserted and refreshed before the list is created, because the
        // panels are decided when the list is shown.
        b.db.insert(QStringLiteral("SetUpSt"), {{QStringLiteral("Reserve"), reserve}});
        b.db.dm->TabSetUp->refresh();
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.show();
        QCOMPARE(list.Panel4->isVisible(), bigValue);
        QCOMPARE(list.findChild<QToolButton *>(QStringLiteral("SpeedButton2"))->isVisible(), laboratory);
        QCOMPARE(list.findChild<QToolButton *>(QStringLiteral("SpeedButton3"))->isVisible(), laboratory);
    }

    // Clicking Start creates the fourth measurement of sample 1, numbered 4 and current at row 3,
    // then runs the command. The run adds 12 points to that new Lnr, which the graph following the
    // same command draws in its forward series.
    void startRunsTheMeasureCommand()
    {
        ListBench b;
        StandIn<TFormMain> graph{FormMain};
        RunCommand command(*b.db.dm);
        graph.follow(command);
        command.setRun([&b] {
            const Table &m = *b.db.dm->TStatMat;
            b.db.addPoints(1, m.asInt(QStringLiteral("Lnr")), 12);
            return true;
        });
        StandIn<TFAuflistMessungen> list{FAuflistMessungen};
        list.follow(command);
        list.show();
        QTest::mouseClick(list.ButtonStart, Qt::LeftButton);
        QCOMPARE(b.db.dm->TStatMat->rowCount(), 4);
        QCOMPARE(b.db.dm->TStatMat->rowNumber(), 3);
        QCOMPARE(b.db.dm->TStatMat->asInt(QStringLiteral("MessungNr")), 4);
        QCOMPARE(list.model()->rowCount(), 4);
        // After the run, the list is enabled again and Start is visible for the next measurement.
        QVERIFY(list.isEnabled() && list.ButtonStart->isVisible());
        QCOMPARE(qobject_cast<QCPCurve *>(graph.series(graphseries::Forward))->dataCount(), 12);
    }
};

QTEST_MAIN(TestFAuflistMessungen)
#include "tst_fauflistmessungen.moc"
