// The grid model and the edit-control binding over a table: columns and titles from the
// fields, display formats in the locale, the model following the view, edits through
// the pending row, and controls following moves and writing what the user enters.
#include "datasetfixture.h"
#include "fieldbinding.h"
#include "table.h"
#include "tablemodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class TestTableModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<fixture::Files> m_files;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Table> m_probe;

private slots:
    void init()
    {
        m_files = std::make_unique<fixture::Files>();
        QVERIFY(m_files->ok);
        m_db = std::make_unique<Database>();
        QVERIFY(m_db->open(m_files->path));
        TableDef def = fixture::probeDef();
        def.fields[3].visible = false; // Mark
        m_probe = std::make_unique<Table>(*m_db, def);
        m_probe->open();
    }
    void cleanup()
    {
        m_probe.reset();
        m_db.reset();
        m_files.reset();
        QLocale::setDefault(QLocale::c());
    }

    void displayFormats_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("sort");
        QTest::newRow("C locale") << "C" << "2.00";
        QTest::newRow("German locale uses a comma") << "de_DE" << "2,00";
    }
    void displayFormats()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        TableModel model(*m_probe);
        QTEST(model.data(model.index(0, 2)).toString(), "sort");
        QCOMPARE(model.data(model.index(0, 2), Qt::EditRole).toDouble(), 2.0);
    }

    void columnsRowsAndTitles()
    {
        TableModel model(*m_probe);
        QCOMPARE(model.columnCount(), 5); // Code, Name, Sort, Art, LookArt: Mark is hidden
        QCOMPARE(model.fieldName(3), QStringLiteral("Art"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name der Probe"));
        QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("LookArt"));
        m_probe->setLabel(QStringLiteral("LookArt"), QStringLiteral("Art der Probe"));
        QCOMPARE(model.headerData(4, Qt::Horizontal).toString(), QStringLiteral("Art der Probe"));
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.data(model.index(0, 4)).toString(), QStringLiteral("Druck"));
        QCOMPARE(model.data(model.index(2, 4)).toString(), QString()); // missing key
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable)); // the key
        QVERIFY(!(model.flags(model.index(0, 4)) & Qt::ItemIsEditable)); // a lookup
        QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        m_probe->setFilter(Predicate().atLeast(QStringLiteral("Sort"), 3));
        QVERIFY(resets.count() >= 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("Delta"));
    }

    // A deferred model stays empty while its table's view changes, and load() shows the view
    // as it is then, with a reset the grid follows.
    void deferredUntilLoaded()
    {
        TableModel model(*m_probe);
        QCOMPARE(model.rowCount(), 4);
        model.deferLoading();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.data(model.index(0, 1)), QVariant());
        m_probe->setFilter(Predicate().atLeast(QStringLiteral("Sort"), 3));
        QCOMPARE(model.rowCount(), 0);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.load();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("Delta"));
        model.load();
        QCOMPARE(resets.count(), 1);
    }

    // Values changed outside the table come to a grid as a dataChanged of the cells that hold
    // them (every row's, the current row read anew, or the columns a writer handed over),
    // which keeps its columns and position; the same label set again changes nothing it shows.
    // Where the table writes its cells in place, the grid's snapshot does not make it copy
    // them all first.
    void changedValuesKeepTheRows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("lastRow");
        QTest::addColumn<int>("firstColumn");
        QTest::addColumn<int>("lastColumn");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("every row's values") << "refreshValues" << 0 << 3 << 0 << 4 << false;
        QTest::newRow("the current row's values") << "refreshCurrentRow" << 2 << 2 << 0 << 4 << true;
        QTest::newRow("one field's values from the writer") << "takeValues" << 0 << 3 << 2 << 2 << true;
    }
    void changedValuesKeepTheRows()
    {
        QFETCH(QString, change);
        QFETCH(int, firstRow);
        QFETCH(int, lastRow);
        QFETCH(int, firstColumn);
        QFETCH(int, lastColumn);
        QFETCH(bool, inPlace);
        TableModel model(*m_probe);
        QCOMPARE(model.rowCount(), 4);
        QVERIFY(m_probe->moveToRow(2));
        QList<double> sorts;
        for (int row = 0; row < 4; ++row)
            sorts.append(model.data(model.index(row, 2), Qt::EditRole).toDouble());
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        m_probe->setLabel(QStringLiteral("Name"), m_probe->label(QStringLiteral("Name")));
        const bool currentRowOnly = change == QLatin1String("refreshCurrentRow");
        const QVariant *storage = m_probe->cells().constData();
        QVERIFY(m_db->execute(QStringLiteral("UPDATE probe SET Sort = Sort * 10 WHERE ?1 OR Code = ?2"),
                              {!currentRowOnly, m_probe->currentKey()}));
        if (change == QLatin1String("takeValues"))
            QVERIFY(m_probe->takeValues({QStringLiteral("Sort")}, 4,
                                        [&](int row, int) { return QVariant(sorts.at(row) * 10); }));
        else
            QVERIFY(currentRowOnly ? m_probe->refreshCurrentRow() : m_probe->refreshValues());
        if (inPlace)
            QCOMPARE(m_probe->cells().constData(), storage);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), model.index(firstRow, firstColumn));
        QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), model.index(lastRow, lastColumn));
        for (int row = 0; row < 4; ++row)
            QCOMPARE(model.data(model.index(row, 2), Qt::EditRole).toDouble(),
                     sorts.at(row) * (row == 2 || !currentRowOnly ? 10 : 1));
    }

    void editsGoThroughThePendingRow()
    {
        TableModel model(*m_probe);
        QVERIFY(model.setData(model.index(1, 1), QStringLiteral("Alpha")));
        QCOMPARE(m_probe->rowNumber(), 1);
        QCOMPARE(m_probe->state(), Table::State::Edit);
        QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("Alpha")); // the pending value shows
        QVERIFY(model.setData(model.index(2, 1), QStringLiteral("Gamma2"))); // moving posts the first edit
        QCOMPARE(m_db->queryValue(QStringLiteral("SELECT Name FROM probe WHERE Code = 2")).toString(),
                 QStringLiteral("Alpha"));
        QVERIFY(!model.setData(model.index(0, 4), QStringLiteral("x")));
    }

    void controlsFollowAndWrite()
    {
        QWidget window;
        auto *name = new QLineEdit(&window);
        auto *art = new QComboBox(&window);
        art->addItem(QStringLiteral("Zug"), 1);
        art->addItem(QStringLiteral("Druck"), 2);
        auto *sort = new QLineEdit(&window);
        new FieldBinding(*m_probe, QStringLiteral("Name"), name);
        new FieldBinding(*m_probe, QStringLiteral("Art"), art);
        new FieldBinding(*m_probe, QStringLiteral("Sort"), sort);
        QCOMPARE(name->text(), QStringLiteral("Beta"));
        QCOMPARE(art->currentIndex(), 1); // the text key "2" shows item 2
        QCOMPARE(sort->text(), QStringLiteral("2.00"));
        m_probe->next();
        QCOMPARE(name->text(), QStringLiteral("alpha"));
        QCOMPARE(art->currentIndex(), 0);

        QTest::keyClicks(name, QStringLiteral("X"));
        QCOMPARE(m_probe->state(), Table::State::Edit);
        QCOMPARE(m_probe->asText(QStringLiteral("Name")), QStringLiteral("alphaX"));
        art->setCurrentIndex(1);
        QCOMPARE(m_probe->asInt(QStringLiteral("Art")), 2);
        m_probe->next(); // posted, never dropped
        QCOMPARE(m_db->queryValue(QStringLiteral("SELECT Name || '/' || Art FROM probe WHERE Code = 2")).toString(),
                 QStringLiteral("alphaX/2"));
        QCOMPARE(name->text(), QStringLiteral("Gamma"));
        QCOMPARE(art->currentIndex(), -1); // key 7 is not in the list
    }

    // A formatted number field keeps what the user types while the edit has the keyboard
    // (showing the formatted value after the first digit made "1000" come out as "1.00")
    // and shows the value formatted once the edit is left.
    void typedNumberKeptUntilTheEditIsLeft()
    {
        QWidget window;
        auto *sort = new QLineEdit(&window);
        auto *next = new QLineEdit(&window);
        sort->move(0, 0);
        next->move(0, 40);
        new FieldBinding(*m_probe, QStringLiteral("Sort"), sort);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        sort->setFocus();
        sort->selectAll();
        QTest::keyClicks(sort, QStringLiteral("1000"));
        QCOMPARE(sort->text(), QStringLiteral("1000"));
        QCOMPARE(m_probe->value(QStringLiteral("Sort")).toDouble(), 1000.0);
        QTest::keyClick(sort, Qt::Key_Tab);
        QVERIFY(!sort->hasFocus());
        QCOMPARE(sort->text(), QStringLiteral("1000.00"));
    }
};

QTEST_MAIN(TestTableModel)
#include "tst_tablemodel.moc"
