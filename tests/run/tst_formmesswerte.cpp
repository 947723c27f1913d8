// The editor window offscreen: what it offers for the measurement's state, the edits
// through its buttons and fields, its keys, the exports and the measurement bookmarks; and
// what one click costs beside the graph window: one redraw of the graph, the changed points
// handed to the grid and the graph unread (read once by each after a deletion), the grid's
// column widths left as they are.
#include "datamodulefixture.h"
#include "fauflistmessungen.h"
#include "formmain.h"
#include "formmesswerte.h"
#include "fullreads.h"
#include "goldenfile.h"
#include "graphcommands.h"
#include "graphseries.h"
#include "idleloop.h"
#include "loggedontester.h"
#include "measurementbookmarks.h"
#include "measurementgridmodel.h"
#include "plotting.h"
#include "runfixture.h"
#include "session.h"
#include "storedevaluation.h"
#include "table.h"
#include "tablemodel.h"
#include "userformssettings.h"

#include <QAction>
#include <QHeaderView>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Two measurements of ten points (X = n, Y = 10 n) of one sample; the plan has one curve
// with X from source 2, the settings switch the correction on with factor 0.5.
class EditorWindowFixture : public DataModuleFixture
{
public:
    // Builds the whole fixture in order: the plan, the settings and a sample row, then two
    // measurements with ten points each, each evaluated once its points exist. After that the
    // tables are opened and the form is built last, so it starts over filled and opened tables.
    EditorWindowFixture() : DataModuleFixture(QStringLiteral("window.abs"))
    {
        insert(QStringLiteral("MessArt"), {{QStringLiteral("Bezeichnung"), QStringLiteral("Plan")},
                                           {QStringLiteral("Reihen"), 1}, {QStringLiteral("X1kanalCode"), 2}});
        insert(QStringLiteral("SetUpSt"), {{QStringLiteral("Reserve"), QStringLiteral("000000000001")},
                                           {QStringLiteral("Korrekturfaktor"), 0.5}});
        insert(QStringLiteral("skalen"), {{QStringLiteral("SkalaID"), QStringLiteral("Probe/7")}});
        // Key of the sample row just inserted; it becomes the MainID of both measurement records
        // and of every point row.
        const qint64 sample = dm->a5.lastInsertId();
        // Measurement numbers 1 and 2 map to lnr[0] and lnr[1], which the tests use as the
        // measurements' keys.
        for (int measurement = 1; measurement <= 2; ++measurement) {
            insert(QStringLiteral("StatMat"), {{QStringLiteral("MainID"), sample},
                                               {QStringLiteral("MessungNr"), measurement}});
            // Read straight after the StatMat insert: the point inserts below would move
            // lastInsertId to a werte row.
            lnr[measurement - 1] = dm->a5.lastInsertId();
            // Point n gets LaufendeNr n, Tiefe n and Haerte 10 n, so Haerte runs from 10 to 100
            // and the evaluated minimum is 10. The zeroing and undo checks further down rely on
            // that 10.
            for (int n = 1; n <= 10; ++n)
                insert(QStringLiteral("werte"), {{QStringLiteral("MainID"), sample},
                                                 {QStringLiteral("LnrStatMat"), lnr[measurement - 1]},
                                                 {QStringLiteral("LaufendeNr"), n}, {QStringLiteral("Tiefe"), n},
                                                 {QStringLiteral("Haerte"), 10.0 * n}});
            // A failed evaluation is only logged; construction goes on, and the tests' own checks
            // then report the stale statistics.
            if (const Result<void> judged = evaluation.reevaluate(dm->a5, lnr[measurement - 1]); !judged)
                qWarning("first evaluation failed: %s", qPrintable(judged.error()));
        }
        openAll();
        form = std::make_unique<TFormMesswerte>(*dm, session, evaluation);
    }

    // Finds a descendant of the form by objectName. A missing name gives nullptr, which every
    // caller dereferences, so the names used must exist in the form.
    template <typename T> T *child(const QString &name) { return form->findChild<T *>(name); }
    // QAbstractButton::click emits clicked as a mouse click would. It serves the tool buttons and
    // Panel4 alike.
    void click(const QString &button) { child<QAbstractButton>(button)->click(); }
    // Judged on the shown window: a container that lays out its own children could show a
    // button the window hid.
    bool offered(const QString &button)
    {
        // isVisible is false for every child while its window is hidden, so the form is shown
        // first. Showing an already shown form changes nothing.
        form->show();
        // Lets pending show and layout events run before visibility is read.
        QCoreApplication::processEvents();
        return child<QWidget>(button)->isVisible();
    }
    // Point numbers of one measurement in ascending order ("ORDER BY 1" sorts on the single
    // selected column). Tests compare the vector to see exactly which points a deletion removed.
    std::vector<int> numbers(qint64 measurement)
    {
        std::vector<int> result;
        for (const QVariantList &row : dm->a5.query(QStringLiteral("SELECT \"LaufendeNr\" FROM \"werte\" WHERE "
                                                                   "\"LnrStatMat\" = ? ORDER BY 1"), {measurement}).rows)
            result.push_back(row.at(0).toInt());
        return result;
    }

