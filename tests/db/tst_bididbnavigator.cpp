// The data navigator: right-to-left mirroring and the buttons acting on a table.
#include "bididbnavigator.h"
#include "frametestdatabase.h"
#include "schema.h"
#include "scripteddialogs.h"
#include "table.h"

#include <QToolButton>

using Button = TBiDiDBNavigator::Button;

// Each slot builds its own navigator; the slots with a _data partner run once per row of their
// table, and the table tests work on a fresh FrameTestDatabase each time.
class TestBiDiDBNavigator : public QObject
{
    Q_OBJECT

private slots:
    void mirroredLefts_data()
    {
        // Left edges of the buttons in their order; mirrored is the same list reversed, so {0, 10,
        // 20} gives {20, 10, 0} with the middle value kept, and a single edge stays as it is.
        QTest::addColumn<QVector<int>>("lefts");
        QTest::addColumn<QVector<int>>("mirrored");
        QTest::newRow("two buttons") << QVector<int>{0, 25} << QVector<int>{25, 0};
        QTest::newRow("odd count keeps the middle") << QVector<int>{0, 10, 20} << QVector<int>{20, 10, 0};
        QTest::newRow("one button") << QVector<int>{7} << QVector<int>{7};
        QTest::newRow("ten buttons") << QVector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << QVector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    }
    void mirroredLefts()
    {
        QFETCH(QVector<int>, lefts);
        QFETCH(QVector<int>, mirrored);
        // The static helper is checked alone, with no widget or layout involved.
        QCOMPARE(TBiDiDBNavigator::mirroredLefts(lefts), mirrored);
    }

    void rightToLeftWithFirstAndLastOnly()
    {
        TBiDiDBNavigator navigator;
        navigator.resize(100, 25);
        // Only First and Last stay visible, so the two of them share the 100 pixels.
        for (int b = 0; b < TBiDiDBNavigator::ButtonCount; ++b)
            navigator.setButtonVisible(Button(b), b == int(Button::First) || b == int(Button::Last));
        // Checked before the flip, so the swap seen later comes from the direction change and not
        // from the start layout.
        QVERIFY(navigator.button(Button::First)->x() < navigator.button(Button::Last)->x());

        navigator.setLayoutDirection(Qt::RightToLeft);

        QVERIFY(navigator.isMirrored());
        QVERIFY(navigator.button(Button::Last)->x() < navigator.button(Button::First)->x());
    }

    void directionChangeSwapsPicturesAndBack()
    {
        TBiDiDBNavigator navigator;
        navigator.resize(250, 25);
        navigator.show();
        // Equal cache keys mean the same pixmap, so the keys taken now show later whether a button
        // took over another button's picture.
        const qint64 first = navigator.glyph(Button::First).cacheKey();
        const qint64 prior = navigator.glyph(Button::Prior).cacheKey();

        navigator.setLayoutDirection(Qt::RightToLeft);
        // Right to left, Last shows First's former picture and Next shows Prior's.
        QCOMPARE(navigator.glyph(Button::Last).cacheKey(), first);
        QCOMPARE(navigator.glyph(Button::Next).cacheKey(), prior);
        QVERIFY(navigator.button(Button::First)->x() > navigator.button(Button::Refresh)->x());

        // Flipping back gives First its own picture again and clears the mirrored state.
        navigator.setLayoutDirection(Qt::LeftToRight);
        QCOMPARE(navigator.glyph(Button::First).cacheKey(), first);
        QVERIFY(!navigator.isMirrored());
    }

    void resizeKeepsTheMirroring()
    {
        TBiDiDBNavigator navigator;
        // The direction is set before the resize and the show, so the layout that these cause must
        // keep the mirroring.
        navigator.setLayoutDirection(Qt::RightToLeft);
        navigator.resize(400, 30);
        navigator.show();
        QVERIFY(navigator.isMirrored());
        // With 400 pixels, First starts at x 360, so its left edge lies 40 pixels from the right
        // end.
        QCOMPARE(navigator.button(Button::First)->x(), 360);
    }

