// The table cursor's semantics on a small fixture: moves and the end flag, locate within
// the view, pending edits posted before anything that moves or re-reads, cancel, delete
// positioning and its hooks, filters, order switches, master/detail, lookups, refresh
// and suspended updates.
#include "datasetfixture.h"
#include "fullreads.h"
#include "scripteddialogs.h"
#include "suspendupdates.h"
#include "table.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

class TestTable : public QObject
{
    Q_OBJECT

    std::unique_ptr<fixture::Files> m_files;
    // init creates these anew for every test function and cleanup drops them.
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Table> m_probe;
    std::unique_ptr<Table> m_punkt;

    // This reads straight from the database and skips the cursor, which tells a posted value apart
    // from one that is still pending.
    QString nameInDb(int code)
    {
        return m_db->queryValue(QStringLiteral("SELECT Name FROM probe WHERE Code = ?"), {code}).toString();
    }
    // This takes column 1 of each cached row as the name, in the order of the view.
    QStringList viewNames()
    {
        QStringList names;
        for (const QVariantList &row : m_probe->rows())
            names.append(row.value(1).toString());
        return names;
    }

private slots:
    void init()
    {
        // Every test gets fresh fixture files, so edits made in one test never reach the next.
        m_files = std::make_unique<fixture::Files>();
        QVERIFY(m_files->ok);
        m_db = std::make_unique<Database>();
        QVERIFY2(m_db->open(m_files->path), qPrintable(m_db->lastError()));
        m_probe = std::make_unique<Table>(*m_db, fixture::probeDef());
        m_punkt = std::make_unique<Table>(*m_db, fixture::punktDef());
        // m_punkt becomes the detail of m_probe, joined on Code. Its view then holds only the
        // points of the current sample.
        m_punkt->linkToMaster(m_probe.get(), {QStringLiteral("Code")}, {QStringLiteral("Code")});
        m_probe->open();
        m_punkt->open();
    }
    void cleanup()
    {
        // Things are dropped in reverse order of creation: the detail, then its master, then the
        // database they use, then the files.
        m_punkt.reset();
        m_probe.reset();
        m_db.reset();
        m_files.reset();
    }