    // Members are built in declaration order, so the logged-on tester exists before the session
    // and the form and outlives them. The narrower testers created inside tests replace its rights
    // while they live.
    LoggedOnTester tester;
    // dm belongs to the base fixture and is already constructed when this initializer runs.
    Session session{*dm};
    // The plan supplier returns a default PlanSnapshot on every call. valuesExportAfterAnEdit
    // instead snapshots the real plan table.
    StoredEvaluation evaluation{[] { return PlanSnapshot{}; }};
    // Filled by the constructor loop; both keys stay 0 until then.
    qint64 lnr[2] = {0, 0};
    // Declared last, so it is destroyed first, before the evaluation, session and tester it was
    // built with.
    std::unique_ptr<TFormMesswerte> form;
};

} // namespace

// Each slot builds its own fixture. Only process-wide values such as the default locale,
// globals::ExportDir and the stored window geometry carry over between slots.
class TestFormMesswerte : public QObject
{
    Q_OBJECT

private slots:
    void opensOnTheMeasurement();
    void gridShowsTheCurrentMeasurementOnceShown();
    void zeroAndUndoThroughTheButtons();
    void typedValueTakesPartInTheEdit();
    void undoOfferedAfterRevisit();
    void enterMakesGridEditableAndEscCloses();
    void rangeDeleteThroughTheFields();
    void rangeDeleteRefusesText();
    void deleteCurrentPoint_data();
    void deleteCurrentPoint();
    void spinnersStepTheRangeFields();
    void unitCommandsFromTheGridMenu();
    void workbookExport();
    void valuesExportAfterAnEdit_data();
    void valuesExportAfterAnEdit();
    void refusedWithoutRights();
    void bookmarks();
    void aClickRedrawsOnceAndReadsThePointsOnce_data();
    void aClickRedrawsOnceAndReadsThePointsOnce();
    void changedColumnsGrowToTheirValues();
};

void TestFormMesswerte::opensOnTheMeasurement()
{
    EditorWindowFixture f;
    // No measurement was inserted with this key, so openOn refuses it and returns false.
    QVERIFY(!f.form->openOn(f.lnr[1] + 10));
    QVERIFY(f.form->openOn(f.lnr[1]));
    // A successful openOn moves the StatMat cursor onto the opened measurement.
    QCOMPARE(f.dm->TStatMat->value(QStringLiteral("Lnr")).toLongLong(), f.lnr[1]);
    QCOMPARE(f.child<QTableView>(QStringLiteral("DBGrid1"))->model()->rowCount(), 10);
    QCOMPARE(f.child<QLabel>(QStringLiteral("StatAnzahl"))->text(), QStringLiteral("10"));
    // On a fresh measurement the Y zero (1), X zero (4) and correction (7) buttons are offered.
    // Their undo counterparts 2, 3 and 5 stay hidden until the matching change is made.
    QVERIFY(f.offered(QStringLiteral("ToolButton1")));
    QVERIFY(!f.offered(QStringLiteral("ToolButton2")));
    QVERIFY(f.offered(QStringLiteral("ToolButton4")));
    QVERIFY(!f.offered(QStringLiteral("ToolButton3")));
    QVERIFY(f.offered(QStringLiteral("ToolButton7")));
    QVERIFY(!f.offered(QStringLiteral("ToolButton5")));
    // The minimum size is compared exactly, so any layout change that alters it fails here.
    QVERIFY(f.form->minimumSize() == QSize(400, 580));
}

