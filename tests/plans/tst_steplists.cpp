// Step lists: generating positions (empty list, filled list, a first position of 0, bad
// count or width, a failure half-way), numbering them again, and the new-list name test.
#include "datamodulefixture.h"
#include "dialogsteps.h"
#include "formstepslist.h"
#include "globals.h"
#include "ownworkingfolder.h"
#include "table.h"
#include "tablegrid.h"
#include "typednumber.h"
#include "updownedit.h"
#include "userformssettings.h"

#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QPushButton>
#include <QTest>

namespace {

// Codes of the three lists inserted by the fixture: list 1 has no positions, list 2 has two (X1
// 0.5 and 1.0, numbered 1 and 2), and list 3 has one position at X1 0.
constexpr qint64 EmptyList = 1;
constexpr qint64 FilledList = 2;
constexpr qint64 ZeroList = 3;

// Each test gets a database built from steps.abs, holding the three lists above, with every table
// opened. Over it sit one list form and one new-list dialog.
class StepsFixture : public DataModuleFixture
{
public:
    StepsFixture() : DataModuleFixture(QStringLiteral("steps.abs"))
    {
        // List 3's single position at 0 is the case that generation refuses in the same way as a
        // filled list (see the rows of generation_data).
        execute({"INSERT INTO StepsList (Code, Text) VALUES (1, 'Leer'), (2, 'Voll'), (3, 'Null')",
                 "INSERT INTO StepsWerte (Code, X1, LNr) VALUES (2, 0.5, 1), (2, 1.0, 2), (3, 0, 1)"});
        // The tables are opened only after the rows above have been inserted.
        openAll();
        list = std::make_unique<TFormStepsList>(*dm);
        // The dialog is created after the list form because its constructor takes that form by
        // reference.
        dialog = new TFDialogSteps(*list, *dm);
    }

    // X1 and LNr of the positions of `list`, in stored order.
    QList<std::pair<double, int>> positions(qint64 list)
    {
        QList<std::pair<double, int>> rows;
        // The rows come back ordered by rowid, which is insertion order, not by LNr. This lets
        // renumbersInStoredOrder see rows whose numbers are all the same.
        for (const QVariantList &row :
             dm->a5.query(QStringLiteral("SELECT X1, LNr FROM StepsWerte WHERE Code = ? ORDER BY rowid"), {list}).rows)
            rows.append({row[0].toDouble(), row[1].toInt()});
        return rows;
    }

    std::unique_ptr<TFormStepsList> list;
    TFDialogSteps *dialog = nullptr;
};

} // namespace