    void moves_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<QString>("name");
        // In the default order the fixture's view is Beta, alpha, Gamma, Delta at rows 0 to 3.
        QTest::newRow("opens on the first row") << "" << 0 << false << "Beta";
        QTest::newRow("next") << "first next" << 1 << false << "alpha";
        // next on the last row keeps row 3 and sets atEnd.
        QTest::newRow("next past the last stays last, at end") << "last next" << 3 << true << "Delta";
        QTest::newRow("prior clears at end") << "last next prior" << 2 << false << "Gamma";
        QTest::newRow("first clears at end") << "last next first" << 0 << false << "Beta";
        QTest::newRow("prior on the first stays") << "first prior" << 0 << false << "Beta";
        QTest::newRow("row n") << "row2" << 2 << false << "Gamma";
        // row99 clamps to row 3 and leaves atEnd false.
        QTest::newRow("row beyond the view clamps") << "row99" << 3 << false << "Delta";
    }
    void moves()
    {
        QFETCH(QString, script);
        // The script's words run in order and unknown words are ignored. "row<n>" passes n to
        // moveToRow.
        for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
            if (step == QLatin1String("first"))
                m_probe->first();
            else if (step == QLatin1String("last"))
                m_probe->last();
            else if (step == QLatin1String("next"))
                m_probe->next();
            else if (step == QLatin1String("prior"))
                m_probe->prior();
            else if (step.startsWith(QLatin1String("row")))
                m_probe->moveToRow(step.mid(3).toInt());
        }
        QTEST(m_probe->rowNumber(), "row");
        QTEST(m_probe->atEnd(), "atEnd");
        QTEST(m_probe->asText(QStringLiteral("Name")), "name");
    }

    void locate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("prefix");
        QTest::addColumn<bool>("hideGamma");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        // The cursor starts on "Delta"; a miss leaves it there.
        QTest::newRow("exact name") << "Name" << QVariant("Gamma") << false << false << true << "Gamma";
        // The exact match compares case, so "gamma" misses and the cursor stays on Delta.
        QTest::newRow("exact is case-sensitive") << "Name" << QVariant("gamma") << false << false << false << "Delta";
        QTest::newRow("prefix ignores case") << "Name" << QVariant("AL") << true << false << true << "alpha";
        // The number 2 finds the row whose Art key holds 2, which is Beta.
        QTest::newRow("number finds a text key") << "Art" << QVariant(2) << false << false << true << "Beta";
        QTest::newRow("text finds a number key") << "Code" << QVariant("3") << false << false << true << "Gamma";
        QTest::newRow("lookup field") << "LookArt" << QVariant("Zug") << false << false << true << "alpha";
        // The filter Sort >= 2 hides Gamma, and locate searches only the view.
        QTest::newRow("row outside the view is not found") << "Name" << QVariant("Gamma") << false << true << false
                                                           << "Delta";
        // The quote is matched as part of the text, so no row is found and the filter is not
        // widened.
        QTest::newRow("quote in the value is only a value") << "Name" << QVariant("x' OR '1'='1") << false << false
                                                            << false << "Delta";
    }
    void locate()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(bool, prefix);
        QFETCH(bool, hideGamma);
        if (hideGamma)
            m_probe->setFilter(Predicate().atLeast(QStringLiteral("Sort"), 2));
        // The cursor starts on the last row, Delta, so a miss can be seen as no move at all.
        m_probe->last();
        QTEST(m_probe->locate(field, value, prefix ? Table::Match::PrefixIgnoreCase : Table::Match::Exact), "found");
        QTEST(m_probe->asText(QStringLiteral("Name")), "name");
    }

    void pendingEditIsPosted_data()
    {
        QTest::addColumn<QString>("action");
        for (const char *action : {"next", "first", "locate onto the same row", "locate miss", "filter", "order",
                                   "refresh", "append", "close", "post"})
            QTest::newRow(action) << QString::fromLatin1(action);
    }
    void pendingEditIsPosted()
    {
        QFETCH(QString, action);
        m_probe->first();
        QVERIFY(m_probe->setValue(QStringLiteral("Name"), QStringLiteral("Neu")));
        QCOMPARE(m_probe->state(), Table::State::Edit);
        QCOMPARE(m_probe->asText(QStringLiteral("Name")), QStringLiteral("Neu")); // reads see the pending value
        // The database still holds the old name, so only the cursor shows the pending value.
        QCOMPARE(nameInDb(1), QStringLiteral("Beta"));
        // Each action must succeed and leave the edit posted. The miss is negated, so a failed
        // locate counts as success and still has to post the edit first.
        const std::map<QString, std::function<bool()>> actions = {
            {"next", [&] { return m_probe->next(); }},
            {"first", [&] { return m_probe->first(); }},
            {"locate onto the same row", [&] { return m_probe->locate(QStringLiteral("Code"), 1); }},
            {"locate miss", [&] { return !m_probe->locate(QStringLiteral("Name"), QStringLiteral("none")); }},
            {"filter", [&] { return m_probe->setFilter(Predicate().atLeast(QStringLiteral("Sort"), 0)); }},
            {"order", [&] { return m_probe->setOrder(QStringLiteral("IName")); }},
            {"refresh", [&] { return m_probe->refresh(); }},
            {"append", [&] { return m_probe->append(); }},
            {"close", [&] { return m_probe->close(); }},
            {"post", [&] { return m_probe->post(); }},
        };
        QVERIFY(actions.at(action)());
        QCOMPARE(nameInDb(1), QStringLiteral("Neu"));
    }

    void editing()
    {
        m_probe->first();
        QVERIFY(m_probe->setValue(QStringLiteral("Name"), QStringLiteral("Sehr langer Name")));
        // Name is cut to its size of 8 characters instead of being refused.
        QCOMPARE(m_probe->asText(QStringLiteral("Name")), QStringLiteral("Sehr lan")); // cut to the size of 8
        m_probe->cancel();
        QCOMPARE(m_probe->state(), Table::State::Browse);
        QCOMPARE(m_probe->asText(QStringLiteral("Name")), QStringLiteral("Beta"));
        QVERIFY(!m_probe->setValue(QStringLiteral("Code"), 99));     // the key is the engine's
        QVERIFY(!m_probe->setValue(QStringLiteral("LookArt"), 1));  // lookups are read-only
        // post returns true when nothing is pending.
        QVERIFY(m_probe->post()); // nothing pending does nothing

        QVERIFY(m_probe->append());
        m_probe->setValue(QStringLiteral("Name"), QStringLiteral("Neu"));
        m_probe->cancel();
        // Cancelling the appended row writes nothing, so the fixture still has 4 rows.
        QCOMPARE(fixture::count(*m_db, QStringLiteral("probe")), 4);

        QVERIFY(m_probe->append());
        m_probe->setValue(QStringLiteral("Name"), QStringLiteral("Epsilon"));
        m_probe->setValue(QStringLiteral("Art"), 1);
        // The lookup resolves from the pending Art value 1 before anything is posted.
        QCOMPARE(m_probe->asText(QStringLiteral("LookArt")), QStringLiteral("Zug")); // lookup of the pending key
        QVERIFY(m_probe->post());
        QCOMPARE(m_probe->rowCount(), 5);
        QCOMPARE(m_probe->asText(QStringLiteral("Name")), QStringLiteral("Epsilon")); // the new row is current
        // The engine gives the new row the next key after the fixture's 1 to 4.
        QCOMPARE(m_probe->asInt(QStringLiteral("Code")), 5);
    }

    void typedTextIsStoredAsTheFieldsType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("German decimal comma") << QStringLiteral("12,5") << true << QVariant(12.5);
        QTest::newRow("decimal point") << QStringLiteral("12.5") << true << QVariant(12.5);
        QTest::newRow("blanks around") << QStringLiteral(" 7 ") << true << QVariant(7.0);
        // Text made only of blanks is taken as a valid input and stored as NULL.
        QTest::newRow("blank is null") << QStringLiteral("  ") << true << QVariant();
        // The refused text leaves the 1.5 written below, so stored here is the value that remains,
        // not one that was written.
        QTest::newRow("not a number refused") << QStringLiteral("12a") << false << QVariant(1.5);
    }
    void typedTextIsStoredAsTheFieldsType()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QVariant, stored);
        // With the German default locale "12,5" parses. C is restored before the database is read.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_probe->first();
        const int code = m_probe->asInt(QStringLiteral("Code"));
        QVERIFY(m_db->execute(QStringLiteral("UPDATE probe SET Sort = 1.5 WHERE Code = ?"), {code}));
        // refresh brings the 1.5 written by SQL into the cursor before the typed text is set.
        m_probe->refresh();
        QCOMPARE(m_probe->setValue(QStringLiteral("Sort"), typed), accepted);
        QVERIFY(m_probe->post());
        QLocale::setDefault(QLocale::c());
        const QVariant inDb = m_db->queryValue(QStringLiteral("SELECT Sort FROM probe WHERE Code = ?"), {code});
        // Checking SQLite's typeof proves the value was stored as a real number and not as the
        // typed text.
        QCOMPARE(m_db->queryValue(QStringLiteral("SELECT typeof(Sort) FROM probe WHERE Code = ?"), {code}).toString(),
                 stored.isNull() ? QStringLiteral("null") : QStringLiteral("real"));
        if (!stored.isNull())
            QCOMPARE(inDb.toDouble(), stored.toDouble());
    }

    void editOnEmptyViewStartsNewRowWithMasterKey()
    {
        // Code 3 is Gamma, which has no points, so the detail's view is empty.
        m_probe->locate(QStringLiteral("Code"), 3);
        QVERIFY(m_punkt->isEmpty());
        // edit on an empty detail starts an insert, and the new row already carries the master's
        // Code.
        m_punkt->edit();
        QCOMPARE(m_punkt->state(), Table::State::Insert);
        QCOMPARE(m_punkt->asInt(QStringLiteral("Code")), 3);
        m_punkt->setValue(QStringLiteral("Y"), 3.5);
        m_probe->first(); // the master's move posts the detail's new row
        QCOMPARE(fixture::count(*m_db, QStringLiteral("punkt"), QStringLiteral("Code = 3 AND Y = 3.5")), 1);
    }

    void remove_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rowAfter");
        QTest::addColumn<QString>("nameAfter");
        QTest::newRow("first goes to the next") << 0 << 0 << "alpha";
        // Removing row 1 (alpha) puts the cursor on the row that followed, which is Gamma, now at
        // row 1.
        QTest::newRow("middle goes to the next") << 1 << 1 << "Gamma";
        QTest::newRow("last goes to the new last") << 3 << 2 << "Gamma";
    }
    void remove()
    {
        QFETCH(int, row);
        m_probe->moveToRow(row);
        QVERIFY(m_probe->remove());
        QCOMPARE(m_probe->rowCount(), 3);
        QTEST(m_probe->rowNumber(), "rowAfter");
        QTEST(m_probe->asText(QStringLiteral("Name")), "nameAfter");
        QCOMPARE(fixture::count(*m_db, QStringLiteral("probe")), 3);
    }

    void removeOnEmptyViewIsRefused()
    {
        // Nothing matches the filter, so the view is empty and remove is refused.
        m_probe->setFilter(Predicate().equal(QStringLiteral("Name"), QStringLiteral("none")));
        QVERIFY(!m_probe->remove());
        QCOMPARE(fixture::count(*m_db, QStringLiteral("probe")), 4);
    }

    void failingDeleteHookRollsBackEverything()
    {
        // The hook deletes Beta's points and then runs a statement that fails, so it returns
        // false. remove must roll back the hook's own delete as well, which is why all 3 points of
        // Code 1 remain.
        m_probe->beforeDelete([this](Table &t) {
            return m_db->execute(QStringLiteral("DELETE FROM punkt WHERE Code = ?"), {t.value(QStringLiteral("Code"))})
                && m_db->execute(QStringLiteral("SELECT * FROM no_such_table"));
        });
        m_probe->first();
        QVERIFY(!m_probe->remove());
        QCOMPARE(fixture::count(*m_db, QStringLiteral("punkt"), QStringLiteral("Code = 1")), 3);
        QCOMPARE(fixture::count(*m_db, QStringLiteral("probe")), 4);
        QCOMPARE(m_probe->asText(QStringLiteral("Name")), QStringLiteral("Beta"));
        // No transaction is left open after the rollback.
        QVERIFY(!m_db->inTransaction());
    }

    void filters_data()
    {
        QTest::addColumn<Predicate>("filter");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("equal") << Predicate().equal("Name", "Beta") << QStringList{"Beta"};
        // The strings "1" and "2" select rows whose Art holds 1 or 2.
        QTest::newRow("IN list") << Predicate().in("Art", {"1", "2"}) << QStringList{"Beta", "alpha"};
        QTest::newRow("blank is null, empty or blanks") << Predicate().isBlank("Mark")
                                                        << QStringList{"Beta", "alpha", "Gamma"};
        // The range bounds are combined, so this keeps the rows with 2 <= Sort <= 3.
        QTest::newRow("range") << Predicate().atLeast("Sort", 2).atMost("Sort", 3) << QStringList{"Beta", "alpha"};
        QTest::newRow("no match") << Predicate().equal("Name", "x' OR '1'='1") << QStringList{};
    }
    void filters()
    {
        QFETCH(Predicate, filter);
        QFETCH(QStringList, names);
        // The cursor starts on the last row, so row 0 after setFilter shows that the filter moved
        // it.
        m_probe->last();
        QVERIFY(m_probe->setFilter(filter));
        QCOMPARE(viewNames(), names);
        QCOMPARE(m_probe->rowCount(), names.size());
        QCOMPARE(m_probe->rowNumber(), names.isEmpty() ? -1 : 0); // a filter change goes to the first row
        QCOMPARE(m_probe->atEnd(), names.isEmpty());
        // For an empty view names.value(0) is empty, and the cursor's text is empty as well.
        QCOMPARE(m_probe->asText(QStringLiteral("Name")), names.value(0));
        QVERIFY(m_probe->clearFilter());
        QCOMPARE(m_probe->rowCount(), 4);
    }

    void orderSwitchKeepsTheRow()
    {
        QVERIFY(m_probe->locate(QStringLiteral("Name"), QStringLiteral("alpha")));
        QVERIFY(m_probe->setOrder(QStringLiteral("ISortDesc")));
        // The descending Sort order puts alpha at row 1, and the cursor follows it there.
        QCOMPARE(viewNames(), (QStringList{"Delta", "alpha", "Beta", "Gamma"}));
        QCOMPARE(m_probe->asText(QStringLiteral("Name")), QStringLiteral("alpha"));
        QCOMPARE(m_probe->rowNumber(), 1);
        QVERIFY(m_probe->setOrder(QStringLiteral("IName")));
        // In binary order the view is Beta, Delta, Gamma, alpha, so alpha sits at row 3.
        QCOMPARE(m_probe->rowNumber(), 3); // binary order: capitals first
        QVERIFY(!m_probe->setOrder(QStringLiteral("NoSuchIndex")));
        // An unknown index is refused and the previous order stays.
        QCOMPARE(m_probe->order(), QStringLiteral("IName"));
        m_probe->last();
        QCOMPARE(m_probe->asText(QStringLiteral("Name")), QStringLiteral("alpha")); // moves follow the order
    }

    void detailFollowsItsMaster()
    {
        // Column 3 of a punkt row is Y.
        auto ys = [this] {
            QList<double> values;
            for (const QVariantList &row : m_punkt->rows())
                values.append(row.value(3).toDouble());
            return values;
        };
        m_probe->first();
        QCOMPARE(ys(), (QList<double>{1.0, 1.25, 1.5})); // in the detail's order
        m_probe->next();
        QCOMPARE(ys(), QList<double>{2.0});
        m_probe->next();
        QVERIFY(m_punkt->isEmpty());
        // When the view is empty, the detail reports atEnd and reads NULL.
        QVERIFY(m_punkt->atEnd());
        QVERIFY(m_punkt->value(QStringLiteral("Y")).isNull());

        // A detail filter narrows within the master range and stays when the master moves.
        m_probe->first();
        m_punkt->setFilter(Predicate().atLeast(QStringLiteral("Y"), 1.25));
        QCOMPARE(ys(), (QList<double>{1.25, 1.5}));
        m_probe->next();
        QCOMPARE(ys(), QList<double>{2.0});

        // A pending detail edit is posted before the master moves.
        m_punkt->setValue(QStringLiteral("Y"), 20.0);
        m_probe->next();
        QCOMPARE(fixture::count(*m_db, QStringLiteral("punkt"), QStringLiteral("Y = 20")), 1);

        // An appended detail row takes the master key.
        m_punkt->clearFilter();
        // The master is now on Gamma (Code 3), which had no points, so the appended row takes Code
        // 3.
        QVERIFY(m_punkt->append());
        m_punkt->setValue(QStringLiteral("Pos"), 1);
        QVERIFY(m_punkt->post());
        QCOMPARE(fixture::count(*m_db, QStringLiteral("punkt"), QStringLiteral("Code = 3")), 1);

        // Bulk rows take the master key too, and the view is read again.
        QVERIFY(m_punkt->appendRows({QStringLiteral("Pos"), QStringLiteral("Y")}, {{2, 3.25}, {3, 3.5}}));
        // The 0.0 is the row appended with only Pos, whose NULL Y reads as 0.0. The cursor ends on
        // the last bulk row.
        QCOMPARE(ys(), (QList<double>{0.0, 3.25, 3.5}));
        QCOMPARE(m_punkt->asDouble(QStringLiteral("Y")), 3.5);
    }

    // Rows changed by SQL outside the table: refreshValues() reads the view at once and, while
    // it holds the same rows, tells only that their values changed and leaves the details as
    // they are; refreshCurrentRow() reads the current row alone and tells that this row alone
    // was read. A row gone makes either a refresh that the details follow.
    void changedOutsideTheTable_data()
    {
        // The query's ?1 is bound to the key 2 only when the text contains it.
        QTest::addColumn<QString>("sql");   // ?1: the current row's key
        QTest::addColumn<bool>("currentRowOnly");
        QTest::addColumn<int>("valuesSignals");
        QTest::addColumn<int>("viewSignals");
        QTest::addColumn<int>("detailViewSignals");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rowRereadSignals");
        // The same four rows are read again with new values, so there is one valuesChanged and no
        // view change in either table.
        QTest::newRow("values of every row") << "UPDATE probe SET Sort = Sort + 10" << false << 1 << 0 << 0 << 4 << 0;
        // Code 4 is not the current row, yet losing it changes the view, and the detail follows.
        QTest::newRow("a row deleted") << "DELETE FROM probe WHERE Code = 4" << false << 0 << 1 << 1 << 3 << 0;
        QTest::newRow("the current row's values") << "UPDATE probe SET Sort = Sort + 10 WHERE Code = ?1" << true << 0
                                                  << 0 << 0 << 4 << 1;
        // When the current row itself is gone, refreshCurrentRow falls back to a view refresh.
        QTest::newRow("the current row deleted") << "DELETE FROM probe WHERE Code = ?1" << true << 0 << 1 << 1 << 3
                                                 << 0;
    }
    void changedOutsideTheTable()
    {
        QFETCH(QString, sql);
        QFETCH(bool, currentRowOnly);
        QFETCH(int, rows);
        // Code 2 is Beta's neighbour alpha, which has one point. The later detail counts start
        // from that.
        QVERIFY(m_probe->locate(QStringLiteral("Code"), 2));
        const double sort = m_probe->asDouble(QStringLiteral("Sort"));
        QCOMPARE(m_punkt->rowCount(), 1);
        QSignalSpy values(m_probe.get(), &Table::valuesChanged);
        QSignalSpy views(m_probe.get(), &Table::viewChanged);
        QSignalSpy detailViews(m_punkt.get(), &Table::viewChanged);
        QSignalSpy rowRereads(m_probe.get(), &Table::currentRowReread);
        // A query with ?1 gets 2 bound to it, and the others get no arguments.
        QVERIFY(m_db->execute(sql, sql.contains(QStringLiteral("?1")) ? QVariantList{2} : QVariantList{}));
        QVERIFY(currentRowOnly ? m_probe->refreshCurrentRow() : m_probe->refreshValues());
        QTEST(int(values.count()), "valuesSignals");
        QTEST(int(views.count()), "viewSignals");
        QTEST(int(detailViews.count()), "detailViewSignals");
        QTEST(int(rowRereads.count()), "rowRereadSignals");
        QCOMPARE(m_probe->rowCount(), rows);
        // When all four rows remain, the cursor is still on Code 2 with Sort raised by 10.
        if (rows == 4) {
            QCOMPARE(m_probe->asInt(QStringLiteral("Code")), 2);
            QCOMPARE(m_probe->asDouble(QStringLiteral("Sort")), sort + 10);
        }
    }

    // Values that SQL outside the table wrote into every row, handed over by the writer: the
    // view takes them without a read and tells only that values changed. Refused, with
    // nothing taken, for another number of rows, a pending edit or a field that is no stored
    // value, as the key.
    void valuesTakenFromTheWriter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("pendingEdit");
        QTest::addColumn<bool>("taken");
        QTest::newRow("every row's values") << "Sort" << 4 << false << true;
        QTest::newRow("another number of rows") << "Sort" << 3 << false << false;
        QTest::newRow("a pending edit") << "Sort" << 4 << true << false;
        QTest::newRow("the key") << "Code" << 4 << false << false;
    }
    void valuesTakenFromTheWriter()
    {
        QFETCH(QString, field);
        QFETCH(int, rows);
        QFETCH(bool, pendingEdit);
        QFETCH(bool, taken);
        QVERIFY(m_probe->locate(QStringLiteral("Code"), 2));
        // cells() is flat and row by row. Row r's field f is at r * stride + f.
        const QList<QVariant> before = m_probe->cells();
        if (pendingEdit)
            QVERIFY(m_probe->setValue(QStringLiteral("Name"), QStringLiteral("Neu")));
        QVERIFY(m_db->execute(QStringLiteral("UPDATE probe SET Sort = Sort + 10")));
        QSignalSpy values(m_probe.get(), &Table::valuesChanged);
        QSignalSpy views(m_probe.get(), &Table::viewChanged);
        QSignalSpy detailViews(m_punkt.get(), &Table::viewChanged);
        const int sort = m_probe->fieldIndex(QStringLiteral("Sort"));
        const auto stride = qsizetype(m_probe->fields().size());
        const FullReads reads(*m_db, 1);
        // For each row the callback gives the Sort that the UPDATE wrote, old Sort + 10.
        // takeValues must report taken only in the accepted case.
        QCOMPARE(m_probe->takeValues({field}, rows,
                                     [&](int row, int) { return QVariant(before.at(row * stride + sort).toDouble() + 10); }),
                 taken);
        QCOMPARE(reads.count(), 0);
        QCOMPARE(int(values.count()), taken ? 1 : 0);
        QCOMPARE(int(views.count()), 0);
        QCOMPARE(int(detailViews.count()), 0);
        // cancel drops any pending edit, so the cells that follow show only what takeValues took.
        // When the values are refused, they still show the pre-UPDATE values, because nothing was
        // read.
        m_probe->cancel();
        const QList<QVariant> after = m_probe->cells();
        QCOMPARE(after.size(), before.size());
        for (int row = 0; row < m_probe->rowCount(); ++row)
            QCOMPARE(after.at(row * stride + sort).toDouble(), before.at(row * stride + sort).toDouble() + (taken ? 10 : 0));
        QCOMPARE(m_probe->asInt(QStringLiteral("Code")), 2);
    }

    // A view changed and not read since is read once by a refresh and its next use.
    void refreshOfAnUnreadViewReadsItOnce()
    {
        m_probe->first();
        QCOMPARE(m_punkt->rowCount(), 3);
        // The appended row goes in behind the detail's cached view, which then has to be read
        // again.
        QVERIFY(m_punkt->appendRows({QStringLiteral("Pos"), QStringLiteral("Y")}, {{4, 1.75}}));
        const FullReads reads(*m_db, 4);
        QVERIFY(m_punkt->refresh());
        QCOMPARE(m_punkt->rowCount(), 4);
        // After refresh the cursor is on the new row, Y 1.75.
        QCOMPARE(m_punkt->asDouble(QStringLiteral("Y")), 1.75);
        QCOMPARE(reads.count(), 1);
    }

    void detailOfAnUnpostedMasterRowIsEmpty()
    {
        m_probe->first();
        QVERIFY(!m_punkt->isEmpty());
        m_probe->append();
        // A master row that is not yet posted has no key, so its detail is empty.
        QVERIFY(m_punkt->isEmpty());
        m_punkt->append(); // posts the master first, so the detail takes its new key
        QCOMPARE(m_probe->state(), Table::State::Browse);
        // The master's new row is posted with key 5 before the detail row takes it.
        QCOMPARE(m_punkt->asInt(QStringLiteral("Code")), 5);
        QVERIFY(m_punkt->post());
        QCOMPARE(fixture::count(*m_db, QStringLiteral("punkt"), QStringLiteral("Code = 5")), 1);
    }

    // Posting on the user's behalf: a refused write is shown with the database's reason and
    // the edit stays pending; once the write goes through, nothing more is shown.
    void postOrTellShowsARefusedWrite()
    {
        // With this trigger every update of probe fails with the given message.
        QVERIFY(m_db->execute(QStringLiteral("CREATE TRIGGER refused BEFORE UPDATE ON probe "
                                             "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")));
        ScriptedDialogs dialogs;
        QVERIFY(m_probe->first());
        QVERIFY(m_probe->setValue(QStringLiteral("Name"), QStringLiteral("Neu")));

        QVERIFY(!postOrTell(*m_probe));
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, UserDialogs::Kind::Error);
        QVERIFY2(dialogs.shown.first().text.contains(QStringLiteral("disk trouble")), qPrintable(dialogs.shown.first().text));
        // The refused edit stays pending, so it can be posted again.
        QCOMPARE(m_probe->state(), Table::State::Edit);

        QVERIFY(m_db->execute(QStringLiteral("DROP TRIGGER refused")));
        QVERIFY(postOrTell(*m_probe));
        // A successful post adds no dialog; the count stays at the earlier one.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(nameInDb(m_probe->asInt(QStringLiteral("Code"))), QStringLiteral("Neu"));
    }

    // A damaged file was told once when found: the writes it refuses since are not told again.
    void postOrTellKeepsQuietOnADamagedFile()
    {
        QVERIFY(m_probe->first());
        QVERIFY(m_probe->setValue(QStringLiteral("Name"), QStringLiteral("Neu")));
        // The file is marked damaged after the edit starts, so the post is refused without a
        // database error of its own.
        m_db->markDamaged(QStringLiteral("a damaged page"));
        ScriptedDialogs dialogs;

        QVERIFY(!postOrTell(*m_probe));

        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(m_probe->state(), Table::State::Edit);
    }

    // A value for an empty detail starts a new row, which first writes the master's pending
    // new row: when the database refuses that, the value is refused and nothing is edited.
    void valueRefusedWhenNoRowCanStart()
    {
        // With this trigger every insert into probe fails, including the master's pending new row.
        QVERIFY(m_db->execute(QStringLiteral("CREATE TRIGGER refused BEFORE INSERT ON probe "
                                             "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")));
        QVERIFY(m_probe->append());
        QVERIFY(m_punkt->isEmpty());

        // The value would start a detail row, which first has to post the master. Because that
        // post fails, the value is refused.
        QVERIFY(!m_punkt->setValue(QStringLiteral("Y"), 7.25));

        QCOMPARE(m_punkt->state(), Table::State::Browse);
        QCOMPARE(m_probe->state(), Table::State::Insert);
        // Nothing is pending in the detail, so post succeeds and writes no point.
        QVERIFY(m_punkt->post());
        QCOMPARE(fixture::count(*m_db, QStringLiteral("punkt"), QStringLiteral("Y = 7.25")), 0);
    }

    // columns() reads what the view shows (master range, filter, order) and nothing else:
    // the cursor, the cached rows and a pending edit stay as they were.
    void columnsReadTheView()
    {
        auto ys = [this] {
            QList<double> values;
            for (const QVariantList &row : m_punkt->columns({QStringLiteral("Y")}).rows)
                values.append(row.value(0).toDouble());
            return values;
        };
        m_probe->first();
        // The cursor is on row 2 before columns is called, and the check after it shows it did not
        // move.
        m_punkt->last();
        QCOMPARE(ys(), (QList<double>{1.0, 1.25, 1.5})); // the detail's order within its master
        QCOMPARE(m_punkt->rowNumber(), 2);
        m_punkt->setFilter(Predicate().atLeast(QStringLiteral("Y"), 1.25));
        QCOMPARE(ys(), (QList<double>{1.25, 1.5}));
        // The pending Y of 9.0 does not show in columns, which reads stored rows only.
        m_punkt->setValue(QStringLiteral("Y"), 9.0);
        QCOMPARE(ys(), (QList<double>{1.25, 1.5}));
        QCOMPARE(m_punkt->state(), Table::State::Edit);
        m_punkt->cancel();

        m_probe->setOrder(QStringLiteral("ISortDesc"));
        // Under the descending Sort order the view is Delta, alpha, Beta, Gamma, so row 3 is Gamma
        // with Code 3.
        const QueryResult names = m_probe->columns({QStringLiteral("Name"), QStringLiteral("Code")});
        QVERIFY(names.ok);
        QCOMPARE(names.columns, (QStringList{"Name", "Code"}));
        QCOMPARE(names.value(0, QStringLiteral("Name")).toString(), QStringLiteral("Delta"));
        QCOMPARE(names.value(3, QStringLiteral("Code")).toInt(), 3);

        m_probe->append(); // a master row without a key yet has no details
        QVERIFY(m_punkt->columns({QStringLiteral("Y")}).rows.empty());
        m_probe->cancel();
        QVERIFY(!m_probe->columns({QStringLiteral("LookArt")}).ok); // lookups are not stored
        m_probe->close();
        // A closed table gives no rows.
        QVERIFY(m_probe->columns({QStringLiteral("Name")}).rows.empty());
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Beta's Art holds text, yet it finds the art row with number key 2.
        QTest::newRow("text key finds number key") << "Beta" << "Druck";
        QTest::newRow("second key") << "alpha" << "Zug";
        // Gamma's Art has no art row and Delta's is NULL, and both show empty text.
        QTest::newRow("missing key shows empty") << "Gamma" << "";
        QTest::newRow("null key shows empty") << "Delta" << "";
    }
    void lookups()
    {
        QFETCH(QString, name);
        // A filter on the list limits choices only; lookups see the whole list.
        TableDef artDef;
        artDef.name = QStringLiteral("art");
        artDef.fields = {{.name = "Code", .type = FieldType::Integer}, {.name = "Text"}};
        Table art(*m_db, artDef);
        art.open();
        // This filter narrows only the second art table. The probe lookups read the list on their
        // own and still find their rows.
        art.setFilter(Predicate().equal(QStringLiteral("Code"), 99));
        QVERIFY(m_probe->locate(QStringLiteral("Name"), name));
        QTEST(m_probe->asText(QStringLiteral("LookArt")), "text");
    }

    void refreshKeepsTheRowByKey()
    {
        m_probe->setOrder(QStringLiteral("IName"));
        m_probe->locate(QStringLiteral("Name"), QStringLiteral("Gamma"));
        // In binary order the view is Beta, Delta, Gamma, alpha, so Gamma is at row 2.
        QCOMPARE(m_probe->rowNumber(), 2);
        QVERIFY(m_db->execute(QStringLiteral("INSERT INTO probe (Name) VALUES ('Aaron')")));
        QCOMPARE(m_probe->rowCount(), 4); // not seen before the refresh
        QVERIFY(m_probe->refresh());
        QCOMPARE(m_probe->rowCount(), 5);
        // "Aaron" sorts first in binary order, so Gamma moves to row 3 and the cursor follows it
        // by key.
        QCOMPARE(m_probe->rowNumber(), 3);
        QCOMPARE(m_probe->asText(QStringLiteral("Name")), QStringLiteral("Gamma"));
    }

    // A posted edit re-reads its own row only, unless it changed a field the view is
    // ordered by or the row left the view. A row written behind the table's back ("Zeta",
    // and a point of the edited sample) shows whether the view or the details were read anew.
    void postRereadsOnlyWhatItMust_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<Predicate>("filter");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("reread");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("current");
        const Predicate none;
        const Predicate blank = Predicate().isBlank("Mark");
        QTest::newRow("plain field: the other rows and the cursor stay")
            << "" << none << "alpha" << "Mark" << "m" << false << QStringList{"Beta", "alpha", "Gamma", "Delta"} << "alpha";
        // Art 1 on Gamma must show the art text for key 1 without a view read.
        QTest::newRow("lookup key: the row's lookup is read anew")
            << "" << none << "Gamma" << "Art" << "1" << false << QStringList{"Beta", "alpha", "Gamma", "Delta"} << "Gamma";
        QTest::newRow("filter field, row stays in view")
            << "" << blank << "Beta" << "Mark" << "" << false << QStringList{"Beta", "alpha", "Gamma"} << "Beta";
        // With Sort 5 Gamma leads the descending order, and Zeta (Sort 0) shows up last only
        // because the view was read again.
        QTest::newRow("ordering field: the view is read anew")
            << "ISortDesc" << none << "Gamma" << "Sort" << "5" << true
            << QStringList{"Gamma", "Delta", "alpha", "Beta", "Zeta"} << "Gamma";
        // "Aa" sorts first in binary order, so the view is read again and the cursor follows the
        // edited row.
        QTest::newRow("ordering field by name")
            << "IName" << none << "alpha" << "Name" << "Aa" << true
            << QStringList{"Aa", "Beta", "Delta", "Gamma", "Zeta"} << "Aa";
        // Once alpha leaves the filter, the view is read again and the cursor lands on Gamma,
        // which followed alpha.
        QTest::newRow("row leaves the filter: the view is read anew")
            << "" << blank << "alpha" << "Mark" << "x" << true << QStringList{"Beta", "Gamma", "Zeta"} << "Gamma";
    }
    void postRereadsOnlyWhatItMust()
    {
        QFETCH(QString, order);
        QFETCH(Predicate, filter);
        QFETCH(QString, edited);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, reread);
        QFETCH(QStringList, names);
        if (!order.isEmpty())
            QVERIFY(m_probe->setOrder(order));
        QVERIFY(m_probe->setFilter(filter));
        QVERIFY(m_probe->locate(QStringLiteral("Name"), edited));
        const int row = m_probe->rowNumber();
        const qint64 code = m_probe->currentKey();
        const int points = m_punkt->rowCount();
        // Zeta and the extra point are written behind the table's back. Seeing them proves that
        // the view or the details were read again.
        QVERIFY(m_db->execute(QStringLiteral("INSERT INTO probe (Name, Sort) VALUES ('Zeta', 0)")));
        QVERIFY(m_db->execute(QStringLiteral("INSERT INTO punkt (Code, Pos, Y) VALUES (?, 9, 9)"), {code}));

        QVERIFY(m_probe->setValue(field, value));
        QVERIFY2(m_probe->post(), qPrintable(m_db->lastError()));
        QCOMPARE(viewNames(), names);
        QTEST(m_probe->asText(QStringLiteral("Name")), "current");
        // When nothing is read again, the row keeps its index, the edited field shows the new
        // text, the lookup matches the database and the point count is unchanged.
        if (!reread) {
            QCOMPARE(m_probe->rowNumber(), row);
            QCOMPARE(m_probe->asText(field), value);
            const QString lookup =
                m_db->queryValue(QStringLiteral("SELECT Text FROM art WHERE Code = ?"), {m_probe->value("Art")}).toString();
            QCOMPARE(m_probe->asText(QStringLiteral("LookArt")), lookup);
            QCOMPARE(m_punkt->rowCount(), points); // the details were not read again
        } else if (m_probe->currentKey() == code) {
            QCOMPARE(m_punkt->rowCount(), points + 1);
        }
        QVERIFY(!m_probe->atEnd());
    }

    void suspendedUpdatesSendOneCatchUp()
    {
        QSignalSpy rows(m_probe.get(), &Table::rowChanged);
        QSignalSpy details(m_punkt.get(), &Table::rowChanged);
        {
            SuspendUpdates outer(*m_probe);
            {
                // The suspensions nest, so only the end of the outer one sends the single catch-up
                // rowChanged.
                SuspendUpdates inner(*m_probe);
                m_probe->next();
                m_probe->next();
            }
            m_probe->last();
            QCOMPARE(rows.count(), 0);
            // The detail still follows its master while the master's watchers are quiet.
            QCOMPARE(m_punkt->asInt(QStringLiteral("Code")), 4);
        }
        QCOMPARE(rows.count(), 1);
        // The detail kept following its master during the suspension, so it may have sent its own
        // signals.
        QVERIFY(details.count() >= 1);
        m_probe->first();
        // Once the suspension is over, each move sends its signal again.
        QCOMPARE(rows.count(), 2);
    }

    void hooksOfANewRow()
    {
        QStringList calls;
        // onNewRow runs during append and may set values. afterInsert runs after it and already
        // sees Mark set to "neu".
        m_probe->onNewRow([&calls](Table &t) {
            calls << QStringLiteral("new");
            t.setValue(QStringLiteral("Mark"), QStringLiteral("neu"));
        });
        m_probe->afterInsert([&calls](Table &t) { calls << QStringLiteral("after:") + t.asText(QStringLiteral("Mark")); });
        QVERIFY(m_probe->append());
        QCOMPARE(calls, (QStringList{"new", "after:neu"}));
        QVERIFY(m_probe->post());
        QCOMPARE(fixture::count(*m_db, QStringLiteral("probe"), QStringLiteral("Mark = 'neu'")), 1);
    }

    // A misspelt field name must not read as null or write nothing without a word.
    void unknownFieldNamesWarn_data()
    {
        QTest::addColumn<std::function<void(Table &)>>("use");
        QTest::addColumn<QString>("field");
        using Use = std::function<void(Table &)>;
        QTest::newRow("read") << Use([](Table &t) { QVERIFY(t.value("Nmae").isNull()); }) << "Nmae";
        QTest::newRow("write") << Use([](Table &t) { QVERIFY(!t.setValue("Nmae", "x")); }) << "Nmae";
        QTest::newRow("locate") << Use([](Table &t) { QVERIFY(!t.locate("Nmae", "Beta")); }) << "Nmae";
        QTest::newRow("columns") << Use([](Table &t) { QVERIFY(!t.columns({"Nmae"}).ok); }) << "Nmae";
        // A name that contains a quote is refused as an unknown column and is never run as SQL.
        QTest::newRow("a name that would be SQL is no column")
            << Use([](Table &t) { QVERIFY(!t.columns({"x\" FROM art --"}).ok); }) << "x\" FROM art --";
    }
    void unknownFieldNamesWarn()
    {
        QFETCH(std::function<void(Table &)>, use);
        QFETCH(QString, field);
        // The list is static because the handler must be a capture-free lambda in order to convert
        // to QtMessageHandler.
        static QStringList warnings;
        warnings.clear();
        // The tests' own handler would fail this test on the warning it expects.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &text) {
                if (type == QtWarningMsg)
                    warnings << text;
            });
        use(*m_probe);
        // The previous handler is put back before the comparison, so a failing check reports
        // through the tests' own handler.
        qInstallMessageHandler(previous);
        // Exactly one warning is expected: UnknownFieldWarning, then " probe." and the field name.
        QCOMPARE(warnings, QStringList{QString::fromLatin1(UnknownFieldWarning) + QStringLiteral(" probe.") + field});
    }

    void knownNamesAndProbesStaySilent()
    {
        // The counter is static for the same reason as the warnings list above: the handler cannot
        // capture.
        static int warnings = 0;
        warnings = 0;
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &) { warnings += type == QtWarningMsg; });
        m_probe->value("Name");
        m_probe->value("LookArt");
        // fieldIndex and field only check whether a name exists, so an unknown name gives no
        // warning there.
        m_probe->fieldIndex("Nmae");
        m_probe->field("Nmae");
        // LookArt is a known field, so this write is refused without a warning.
        m_probe->setValue("LookArt", "x");
        m_probe->cancel();
        qInstallMessageHandler(previous);
        QCOMPARE(warnings, 0);
    }
};

QTEST_MAIN(TestTable)
#include "tst_table.moc"