// The point grid reads its points only once it shows, and then shows the measurement that
// is current by then, whichever way it became current.
void TestFormMesswerte::gridShowsTheCurrentMeasurementOnceShown()
{
    EditorWindowFixture f;
    auto *grid = f.child<QTableView>(QStringLiteral("DBGrid1"));
    const auto *model = qobject_cast<const TableModel *>(grid->model());
    QVERIFY(model);
    // The form exists but has never been shown, so the grid has not read any points yet.
    QCOMPARE(model->rowCount(), 0);
    // The cursor is moved directly on the table rather than through openOn. The grid must still
    // pick up this measurement when it shows.
    QVERIFY(f.dm->TStatMat->locate(QStringLiteral("Lnr"), f.lnr[1]));
    f.form->show();
    QCoreApplication::processEvents();
    int measurementColumn = -1;
    for (int column = 0; column < model->columnCount(); ++column) {
        const QString field = model->fieldName(column);
        // Only the three key columns are hidden. The LnrStatMat column is remembered so the test
        // can tell which measurement a row belongs to.
        const bool key = field == QLatin1String("Nummer") || field == QLatin1String("MainID")
                         || field == QLatin1String("LnrStatMat");
        QCOMPARE(grid->isColumnHidden(column), key);
        if (field == QLatin1String("LnrStatMat"))
            measurementColumn = column;
    }
    QCOMPARE(model->rowCount(), 10);
    // Row 9 is the tenth point, and it belongs to lnr[1].
    QCOMPARE(model->data(model->index(9, measurementColumn), Qt::EditRole).toLongLong(), f.lnr[1]);
    // Moving the cursor while the form is shown must refresh the grid without another show: row 0
    // now belongs to lnr[0].
    QVERIFY(f.dm->TStatMat->locate(QStringLiteral("Lnr"), f.lnr[0]));
    QCOMPARE(model->rowCount(), 10);
    QCOMPARE(model->data(model->index(0, measurementColumn), Qt::EditRole).toLongLong(), f.lnr[0]);
}

void TestFormMesswerte::zeroAndUndoThroughTheButtons()
{
    EditorWindowFixture f;
    QVERIFY(f.form->openOn(f.lnr[0]));
    // The spy is attached before the three clicks (zero, undo, correction), so it expects three
    // signals. The first one carries the measurement's key.
    QSignalSpy changed(f.form.get(), &TFormMesswerte::pointsChanged);
    f.click(QStringLiteral("ToolButton1"));
    // Y zero subtracts the minimum 10 from every point, so the values 10..100 become 0..90 and the
    // new minimum is 0.
    QCOMPARE(f.dm->a5.queryValue(QStringLiteral("SELECT min(\"Haerte\") FROM \"werte\" WHERE \"LnrStatMat\" = ?"),
                                 {f.lnr[0]}).toDouble(), 0.0);
    QVERIFY(f.offered(QStringLiteral("ToolButton2")));
    QVERIFY(!f.offered(QStringLiteral("ToolButton1")));
    // The label is formatted in the default locale with two decimals, so it reads "0.00" under the
    // C locale.
    QCOMPARE(f.child<QLabel>(QStringLiteral("StatMin"))->text(), QLocale().toString(0.0, 'f', 2));
    f.click(QStringLiteral("ToolButton2"));
    QVERIFY(f.offered(QStringLiteral("ToolButton1")));
    // Undo restores the values, and the re-evaluated record holds the minimum 10 again.
    QCOMPARE(f.dm->TStatMat->asDouble(QStringLiteral("Min")), 10.0);
    f.click(QStringLiteral("ToolButton7"));
    QVERIFY(f.offered(QStringLiteral("ToolButton5")));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(0).at(0).toLongLong(), f.lnr[0]);
    // None of the three clicks may pop up a message.
    QVERIFY(f.dialogs.shown.isEmpty());
}

void TestFormMesswerte::typedValueTakesPartInTheEdit()
{
    EditorWindowFixture f;
    QVERIFY(f.form->openOn(f.lnr[0]));
    auto *grid = f.child<QTableView>(QStringLiteral("DBGrid1"));
    // Return sent to the form switches the grid to editable, as enterMakesGridEditableAndEscCloses
    // checks.
    QTest::keyClick(f.form.get(), Qt::Key_Return);
    int haerte = 0;
    while (grid->model()->headerData(haerte, Qt::Horizontal).toString() != f.dm->Table2->label(QStringLiteral("Haerte")))
        ++haerte;
    // Row 0 holds point 1, the row the query below reads back after the zeroing.
    QVERIFY(grid->model()->setData(grid->model()->index(0, haerte), 55.0));
    f.click(QStringLiteral("ToolButton1"));
    // The typed 55 less the minimum 10 of the last evaluation.
    QCOMPARE(f.dm->a5.queryValue(QStringLiteral("SELECT \"Haerte\" FROM \"werte\" WHERE \"LnrStatMat\" = ? "
                                                "AND \"LaufendeNr\" = 1"), {f.lnr[0]}).toDouble(), 45.0);
}