    void buttonsMoveAndEditTheTable()
    {
        FrameTestDatabase fixture;
        QVERIFY(fixture.createAndOpen());
        // Rows A, B and C are written in that order; the table is then put on A.
        for (const char *name : {"A", "B", "C"})
            QVERIFY(fixture.db().execute(QStringLiteral("INSERT INTO \"Kunde\" (\"Firma\") VALUES (?)"), {QString::fromLatin1(name)}));
        Table table(fixture.db(), *schema::table(QStringLiteral("Kunde")));
        table.open();
        QVERIFY(table.first());
        TBiDiDBNavigator navigator;
        navigator.setDataSource(&table);
        // On the first row First is off and Next is on; Post is off because nothing is being
        // edited.
        QVERIFY(!navigator.button(Button::First)->isEnabled());
        QVERIFY(navigator.button(Button::Next)->isEnabled());
        QVERIFY(!navigator.button(Button::Post)->isEnabled());

        navigator.button(Button::Last)->click();
        QCOMPARE(table.asText(QStringLiteral("Firma")), QStringLiteral("C"));
        // At C there is no next row, so Next turns off.
        QVERIFY(!navigator.button(Button::Next)->isEnabled());
        navigator.button(Button::Prior)->click();
        QCOMPARE(table.asText(QStringLiteral("Firma")), QStringLiteral("B"));

        navigator.button(Button::Edit)->click();
        QVERIFY(navigator.button(Button::Post)->isEnabled());
        // While editing, Post turns on and moving with Next is off.
        QVERIFY(!navigator.button(Button::Next)->isEnabled());
        QVERIFY(table.setValue(QStringLiteral("Firma"), QStringLiteral("B2")));
        navigator.button(Button::Post)->click();
        // Counted in the file itself, so the click on Post must have written B2.
        QCOMPARE(fixture.db().queryValue(QStringLiteral("SELECT COUNT(*) FROM \"Kunde\" WHERE \"Firma\" = 'B2'")).toInt(), 1);

        navigator.button(Button::Insert)->click();
        QCOMPARE(table.state(), Table::State::Insert);
        navigator.button(Button::Cancel)->click();
        // Cancelling the insert leaves the three rows as they were.
        QCOMPARE(fixture.rowCount(QStringLiteral("Kunde")), 3);

        navigator.button(Button::First)->click();
        navigator.button(Button::Delete)->click();
        // Delete on the first row leaves two rows.
        QCOMPARE(fixture.rowCount(QStringLiteral("Kunde")), 2);
    }

    // A write the database refuses is told and the edit stays pending; cancelling it writes
    // nothing and tells nothing.
    void refusedWriteIsTold_data()
    {
        QTest::addColumn<Button>("button");
        QTest::addColumn<bool>("told");
        QTest::newRow("post") << Button::Post << true;
        QTest::newRow("cancel") << Button::Cancel << false;
    }
    void refusedWriteIsTold()
    {
        QFETCH(Button, button);
        QFETCH(bool, told);
        FrameTestDatabase fixture;
        QVERIFY(fixture.createAndOpen());
        for (const char *name : {"A", "B"})
            QVERIFY(fixture.db().execute(QStringLiteral("INSERT INTO \"Kunde\" (\"Firma\") VALUES (?)"), {QString::fromLatin1(name)}));
        // The trigger makes every update of Kunde fail with the text 'disk trouble', so posting
        // the edit cannot succeed.
        QVERIFY(fixture.db().execute(QStringLiteral("CREATE TRIGGER refused BEFORE UPDATE ON \"Kunde\" "
                                                    "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END")));
        Table table(fixture.db(), *schema::table(QStringLiteral("Kunde")));
        table.open();
        QVERIFY(table.first());
        TBiDiDBNavigator navigator;
        navigator.setDataSource(&table);
        // The value change leaves A2 pending in the table, not in the file.
        QVERIFY(table.setValue(QStringLiteral("Firma"), QStringLiteral("A2")));
        // Collects in dialogs.shown the messages the click would show.
        ScriptedDialogs dialogs;

        navigator.button(button)->click();

        // A refused Post shows one message carrying the database's text; Cancel shows none.
        QCOMPARE(dialogs.shown.size(), told ? 1 : 0);
        if (told) {
            QVERIFY2(dialogs.shown.first().text.contains(QStringLiteral("disk trouble")), qPrintable(dialogs.shown.first().text));
            // After the refused Post the table stays in Edit with A2 still pending.
            QCOMPARE(table.state(), Table::State::Edit);
            QCOMPARE(table.asText(QStringLiteral("Firma")), QStringLiteral("A2"));
        }
        // In both rows A2 never reaches the file.
        QCOMPARE(fixture.db().queryValue(QStringLiteral("SELECT COUNT(*) FROM \"Kunde\" WHERE \"Firma\" = 'A2'")).toInt(), 0);
    }
};

QTEST_MAIN(TestBiDiDBNavigator)
#include "tst_bididbnavigator.moc"
