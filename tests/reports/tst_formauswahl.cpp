// The archive selection window: clicks in its grid fill the edits, title clicks sort, Esc
// and closing lift the selection, captions and hints, the export right, and the main
// window's search command that shows it modally with the lists closed.
#include "archivefixture.h"
#include "fauflistmessungen.h"
#include "fieldgridmodel.h"
#include "formauflistfenster.h"
#include "formauswahl.h"
#include "formmain.h"
#include "formstart.h"
#include "messages.h"
#include "plaintext.h"
#include "session.h"
#include "standin.h"
#include "textslots.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTest>

namespace {

// Grid column indexes as the tests use them: a click in column 0 fills the sample number edits,
// column 1 the date edit and column 2 both batch edits. Column 0's title also carries the SkalaID
// field label.
constexpr int NumberColumn = 0;
constexpr int DateColumn = 1;
constexpr int BatchColumn = 2;

using Click = std::pair<int, int>;  // row, column

// Clicks the middle of the cell's visual rectangle on the viewport, where the view takes its mouse
// events. The window has to be shown and laid out first, or the rectangle would not be on screen.
void clickCell(QTableView &grid, int row, int column)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
}

// Clicks the middle of a column title. sectionViewportPosition already subtracts any horizontal
// scroll, so the point is in the header viewport's own coordinates.
void clickTitle(QTableView &grid, int column)
{
    QHeaderView *header = grid.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Each test builds its own ArchiveFixture with the three samples and a new Session, so no test
// sees another's selection or order.
class TestFormAuswahl : public QObject
{
    Q_OBJECT

private:
    // S1, S2, S3 with dates in another order than their numbers.
    static void addSamples(ArchiveFixture &db)
    {
        // S1 is dated latest and S2 earliest, so sorting by date gives S1, S3, S2 and not the
        // number order. S2 and S3 share batch C-2, so a batch range C-2 to C-2 selects two
        // samples.
        db.addSample(1, QStringLiteral("S1"), {{QStringLiteral("Datum"), QDate(2024, 3, 5)}, {QStringLiteral("ChargenNr"), QStringLiteral("C-1")}});
        db.addSample(2, QStringLiteral("S2"), {{QStringLiteral("Datum"), QDate(2024, 1, 2)}, {QStringLiteral("ChargenNr"), QStringLiteral("C-2")}});
        db.addSample(3, QStringLiteral("S3"), {{QStringLiteral("Datum"), QDate(2024, 2, 9)}, {QStringLiteral("ChargenNr"), QStringLiteral("C-2")}});
    }

    // Texts come in the order of window.edits. As the data rows show, index 0 takes a clicked
    // date, 2 and 3 the start and end sample number, and 4 and 5 the batch range; no click here
    // fills index 1.
    static QStringList editTexts(const TFormAuswahl &window)
    {
        QStringList texts;
        for (const QLineEdit *edit : window.edits)
            texts.append(edit->text());
        return texts;
    }

private slots:
    // Some tests switch the default locale to German, and resetting it after every test keeps date
    // formatting in later tests independent of run order.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void gridClicksFillTheEdits_data()
    {
        QTest::addColumn<QList<Click>>("clicks");
        QTest::addColumn<QStringList>("edits");
        // One click in the number column of row 0 puts S1 into the start edit only.
        QTest::newRow("a number starts the range")
            << QList<Click>{{0, NumberColumn}} << QStringList{"", "", "S1", "", "", ""};
        QTest::newRow("a number in another row ends it")
            << QList<Click>{{0, NumberColumn}, {2, NumberColumn}} << QStringList{"", "", "S1", "S3", "", ""};
        // Two clicks in row 1 give S2 as the start; clicking the same row again does not make it
        // the end too.
        QTest::newRow("the same row again leaves the end empty")
            << QList<Click>{{1, NumberColumn}, {1, NumberColumn}} << QStringList{"", "", "S2", "", "", ""};
        // Once start and end are set, the third click (row 2, S3) changes neither edit.
        QTest::newRow("a full range stays")
            << QList<Click>{{0, NumberColumn}, {1, NumberColumn}, {2, NumberColumn}} << QStringList{"", "", "S1", "S2", "", ""};
        // Date clicks only ever write the start edit, and the later click wins: row 0 is S1, so
        // the edit reads 05.03.2024.
        QTest::newRow("a date is the start of the date range")
            << QList<Click>{{1, DateColumn}, {0, DateColumn}} << QStringList{"05.03.2024", "", "", "", "", ""};
        // Row 1 is S2, whose batch C-2 goes into both batch edits at once.
        QTest::newRow("a batch number is the whole batch range")
            << QList<Click>{{1, BatchColumn}} << QStringList{"", "", "", "", "C-2", "C-2"};
    }
    void gridClicksFillTheEdits()
    {
        QFETCH(QList<Click>, clicks);
        QFETCH(QStringList, edits);
        // With the German locale the date reaches the edit as 05.03.2024.
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Each click must make the clicked row the table's current record before the next click is
        // sent.
        for (const auto &[row, column] : clicks) {
            clickCell(*window.DBGrid2, row, column);
            QCOMPARE(db.dm->Table1->rowNumber(), row);
        }
        QCOMPARE(editTexts(window), edits);
        // What the clicks put there selects.
        QVERIFY(window.ButtAuswahlClick());
        QVERIFY(db.dialogs.shown.isEmpty());
    }

    // A date reads in the grid as the date edits take it.
    void gridShowsDatesAsTheEditsTakeThem()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        const QModelIndex date = window.DBGrid2->model()->index(0, DateColumn);
        // The grid's date column must have a QStyledItemDelegate. Its displayText with the grid's
        // own locale is what the user reads, here 2024-03-05 in the German form the edits accept.
        // The window need not be shown, since only the model and the delegate are read.
        const auto *delegate = qobject_cast<QStyledItemDelegate *>(window.DBGrid2->itemDelegateForIndex(date));
        QVERIFY(delegate);
        const QString shown = delegate->displayText(date.data(), window.DBGrid2->locale());
        QCOMPARE(shown, QStringLiteral("05.03.2024"));
    }

    void titleClicksSort()
    {
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The date title sets the order named Datup, and the list reads S1, S3, S2, from the
        // latest date to the earliest.
        clickTitle(*window.DBGrid2, DateColumn);
        QCOMPARE(db.dm->Table1->order(), QStringLiteral("Datup"));
        QCOMPARE(db.shownSamples(), (QStringList{"S1", "S3", "S2"}));
        // The batch title sets the order named ISkalaID, and the list comes back in number order:
        // S1, S2, S3.
        clickTitle(*window.DBGrid2, BatchColumn);
        QCOMPARE(db.dm->Table1->order(), QStringLiteral("ISkalaID"));
        QCOMPARE(db.shownSamples(), (QStringList{"S1", "S2", "S3"}));
    }

    // Closing (the back button or Esc) empties the edits and shows every sample again.
    void closingLiftsTheSelection_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("back button") << false;
        QTest::newRow("Esc") << true;
    }
    void closingLiftsTheSelection()
    {
        QFETCH(bool, byEsc);
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        window.show();
        // A batch range C-2 to C-2, applied by ToolButton1, narrows the list to S2 and S3 before
        // the window is closed.
        window.edits[4]->setText(QStringLiteral("C-2"));
        window.edits[5]->setText(QStringLiteral("C-2"));
        QTest::mouseClick(window.ToolButton1, Qt::LeftButton);
        QCOMPARE(db.shownSamples(), (QStringList{"S2", "S3"}));
        // Esc goes to the batch edit rather than to the window, so the window must close even when
        // an edit has the key.
        if (byEsc)
            QTest::keyClick(window.edits[4], Qt::Key_Escape);
        else
            QTest::mouseClick(window.BtBack, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        // QStringList(6) is six empty strings, so every edit must be cleared, not only the two
        // that were filled.
        QCOMPARE(editTexts(window), QStringList(6));
        QCOMPARE(db.shownSamples(), (QStringList{"S1", "S2", "S3"}));
    }

    void captionsAndHints()
    {
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        // The field labels are set before the window is made, and the captions below are expected
        // to come from them.
        db.dm->Table1->setLabel(QStringLiteral("SkalaID"), QStringLiteral("Proben-Nr."));
        db.dm->Table1->setLabel(QStringLiteral("Datum"), QStringLiteral("Datum"));
        db.dm->Table1->setLabel(QStringLiteral("ChargenNr"), QStringLiteral("Charge"));
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        window.show();
        QCOMPARE(window.windowTitle(), numberedUiText(TextSlot::ArchiveTitle));
        QCOMPARE(window.GroupBox1->title(), numberedUiText(TextSlot::ArchiveCriteriaGroup));
        QStringList labels;
        for (const QLabel *label : window.GroupBox1->findChildren<QLabel *>())
            labels.append(label->text());
        // Only the presence of each label is checked, not the order of the labels in the group
        // box.
        for (const QString &expected : {numberedUiText(TextSlot::RangeFromHeader), numberedUiText(TextSlot::RangeToHeader),
                                        QStringLiteral("Datum"), QStringLiteral("Proben-Nr."), QStringLiteral("Charge")})
            QVERIFY2(labels.contains(expected), qPrintable(expected));
        QCOMPARE(window.ToolButton6->text(), QStringLiteral("Proben-Nr. / ") + numberedUiText(TextSlot::ArchiveDeleteSampleButton));
        QCOMPARE(window.ToolButton1->toolTip(), plaintext::hint(numberedUiText(TextSlot::ArchiveApplyHint)));
        QCOMPARE(window.ToolButton13->text(), msgText(Msg::SpreadsheetExportCaption));
        QCOMPARE(window.BtBack->text(), numberedUiText(TextSlot::BackButton));
        // Without its list the list command is disabled, but it says what it will do.
        QVERIFY(!window.ToolButton4->isEnabled());
        QCOMPARE(window.ToolButton4->toolTip(), plaintext::hint(numberedUiText(TextSlot::ArchiveListHint)));
        // isVisibleTo(&window) skips buttons the window keeps hidden. Every other tool button
        // needs a tooltip and an accessible name, and a failure names the button by its object
        // name.
        for (const QToolButton *button : window.findChildren<QToolButton *>()) {
            if (!button->isVisibleTo(&window))
                continue;
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
        }
        QCOMPARE(window.DBGrid2->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Proben-Nr."));
    }

    void exportsNeedTheExportRight()
    {
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        // The logged-on tester has every right except Export.
        db.tester.emplace(LoggedOnTester::allRightsBut(rights::Export));
        Session session(*db.dm);
        StandIn<TFormAuswahl> window(FormAuswahl, *db.dm, session);
        // Two file names are queued for the file dialog. Both are still queued afterwards, which
        // shows that the refusal comes before any file is asked for.
        db.dialogs.fileChoices.append({globals::AppDir + QStringLiteral("a.txt"), globals::AppDir + QStringLiteral("b.xlsx")});
        window.Datenexport1Click();
        window.ToolButton13Click();
        QCOMPARE(db.dialogs.fileChoices.size(), 2);
        QCOMPARE(db.dialogs.shown.size(), 2);
        for (const auto &shown : db.dialogs.shown)
            QCOMPARE(shown.text, numberedUiText(TextSlot::RightRefused));
        // The wildcards also match names that merely start with a.txt or b.xlsx, so no partial
        // file may be left either.
        QVERIFY(QDir(globals::AppDir).entryList({QStringLiteral("a.txt*"), QStringLiteral("b.xlsx*")}).isEmpty());
    }

    // Search closes the sample list, the measurement list and the graph, shows the archive
    // modally and shows the three again; while it is open its selection is the lists'.
    void mainWindowSearchShowsTheArchiveModally()
    {
        ArchiveFixture db;
        addSamples(db);
        db.openAll();
        StandIn<TFormMain> graph{FormMain};
        StandIn<TFAuflistMessungen> measurements{FAuflistMessungen};
        Session session(*db.dm);
        StandIn<TFormAuflistfenster> samples{FormAuflistfenster, session};
        StandIn<TFormAuswahl> archive(FormAuswahl, *db.dm, session);
        // The graph and measurement windows follow the same session as the sample list and the
        // archive.
        graph.follow(session);
        measurements.follow(session);
        TFormStart start(session);
        for (QWidget *window : {static_cast<QWidget *>(&graph), static_cast<QWidget *>(&measurements),
                                static_cast<QWidget *>(&samples)})
            window->show();
        bool checked = false;
        // The search command blocks in the archive's modal loop until the archive closes, so the
        // checks run from a zero-delay timer inside that loop. QVERIFY in a lambda only returns
        // from the lambda, so checked records that all of it ran.
        QTimer::singleShot(0, &archive, [&] {
            QVERIFY(archive.isVisible() && archive.isModal());
            QVERIFY(!graph.isVisible() && !measurements.isVisible() && !samples.isVisible());
            // An open number range starting at S2 leaves two of the three samples in the sample
            // list.
            archive.edits[2]->setText(QStringLiteral("S2"));
            QVERIFY(archive.ButtAuswahlClick());
            QCOMPARE(samples.model()->rowCount(), 2);
            checked = true;
            // Closing ends the modal loop, and only then does search->click() return.
            archive.close();
        });
        QToolButton *search = start.ToolBar1->findChild<QToolButton *>(QStringLiteral("ToolButton9"));
        QVERIFY(search->isEnabled());
        search->click();
        QVERIFY(checked);
        // After the archive closes, the three windows are shown again. Closing has also lifted the
        // selection, so all three samples are listed.
        QVERIFY(graph.isVisible() && measurements.isVisible() && samples.isVisible());
        QCOMPARE(samples.model()->rowCount(), 3);
    }
};

// QTEST_MAIN builds the application and runs every private slot. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestFormAuswahl)
#include "tst_formauswahl.moc"