// The offer of each undo belongs to the measurement: after leaving and revisiting lnr[0], its X
// undo (3) is still offered. Meanwhile lnr[1], never zeroed, offers X zero (4).
void TestFormMesswerte::undoOfferedAfterRevisit()
{
    EditorWindowFixture f;
    QVERIFY(f.form->openOn(f.lnr[0]));
    f.click(QStringLiteral("ToolButton4"));
    QVERIFY(f.form->openOn(f.lnr[1]));
    QVERIFY(f.offered(QStringLiteral("ToolButton4")));
    QVERIFY(f.form->openOn(f.lnr[0]));
    QVERIFY(f.offered(QStringLiteral("ToolButton3")));
    QVERIFY(!f.offered(QStringLiteral("ToolButton4")));
}

void TestFormMesswerte::enterMakesGridEditableAndEscCloses()
{
    EditorWindowFixture f;
    QVERIFY(f.form->openOn(f.lnr[0]));
    f.form->show();
    // Waits for the window to be exposed, so the key clicks reach a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(f.form.get()));
    auto *grid = f.child<QTableView>(QStringLiteral("DBGrid1"));
    // The grid starts read-only until Return is pressed.
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QTest::keyClick(f.form.get(), Qt::Key_Return);
    QVERIFY(grid->editTriggers() != QAbstractItemView::NoEditTriggers);
    QVERIFY(f.form->isVisible());
    // Resized before Escape, so closing stores 455 by 610 as the window's geometry.
    f.form->resize(455, 610);
    QTest::keyClick(f.form.get(), Qt::Key_Escape);
    QVERIFY(!f.form->isVisible());
    // Closing also returns the grid to read-only, so the next opening starts without edits.
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The geometry is read back from the user forms settings under Window::Mes, the key the close
    // wrote to.
    const userforms::Geometry stored = userforms::readGeometry(userforms::Window::Mes);
    QCOMPARE(stored.width, std::optional<int>(455));
    QCOMPARE(stored.height, std::optional<int>(610));
}

void TestFormMesswerte::rangeDeleteThroughTheFields()
{
    EditorWindowFixture f;
    QVERIFY(f.form->openOn(f.lnr[0]));
    f.child<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("3"));
    f.child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("5"));
    // The first queued answer declines the confirmation, so all ten points must remain.
    f.dialogs.answers.enqueue(false);
    f.click(QStringLiteral("Panel4"));
    QCOMPARE(f.numbers(f.lnr[0]).size(), std::size_t(10));
    f.dialogs.answers.enqueue(true);
    f.click(QStringLiteral("Panel4"));
    // The question ends with a carriage return and the range written as "from - to".
    QCOMPARE(f.dialogs.questions.last(), QStringLiteral("text 268\r3 - 5"));
    // The range is inclusive, so points 3, 4 and 5 go. The other measurement keeps all ten points.
    QCOMPARE(f.numbers(f.lnr[0]), (std::vector<int>{1, 2, 6, 7, 8, 9, 10}));
    QCOMPARE(f.numbers(f.lnr[1]).size(), std::size_t(10));
    QCOMPARE(f.child<QLabel>(QStringLiteral("StatAnzahl"))->text(), QStringLiteral("7"));
    // The spinner's maximum follows the new point count, 7.
    QCOMPARE(f.child<QSpinBox>(QStringLiteral("UpDown1"))->maximum(), 7);
    // A range of one point is not deleted and not asked about.
    f.child<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("6"));
    f.child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("6"));
    f.click(QStringLiteral("Panel4"));
    // The count stays at the two earlier questions, so the one-point range asked nothing.
    QCOMPARE(f.dialogs.questions.size(), 2);
}

void TestFormMesswerte::rangeDeleteRefusesText()
{
    EditorWindowFixture f;
    QVERIFY(f.form->openOn(f.lnr[0]));
    // The first field holds text that is not a number. The click must refuse it before asking
    // anything or deleting anything.
    f.child<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("1) or (1=1"));
    f.child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("5"));
    f.dialogs.answers.enqueue(true);
    f.click(QStringLiteral("Panel4"));
    QVERIFY(f.dialogs.questions.isEmpty());
    // Exactly one message is shown, and it quotes the rejected input so the user sees what was
    // refused.
    QCOMPARE(f.dialogs.shown.size(), 1);
    QVERIFY(f.dialogs.shown.at(0).text.contains(QStringLiteral("1) or (1=1")));
    QCOMPARE(f.numbers(f.lnr[0]).size(), std::size_t(10));
}

void TestFormMesswerte::deleteCurrentPoint_data()
{
    // The same deletion is run once through the tool button and once through the grid's context
    // action.
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("tool button") << false;
    QTest::newRow("grid menu") << true;
}

