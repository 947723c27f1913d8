// The sample list: prefix search (case-insensitive, wildcards taken literally, in the
// current order), title-click sorting and the optional columns.
#include "fieldgridmodel.h"
#include "formauflistfenster.h"
#include "graphlistfixture.h"
#include "samplelist.h"
#include "session.h"
#include "standin.h"
#include "userformssettings.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

struct Samples {
    Samples()
    {
        db.addPlan({});
        // Each row is an ID and the January day of its sample. The IDs differ in case and hold %,
        // _ and a backslash, so the searches can show that these are matched as plain characters.
        // Dates rise with the key, so b-3 is the newest sample and AB-1 the oldest.
        const std::array<std::pair<const char *, int>, 7> rows{{{"AB-1", 1}, {"ab-2", 5}, {"X%1", 2}, {"X_1", 3},
                                                                {"Xa1", 4}, {"Y\\1", 6}, {"b-3", 7}}};
        int key = 1;
        for (const auto &[id, day] : rows) {
            db.addSample(key, QString::fromLatin1(id), QDate(2026, 1, day));
            // ChargenNr is the letter 'z' minus the key: key 1 gives 'y' and key 7 gives 's'.
            // Batch order therefore runs opposite to insertion, and b-3 sorts first by batch.
            // PrueferCode is key % 3, giving 1,2,0,1,2,0,1 for the seven rows.
            db.execute({QStringLiteral("UPDATE skalen SET ChargenNr = '%1', PrueferCode = %2 WHERE MainID = %3")
                            .arg(QChar(u'z' - key))
                            .arg(key % 3)
                            .arg(key)});
            ++key;
        }
        // The caption row sets F5CB to 0 and F6CB to 1. optionalColumnsFollowTheCaptionRow reads
        // these two flags to decide which optional columns are hidden.
        db.insert(QStringLiteral("TEXTE"), {{QStringLiteral("F5CB"), 0}, {QStringLiteral("F6CB"), 1}});
        db.openAll();
    }
    // Reads SkalaID from Table1's current row, so every check sees where the table cursor stands
    // rather than what the grid shows.
    QString current() const { return db.dm->Table1->asText(QStringLiteral("SkalaID")); }
    GraphListFixture db;
    // Session is built on *db.dm, so it must be declared after db. Members are constructed in
    // declaration order, which makes the fixture exist first.
    Session session{*db.dm};
};

} // namespace