// init builds a new fixture before each test and cleanup drops it afterwards. Triggers, rows and
// dialog records from one test therefore never reach the next.
class TestStepLists : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // With the C locale, "0.5" is what the cell editor shows and a point is the decimal
        // separator, whatever the machine's own locale is.
        QLocale::setDefault(QLocale::c());
        m_f = std::make_unique<StepsFixture>();
    }
    void cleanup() { m_f.reset(); }

    // A number typed into a position's cell is stored as typed, every digit of it (the cell
    // shows two), or refused with the message that names the column and what it takes; the
    // stored position stays then.
    void gridCellTakesTheNumberAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("refused");
        // "0.12345" is kept in full even though the cell shows only two decimals. Each refused row
        // expects the first stored position to keep its old 0.5.
        QTest::newRow("more decimals than the cell shows") << "0.12345" << 0.12345 << false;
        // 1e400 is above the largest double and 1e-400 is below the smallest positive one, so
        // neither can be stored and both are refused, just like letters.
        QTest::newRow("beyond a double") << "1e400" << 0.5 << true;
        QTest::newRow("nearer to 0 than a double holds") << "1e-400" << 0.5 << true;
        QTest::newRow("letters") << "zwei" << 0.5 << true;
    }
    void gridCellTakesTheNumberAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(bool, refused);
        // List 2 is made current so that the grid shows its positions. Row 0 is the position with
        // X1 0.5.
        QVERIFY(m_f->dm->TabStepsList->locate("Code", FilledList));
        m_f->list->show();
        TableGrid &grid = *m_f->list->DBGrid2;
        const QModelIndex cell = grid.model()->index(0, grid.columnOf(QStringLiteral("X1")));
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        // The test needs the editor to be a QLineEdit placed as the cell's index widget; otherwise
        // it stops here.
        auto *editor = qobject_cast<QLineEdit *>(grid.indexWidget(cell));
        QVERIFY(editor);
        QCOMPARE(editor->text(), QString("0.5"));
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!grid.indexWidget(cell));   // the grid commits and closes the editor
        // post must succeed even when the number was refused, because the row it writes still
        // holds 0.5.
        QVERIFY(m_f->dm->TabStepsWerte->post());

        // first() is the 0.5 row, because positions() keeps insertion order.
        QCOMPARE(m_f->positions(FilledList).first().first, stored);
        QCOMPARE(m_f->dialogs.shown.size(), refused ? 1 : 0);
        // The refusal text is built from the column's message text, the typed input and a range
        // that accepts any number.
        if (refused)
            QCOMPARE(m_f->dialogs.shown.front().text,
                     refusedNumberText(msgText(Msg::StepsColumn), typed, NumberRange::anyNumber()));
    }

    void generation_data()
    {
        QTest::addColumn<qint64>("list");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QList<double>>("positions");
        QTest::addColumn<QString>("message");  // a text the message holds; "refused": the refusal; empty: none
        // Position n is n times the width: count 5 with width 0.2 gives 0.2, 0.4, 0.6, 0.8 and
        // 1.0, numbered 1 to 5.
        QTest::newRow("empty list: 5 of 0.2") << EmptyList << "5" << "0.2" << QList<double>{0.2, 0.4, 0.6, 0.8, 1.0}
                                              << QString();
        QTest::newRow("one position") << EmptyList << "1" << "3" << QList<double>{3.0} << QString();
        // 111 is the largest count that is accepted, while 112 is refused. The list of positions
        // is left empty here because generation() checks this row on its own.
        QTest::newRow("largest count") << EmptyList << "111" << "1" << QList<double>{} << QString();
        // Neither list changes: list 2 keeps 0.5 and 1.0, and list 3 keeps 0.0.
        QTest::newRow("filled list is refused") << FilledList << "5" << "0.2" << QList<double>{0.5, 1.0}
                                                << "refused";
        QTest::newRow("first position 0 is refused too") << ZeroList << "5" << "0.2" << QList<double>{0.0}
                                                         << "refused";
        // For each bad input, the message must contain the text exactly as typed.
        QTest::newRow("bad width") << EmptyList << "5" << "0,2mm" << QList<double>{} << "0,2mm";
        QTest::newRow("count 0") << EmptyList << "0" << "0.2" << QList<double>{} << "0";
        QTest::newRow("count 112") << EmptyList << "112" << "0.2" << QList<double>{} << "112";
        QTest::newRow("count no number") << EmptyList << "fünf" << "0.2" << QList<double>{} << "fünf";
    }
    void generation()
    {
        QFETCH(qint64, list);
        QFETCH(QString, count);
        QFETCH(QString, width);
        QFETCH(QList<double>, positions);
        QFETCH(QString, message);
        QVERIFY(m_f->dm->TabStepsList->locate("Code", list));
        m_f->list->StepCount->edit()->setText(count);
        m_f->list->Edit3->setText(width);
        m_f->list->Panel1->click();
        const QList<std::pair<double, int>> stored = m_f->positions(list);
        // For the 111 row, all positions are checked through the last one: width 1 puts position
        // 111 at X1 111.0 with LNr 111.
        if (count == "111" && message.isEmpty()) {
            QCOMPARE(stored.size(), 111);
            QCOMPARE(stored.last().first, 111.0);
            QCOMPARE(stored.last().second, 111);
        } else {
            QCOMPARE(stored.size(), positions.size());
            for (int i = 0; i < positions.size(); ++i) {
                // The comparison is fuzzy because a sum of multiples of 0.2 can miss the exact
                // double, for example for 0.6.
                QVERIFY(qFuzzyCompare(stored[i].first, positions[i]));
                // LNr is checked only when a generation should have run; refused lists keep their
                // own numbers.
                if (message.isEmpty())
                    QCOMPARE(stored[i].second, i + 1);
            }
        }
        // Every kind of message, whether a refusal or bad input, shows exactly one dialog.
        QCOMPARE(m_f->dialogs.shown.size(), message.isEmpty() ? 0 : 1);
        if (message == "refused")
            QCOMPARE(m_f->dialogs.shown.first().text, msgText(Msg::StepsAlreadyThere));
        else if (!message.isEmpty())
            QVERIFY2(m_f->dialogs.shown.first().text.contains(message), qPrintable(m_f->dialogs.shown.first().text));
        // Every generated position is stored: the view shows them, nothing is pending.
        QCOMPARE(m_f->dm->TabStepsWerte->state(), Table::State::Browse);
        // The number of rows in the view must equal what is stored, so none are left unposted.
        QCOMPARE(m_f->dm->TabStepsWerte->rowCount(), stored.size());
    }

    // The trigger aborts the insert of position 3 after positions 1 and 2 have gone in. The list
    // ends up empty only if all the inserts are undone together.
    void failureHalfWayStoresNothing()
    {
        m_f->execute({"CREATE TRIGGER injected BEFORE INSERT ON StepsWerte WHEN NEW.LNr = 3 "
                      "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"});
        QVERIFY(m_f->dm->TabStepsList->locate("Code", EmptyList));
        m_f->list->StepCount->edit()->setText("5");
        m_f->list->Edit3->setText("1");
        m_f->list->Panel1->click();
        QVERIFY(m_f->positions(EmptyList).isEmpty());
        QCOMPARE(m_f->dialogs.shown.size(), 1);
        QCOMPARE(m_f->dialogs.shown.first().kind, UserDialogs::Kind::Error);
        // After the failure, no transaction is left open on the connection.
        QVERIFY(!m_f->dm->a5.inTransaction());
    }

    // Closing keeps the window's geometry in its own section and in the step window's.
    void closingWritesTheGeometryTwice()
    {
        // The window keeps its settings file in the current folder.
        const OwnWorkingFolder folder;
        // If the folder cannot be entered, the settings file would be written somewhere else, so
        // the test stops here.
        QVERIFY(folder.entered());
        m_f->list->show();
        m_f->list->setGeometry(40, 60, 400, 500);
        // The geometry is read back rather than assumed, because the window can adjust what it was
        // given.
        const QRect kept = m_f->list->geometry();
        // The Panel3 click closes the window and writes both sections.
        m_f->list->Panel3->click();
        for (const userforms::Window section : {userforms::Window::SL, userforms::Window::SP}) {
            // The file is opened again for each section, so the values are read as they were
            // stored on closing.
            QSettings ini(QDir(globals::AppDir).filePath(QStringLiteral("userforms.ini")), QSettings::IniFormat);
            const QString name = userforms::sectionName(section);
            // Left is compared with x(), the position of the frame, not with the client geometry.
            QCOMPARE(ini.value(name + QStringLiteral("/Left")).toInt(), m_f->list->x());
            QCOMPARE(ini.value(name + QStringLiteral("/Width")).toInt(), kept.width());
        }
    }

    void renumbersInStoredOrder()
    {
        // Every position of list 2 now carries LNr 7, so only the stored order can decide the new
        // numbers.
        m_f->execute({"UPDATE StepsWerte SET LNr = 7 WHERE Code = 2"});
        QVERIFY(m_f->dm->TabStepsList->locate("Code", FilledList));
        // Panel5 gives 1 and 2 in rowid order; list 3 must keep its own numbering.
        m_f->list->Panel5->click();
        QCOMPARE(m_f->positions(FilledList), (QList<std::pair<double, int>>{{0.5, 1}, {1.0, 2}}));
        QCOMPARE(m_f->positions(ZeroList), (QList<std::pair<double, int>>{{0.0, 1}}));
    }

    void newListName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("created");
        QTest::addColumn<int>("messages");
        // A taken name shows one message and adds nothing. An empty name is refused silently.
        // Names differing only in letter case count as different, so "voll" is created.
        QTest::newRow("name taken") << "Voll" << false << 1;
        QTest::newRow("empty name") << "" << false << 0;
        QTest::newRow("other letter case is another name") << "voll" << true << 0;
    }
    void newListName()
    {
        QFETCH(QString, name);
        QFETCH(bool, created);
        QFETCH(int, messages);
        // List 1 is made current, so when nothing is created the current Text stays "Leer".
        QVERIFY(m_f->dm->TabStepsList->locate("Code", EmptyList));
        m_f->dialog->show();
        m_f->dialog->Edit1->setText(name);
        m_f->dialog->Panel2->click();
        QCOMPARE(m_f->dialogs.shown.size(), messages);
        if (messages)
            QCOMPARE(m_f->dialogs.shown.first().text,
                     numberedUiText(TextSlot::NameCaption) + numberedUiText(TextSlot::NameExists));
        // The fixture holds three lists, so a created list makes four.
        QCOMPARE(m_f->dm->a5.queryValue("SELECT COUNT(*) FROM StepsList").toInt(), created ? 4 : 3);
        // The dialog stays open after a refusal and closes once a list has been created.
        QCOMPARE(m_f->dialog->isVisible(), !created);
        // A created list becomes the current row.
        QCOMPARE(m_f->dm->TabStepsList->asText("Text"), created ? name : QStringLiteral("Leer"));
    }

    void escClosesTheNewListDialog()
    {
        m_f->dialog->show();
        // Escape only hides the dialog; nothing in this test is created.
        QTest::keyClick(m_f->dialog, Qt::Key_Escape);
        QVERIFY(!m_f->dialog->isVisible());
    }

    void deletingAListTakesItsPositions()
    {
        QVERIFY(m_f->dm->TabStepsList->locate("Code", FilledList));
        // Removing list 2 must delete its positions as well, while list 3 keeps its single
        // position.
        QVERIFY(m_f->dm->TabStepsList->remove());
        QVERIFY(m_f->positions(FilledList).isEmpty());
        QCOMPARE(m_f->positions(ZeroList).size(), 1);
    }

private:
    std::unique_ptr<StepsFixture> m_f;
};

QTEST_MAIN(TestStepLists)
#include "tst_steplists.moc"