void TestFormMesswerte::deleteCurrentPoint()
{
    QFETCH(bool, fromMenu);
    EditorWindowFixture f;
    QVERIFY(f.form->openOn(f.lnr[0]));
    auto *grid = f.child<QTableView>(QStringLiteral("DBGrid1"));
    // Row 4 is point 5, the one that must disappear.
    grid->setCurrentIndex(grid->model()->index(4, 0));
    f.dialogs.answers.enqueue(true);
    if (fromMenu)
        f.form->findChild<QAction *>(QStringLiteral("MesswertDelete1"))->trigger();
    else
        f.click(QStringLiteral("ToolButton19"));
    // value(0) gives an empty string when nothing was asked, so a missing question fails the
    // comparison instead of crashing.
    QCOMPARE(f.dialogs.questions.value(0), QStringLiteral("text 2405"));
    QCOMPARE(f.numbers(f.lnr[0]), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 10}));
    QCOMPARE(f.child<QLabel>(QStringLiteral("StatAnzahl"))->text(), QStringLiteral("9"));
}

void TestFormMesswerte::spinnersStepTheRangeFields()
{
    EditorWindowFixture f;
    QVERIFY(f.form->openOn(f.lnr[0]));
    auto *spin = f.child<QSpinBox>(QStringLiteral("UpDown2"));
    // The maximum equals the measurement's ten points.
    QCOMPARE(spin->maximum(), 10);
    spin->setValue(7);
    QCOMPARE(f.child<QLineEdit>(QStringLiteral("Edit2"))->text(), QStringLiteral("7"));
    // QSpinBox clamps 12 to its maximum, so the field receives 10.
    spin->setValue(12);
    QCOMPARE(f.child<QLineEdit>(QStringLiteral("Edit2"))->text(), QStringLiteral("10"));
}

void TestFormMesswerte::unitCommandsFromTheGridMenu()
{
    EditorWindowFixture f;
    QSignalSpy requested(f.form.get(), &TFormMesswerte::unitEditorRequested);
    // Triggers every grid action whose text ends with "0.000 Format". The spy shows that exactly
    // two such actions exist, each naming itself in the signal, in the grid's action order.
    for (QAction *action : f.child<QTableView>(QStringLiteral("DBGrid1"))->actions()) {
        if (action->text().endsWith(QStringLiteral("0.000 Format")))
            action->trigger();
    }
    QCOMPARE(requested.count(), 2);
    QCOMPARE(requested.at(0).at(0).toString(), QStringLiteral("Einheitenbearbeiten1"));
    QCOMPARE(requested.at(1).at(0).toString(), QStringLiteral("N661"));
}

void TestFormMesswerte::workbookExport()
{
    EditorWindowFixture f;
    QVERIFY(f.form->openOn(f.lnr[1]));
    QTemporaryDir folder;
    // The chosen path has no extension; the export appends ".xlsx", as the size check shows.
    f.dialogs.fileChoices.enqueue(folder.filePath(QStringLiteral("kurve")));
    f.click(QStringLiteral("ToolButton20"));
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(QFileInfo(folder.filePath(QStringLiteral("kurve.xlsx"))).size() > 0);
    // The export folder is remembered as the absolute path of the chosen file's folder.
    QCOMPARE(globals::ExportDir, QFileInfo(folder.path()).absoluteFilePath());
    // Cancelled: nothing written, the folder stays.
    f.click(QStringLiteral("ToolButton20"));
    QCOMPARE(globals::ExportDir, QFileInfo(folder.path()).absoluteFilePath());
}

void TestFormMesswerte::valuesExportAfterAnEdit_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << QStringLiteral("C");
    QTest::newRow("de_DE") << QStringLiteral("de_DE");
}

void TestFormMesswerte::valuesExportAfterAnEdit()
{
    QFETCH(QString, locale);
    // Set before the form is built, so all formatting in the export uses this locale.
    QLocale::setDefault(QLocale(locale));
    RunFixture f;
    LoggedOnTester tester;
    f.addPoints(1, 3);
    f.addPoints(2, 4);
    Session session(*f.dm);
    // Unlike the fixture's evaluation, this one snapshots the current plan table every time it
    // evaluates.
    StoredEvaluation evaluation([&f] { return planSnapshotOf(*f.dm->TabMessArt); });
    // Measurement 2 is evaluated before the form opens on it, so the Y zero below has a minimum to
    // subtract.
    QVERIFY(evaluation.reevaluate(f.dm->a5, 2));
    TFormMesswerte form(*f.dm, session, evaluation);
    QVERIFY(form.openOn(2));
    form.findChild<QAbstractButton *>(QStringLiteral("ToolButton1"))->click();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("values.txt"));
    f.dialogs.fileChoices.enqueue(path);
    form.findChild<QAbstractButton *>(QStringLiteral("ToolButton21"))->click();
    // Reset right after the export and before any check, so a failing check cannot leave de_DE as
    // the default for later tests.
    QLocale::setDefault(QLocale::c());
    QVERIFY(f.dialogs.shown.isEmpty());
    // Each locale has its own expected file, so the number formatting of both locales is pinned.
    QVERIFY(matchesGolden(locale + QStringLiteral("/editor-values.txt"), readAll(path)));
    // Exporting leaves the StatMat cursor on the measurement being edited.
    QCOMPARE(f.dm->TStatMat->value(QStringLiteral("Lnr")).toInt(), 2);
}