class TestFormAuflistfenster : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives an index order, the text typed into the search field and the SkalaID expected
    // to be current afterwards. The cursor starts on b-3, so a row expecting b-3 means the typed
    // text matched nothing and the cursor did not move.
    void search_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found");
        // In ID order the first ID with the prefix "ab", ignoring case, is AB-1, so that is where
        // the search stops.
        QTest::newRow("prefix any case") << QStringLiteral("ISkalaID") << QStringLiteral("ab") << QStringLiteral("AB-1");
        QTest::newRow("upper typed") << QStringLiteral("ISkalaID") << QStringLiteral("AB-2") << QStringLiteral("ab-2");
        QTest::newRow("percent is literal") << QStringLiteral("ISkalaID") << QStringLiteral("x%") << QStringLiteral("X%1");
        QTest::newRow("underscore is literal") << QStringLiteral("ISkalaID") << QStringLiteral("X_") << QStringLiteral("X_1");
        QTest::newRow("plain letter after X") << QStringLiteral("ISkalaID") << QStringLiteral("xa") << QStringLiteral("Xa1");
        QTest::newRow("backslash is literal") << QStringLiteral("ISkalaID") << QStringLiteral("y\\") << QStringLiteral("Y\\1");
        // The quote and the SQL comment match no ID as a literal prefix, so this row expects the
        // same result as any other miss.
        QTest::newRow("quote changes nothing") << QStringLiteral("ISkalaID") << QStringLiteral("' OR 1=1 --")
                                               << QStringLiteral("b-3");
        QTest::newRow("no match stays") << QStringLiteral("ISkalaID") << QStringLiteral("zz") << QStringLiteral("b-3");
        // Datup order puts the newest sample first: b-3 (day 7), Y\1 (6), ab-2 (5), and so on.
        // Walking that order, "ab" meets ab-2 before AB-1.
        QTest::newRow("in date order") << QStringLiteral("Datup") << QStringLiteral("ab") << QStringLiteral("ab-2");
    }
    void search()
    {
        QFETCH(QString, order);
        QFETCH(QString, typed);
        QFETCH(QString, found);
        Samples s;
        StandIn<TFormAuflistfenster> list{FormAuflistfenster, s.session};
        // The order is set and the cursor is placed on b-3 before typing. A search that finds
        // nothing is then visible as the cursor staying on b-3.
        QVERIFY(s.db.dm->Table1->setOrder(order));
        QVERIFY(s.db.dm->Table1->locate(QStringLiteral("SkalaID"), QStringLiteral("b-3")));
        list.Edit1->setText(typed);
        QCOMPARE(s.current(), found);
        // The grid's current row must follow the table's row number, so a search moves the view as
        // well as the data cursor.
        QCOMPARE(list.DBGrid2->currentIndex().row(), s.db.dm->Table1->rowNumber());
    }

    void clearingTheSearchKeepsTheCursor()
    {
        Samples s;
        StandIn<TFormAuflistfenster> list{FormAuflistfenster, s.session};
        // "xa" first lands on Xa1. Clearing the field afterwards must leave the cursor there
        // rather than move it back or to the first row.
        list.Edit1->setText(QStringLiteral("xa"));
        list.Edit1->clear();
        QCOMPARE(s.current(), QStringLiteral("Xa1"));
    }

    void titleClickSorts_data()
    {
        // field is the model's field name of the clicked column, index is the order Table1 must
        // take, and first is the SkalaID in row 0 after sorting. The expected first IDs follow
        // from the data: the newest date is b-3, PrueferCode 0 first reaches X%1 (key 3), and
        // batch 's' belongs to b-3.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("first");
        QTest::newRow("date") << QStringLiteral("Datum") << QStringLiteral("Datup") << QStringLiteral("b-3");
        QTest::newRow("tester") << QStringLiteral("LookupPruefer") << QStringLiteral("IPruefer") << QStringLiteral("X%1");
        QTest::newRow("batch") << QStringLiteral("ChargenNr") << QStringLiteral("IChargen") << QStringLiteral("b-3");
        QTest::newRow("plan sorts by number") << QStringLiteral("LookMessArt") << QStringLiteral("ISkalaID")
                                              << QStringLiteral("AB-1");
    }
    void titleClickSorts()
    {
        QFETCH(QString, field);
        QFETCH(QString, index);
        QFETCH(QString, first);
        Samples s;
        StandIn<TFormAuflistfenster> list{FormAuflistfenster, s.session};
        // The column is looked up by field name, so the test does not depend on column positions.
        // If the name is missing, column stays -1 and the QVERIFY below fails.
        int column = -1;
        for (int c = 0; c < list.model()->columnCount(); ++c) {
            if (list.model()->fieldName(c) == field)
                column = c;
        }
        QVERIFY(column >= 0);
        list.titleClicked(column);
        QCOMPARE(s.db.dm->Table1->order(), index);
        // Row 0, column 0 is compared with a SkalaID, so it checks that the first row shown
        // matches the new order.
        QCOMPARE(list.model()->index(0, 0).data().toString(), first);
    }

    void optionalColumnsFollowTheCaptionRow()
    {
        Samples s;
        StandIn<TFormAuflistfenster> list{FormAuflistfenster, s.session};
        list.show();
        // After show() the model has 11 columns. Column 5 is always visible, 6 and 7 follow the
        // two caption flags, and 10 stays hidden.
        QCOMPARE(list.model()->columnCount(), 11);
        QVERIFY(!list.DBGrid2->isColumnHidden(5));
        QVERIFY(list.DBGrid2->isColumnHidden(6));   // Abteilung, F5CB off
        QVERIFY(!list.DBGrid2->isColumnHidden(7));  // Lieferant, F6CB on
        QVERIFY(list.DBGrid2->isColumnHidden(10));
    }

    void losingTheFocusWritesTheGeometry()
    {
        Samples s;
        StandIn<TFormAuflistfenster> list{FormAuflistfenster, s.session};
        list.setGeometry(50, 60, 400, 300);
        list.show();
        QEvent deactivated(QEvent::ActivationChange);
        // sendEvent delivers the ActivationChange synchronously, so the geometry has already been
        // written when readGeometry runs. The test does not wait for a window manager to move the
        // focus.
        QApplication::sendEvent(&list, &deactivated);
        // Written as it is read when the window is created: without the frame, so that the
        // window does not grow or move by its frame from one start to the next.
        const userforms::Geometry g = userforms::readGeometry(userforms::Window::AF);
        QCOMPARE(g, (userforms::Geometry{.height = 300, .top = 60, .width = 400, .left = 50}));
    }

    void gridRowMakesTheSampleCurrent()
    {
        Samples s;
        StandIn<TFormAuflistfenster> list{FormAuflistfenster, s.session};
        // This checks the other direction of the link: choosing grid row 3 moves Table1 to row 3.
        list.DBGrid2->setCurrentIndex(list.model()->index(3, 0));
        QCOMPARE(s.db.dm->Table1->rowNumber(), 3);
    }
};

QTEST_MAIN(TestFormAuflistfenster)
#include "tst_formauflistfenster.moc"