void TestFormMesswerte::refusedWithoutRights()
{
    EditorWindowFixture f;
    QVERIFY(f.form->openOn(f.lnr[0]));
    {
        // Within this block the logged-on user lacks only the export right. The tester is dropped
        // at the closing brace.
        LoggedOnTester noExports(LoggedOnTester::allRightsBut(rights::Export));
        QTemporaryDir folder;
        f.dialogs.fileChoices.enqueue(folder.filePath(QStringLiteral("kurve.xlsx")));
        f.dialogs.fileChoices.enqueue(folder.filePath(QStringLiteral("werte.txt")));
        f.click(QStringLiteral("ToolButton20"));
        f.click(QStringLiteral("ToolButton21"));
        // Both queued file choices are still there, so neither export opened a file dialog.
        QCOMPARE(f.dialogs.fileChoices.size(), 2);
        QVERIFY(QDir(folder.path()).isEmpty());
        // Each refused export shows one message instead.
        QCOMPARE(f.dialogs.shown.size(), 2);
    }
    LoggedOnTester noEditor(LoggedOnTester::allRightsBut(rights::EditValues));
    // Without the edit right ShowFor refuses: the cursor stays on lnr[0] and the form stays
    // hidden.
    QVERIFY(!f.form->ShowFor(f.lnr[1]));
    QCOMPARE(f.dm->TStatMat->value(QStringLiteral("Lnr")).toLongLong(), f.lnr[0]);
    QVERIFY(!f.form->isVisible());
}

void TestFormMesswerte::bookmarks()
{
    EditorWindowFixture f;
    Table &statMat = *f.dm->TStatMat;
    QVERIFY(statMat.locate(QStringLiteral("Lnr"), f.lnr[1]));
    // Remembers the current measurement, lnr[1].
    MeasurementBookmarks::StoreMyMessNrTStatMat(statMat);
    // Moves the cursor away, to the first record, lnr[0].
    QVERIFY(statMat.first());
    // Reading the bookmark returns the cursor to lnr[1].
    QVERIFY(MeasurementBookmarks::ReadMyMessNrTStatMat(statMat));
    QCOMPARE(statMat.value(QStringLiteral("Lnr")).toLongLong(), f.lnr[1]);
    // The date-stamp bookmark holds 0, which no measurement has: the cursor stays.
    QVERIFY(!MeasurementBookmarks::ReadMyMessNrTStatMat3(statMat));
    QCOMPARE(statMat.value(QStringLiteral("Lnr")).toLongLong(), f.lnr[1]);
}

void TestFormMesswerte::aClickRedrawsOnceAndReadsThePointsOnce_data()
{
    // One row per command. Value changes keep all ten points and cost no reads and no resets.
    // Deletions cost three full reads and one reset of each grid.
    QTest::addColumn<QString>("before");   // a click before the counted one; empty: none
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("pointsLeft");
    // Reads of the whole curve: a change of values collects the points as it writes them and
    // hands them to the grid and the graph, which read none; a deletion reads what is left
    // for the statistics in its own change, and the grid and the graph read it once each.
    QTest::addColumn<int>("reads");
    // Resets of the point grid and of the measurement list's grid: a change of values takes
    // the points' new values in place and re-reads the measurement's record alone, which the
    // list shows in its row; a deletion makes the grid read the points left and stamps the
    // record.
    QTest::addColumn<int>("gridResets");
    QTest::addColumn<int>("listResets");
    QTest::newRow("Y zero") << QString() << QStringLiteral("ToolButton1") << 10 << 0 << 0 << 0;
    // Each undo row first clicks the matching change, so the undo button is offered when the
    // counted click comes.
    QTest::newRow("undo of the Y zero") << QStringLiteral("ToolButton1") << QStringLiteral("ToolButton2") << 10 << 0
                                        << 0 << 0;
    QTest::newRow("X zero") << QString() << QStringLiteral("ToolButton4") << 10 << 0 << 0 << 0;
    QTest::newRow("correction") << QString() << QStringLiteral("ToolButton7") << 10 << 0 << 0 << 0;
    QTest::newRow("undo of the correction") << QStringLiteral("ToolButton7") << QStringLiteral("ToolButton5") << 10
                                            << 0 << 0 << 0;
    // Point deletion removes row 4 (point 5) and leaves 9. Range deletion removes points 3 to 5
    // and leaves 7. Both use the inputs set up in the test.
    QTest::newRow("point deleted") << QString() << QStringLiteral("ToolButton19") << 9 << 3 << 1 << 1;
    QTest::newRow("range deleted") << QString() << QStringLiteral("Panel4") << 7 << 3 << 1 << 1;
}

// The editor over the graph window and the measurement list, wired as the program wires
// them: whatever a click changes, the graph is drawn once after it, the grid and the graph
// show the points as stored, reading them at most once each, a column the user widened
// keeps its width, and the measurement list shows the measurement's new record, reset only
// where the rows it lists changed.
void TestFormMesswerte::aClickRedrawsOnceAndReadsThePointsOnce()
{
    QFETCH(QString, before);
    QFETCH(QString, button);
    QFETCH(int, pointsLeft);
    QFETCH(int, reads);
    QFETCH(int, gridResets);
    QFETCH(int, listResets);
    EditorWindowFixture f;
    // Gives the scale row the code of the single plan row, so the subquery yields one value.
    // Table1 is refreshed afterwards because the update bypassed it.
    f.execute({QStringLiteral("UPDATE skalen SET MessArtCode = (SELECT Code FROM MessArt)")});
    f.dm->Table1->refresh();
    StandIn<TFormMain> graph(FormMain);
    StandIn<TFAuflistMessungen> list(FAuflistMessungen);
    // Wires the graph and the list to the editor's changes the way the program does.
    GraphCommands::followEditor(*f.dm, graph, *f.form, list);
    graph.show();
    list.show();
    QVERIFY(f.form->openOn(f.lnr[0]));
    f.form->show();
    graph.ShowGraph();
    // Drains all pending work so the first drawing is done before counting starts. All ten points
    // are on the forward curve.
    runUntilIdle();
    QCOMPARE(qobject_cast<QCPCurve *>(graph.series(graphseries::Forward))->dataCount(), 10);
    // The preparing click is also drained before counting, so its redraws and reads are not
    // counted.
    if (!before.isEmpty()) {
        f.click(before);
        runUntilIdle();
    }
    auto *grid = f.child<QTableView>(QStringLiteral("DBGrid1"));
    // The current row and the range fields are set for every row, so either deletion button finds
    // its input. The confirmation answer queued below is simply left unused by value changes.
    grid->setCurrentIndex(grid->model()->index(4, 0));
    f.child<QLineEdit>(QStringLiteral("Edit1"))->setText(QStringLiteral("3"));
    f.child<QLineEdit>(QStringLiteral("Edit2"))->setText(QStringLiteral("5"));
    // Widens the first visible column to 300 to check that no click resets a width the user chose.
    int widened = 0;
    while (grid->isColumnHidden(widened))
        ++widened;
    grid->setColumnWidth(widened, 300);
    runUntilIdle();
    f.dialogs.answers.enqueue(true);

    // Spies and tallies are attached only after all setup, so they record the counted click alone.
    QSignalSpy replots(graph.DBChart1, &QCustomPlot::afterReplot);
    QSignalSpy listReset(list.DBGrid2->model(), &QAbstractItemModel::modelReset);
    QSignalSpy gridReset(grid->model(), &QAbstractItemModel::modelReset);
    QSignalSpy columnsResized(grid->horizontalHeader(), &QHeaderView::sectionResized);
    EventTally gridPaints{grid->viewport()};
    QStringList curveReads;
    {
        // The counter lives only inside this block, and its statements are copied out before it is
        // destroyed.
        const FullReads counted(f.dm->a5, pointsLeft);
        f.click(button);
        runUntilIdle();
        curveReads = counted.statements();
    }

    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(int(f.numbers(f.lnr[0]).size()), pointsLeft);
    QCOMPARE(grid->model()->rowCount(), pointsLeft);
    QCOMPARE(replots.count(), 1);
    // On a mismatch the read statements are printed, so the failure shows which read was extra or
    // missing.
    QVERIFY2(curveReads.size() == reads, qPrintable(curveReads.join(u'\n')));
    QCOMPARE(qobject_cast<QCPCurve *>(graph.series(graphseries::Forward))->dataCount(), pointsLeft);
    QCOMPARE(grid->columnWidth(widened), 300);
    // Columns wide enough for their new values are left alone, so the grid is laid out and
    // painted once.
    QCOMPARE(columnsResized.count(), 0);
    QCOMPARE(gridPaints.count(), 1);
    QCOMPARE(gridReset.count(), gridResets);
    QCOMPARE(listReset.count(), listResets);
    // The list's current row must be the StatMat cursor's row. Its Min and Max cells must equal
    // the stored record.
    const int listed = f.dm->TStatMat->rowNumber();
    QCOMPARE(list.DBGrid2->currentIndex().row(), listed);
    for (int column = 0; column < list.model()->columnCount(); ++column) {
        const QString field = list.model()->fieldName(column);
        if (field != QLatin1String("Min") && field != QLatin1String("Max"))
            continue;
        QCOMPARE(list.model()->index(listed, column).data(Qt::EditRole),
                 f.dm->a5.queryValue(QStringLiteral("SELECT \"%1\" FROM \"StatMat\" WHERE \"Lnr\" = ?").arg(field),
                                     {f.lnr[0]}));
    }
    // Handed over or read, the grid and the graph show the points as stored, empty values
    // empty.
    const auto text = [](const QVariant &value) { return value.isNull() ? QStringLiteral("-") : QString::number(value.toDouble()); };
    const auto *model = qobject_cast<const TableModel *>(grid->model());
    const auto *forward = qobject_cast<QCPCurve *>(graph.series(graphseries::Forward));
    const QStringList fields{QStringLiteral("LaufendeNr"), QStringLiteral("Tiefe"), QStringLiteral("Haerte"),
                             QStringLiteral("Tiefe2"), QStringLiteral("Haerte2")};
    // Ordered by point number and then by key. This is the order the grid rows and the curve
    // points are compared in.
    const QueryResult stored = f.dm->a5.query(
        QStringLiteral("SELECT %1 FROM \"werte\" WHERE \"LnrStatMat\" = ? ORDER BY \"LaufendeNr\", \"Nummer\"")
            .arg(fields.join(QStringLiteral(", "))),
        {f.lnr[0]});
    QCOMPARE(int(stored.rows.size()), pointsLeft);
    for (int row = 0; row < pointsLeft; ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            // Only grid columns among the five selected fields are compared; fields maps each to
            // its place in a stored row.
            const qsizetype field = fields.indexOf(model->fieldName(column));
            if (field >= 0)
                QCOMPARE(text(model->data(model->index(row, column), Qt::EditRole)),
                         text(stored.rows[std::size_t(row)].at(field)));
        }
        // The row-th point of the curve: its key must be Tiefe (field 1) and its value Haerte
        // (field 2).
        const QCPCurveData &drawn = *(forward->data()->constBegin() + row);
        QCOMPARE(drawn.key, stored.rows[std::size_t(row)].at(1).toDouble());
        QCOMPARE(drawn.value, stored.rows[std::size_t(row)].at(2).toDouble());
    }
}

// A zeroing changes the Y column alone: it grows to fit its new values, the columns whose
// values stayed keep the width they had.
void TestFormMesswerte::changedColumnsGrowToTheirValues()
{
    EditorWindowFixture f;
    QVERIFY(f.form->openOn(f.lnr[0]));
    f.form->show();
    runUntilIdle();
    auto *grid = f.child<QTableView>(QStringLiteral("DBGrid1"));
    const auto *model = qobject_cast<const TableModel *>(grid->model());
    // As narrow as the header lets them be.
    std::vector<int> narrow;
    for (int column = 0; column < model->columnCount(); ++column) {
        // Asking for width 1 lets the header set its own minimum, so the width actually taken is
        // recorded.
        grid->setColumnWidth(column, 1);
        narrow.push_back(grid->columnWidth(column));
    }
    runUntilIdle();

    // Y zero changes only the Haerte values, and the test then checks which columns moved.
    f.click(QStringLiteral("ToolButton1"));
    runUntilIdle();

    int grown = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        const int width = grid->columnWidth(column);
        if (model->fieldName(column) == QLatin1String("Haerte")) {
            QVERIFY(width > narrow[std::size_t(column)]);
            // Cast to QAbstractItemView, where sizeHintForColumn is public. The call still
            // dispatches to the table view's override.
            QVERIFY(width >= static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(column));
            ++grown;
        } else {
            QVERIFY2(width == narrow[std::size_t(column)], qPrintable(model->fieldName(column)));
        }
    }
    // Exactly one visible column grew: the Haerte column.
    QCOMPARE(grown, 1);
}

// Generates main, which creates the application object and runs every private slot in declaration
// order. The .moc include supplies the meta-object code a Q_OBJECT class defined in a .cpp file
// needs.
QTEST_MAIN(TestFormMesswerte)
#include "tst_formmesswerte.moc"
