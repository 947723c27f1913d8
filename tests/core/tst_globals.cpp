// The program-wide state: flags, the colour scheme set with the maker texts, the
// language-dependent "no database" text and the cursor helpers.
#include "cursorhelpers.h"
#include "globals.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

Q_DECLARE_METATYPE(QColor *)

class TestGlobals : public QObject
{
    Q_OBJECT
private slots:
    void flags()
    {
        QCOMPARE(globals::toFlag(true), -1);
        QCOMPARE(globals::toFlag(false), 0);
        QVERIFY(globals::isSet(-1));
        QVERIFY(globals::isSet(1));
        QVERIFY(!globals::isSet(0));
    }

    void colorFromBgr()
    {
        QCOMPARE(globals::colorFromBgr(0x00FCCAC5), QColor(197, 202, 252));
        QCOMPARE(globals::colorFromBgr(0x000080FF), QColor(255, 128, 0));
    }

    void colourScheme_data()
    {
        QTest::addColumn<QColor *>("colour");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("FormColor") << &globals::FormColor << QColor(197, 202, 252);
        QTest::newRow("MainFormColor") << &globals::MainFormColor << QColor(197, 202, 252);
        QTest::newRow("FieldColor") << &globals::FieldColor << QColor(243, 247, 254);
        QTest::newRow("ColumnColor") << &globals::ColumnColor << QColor(197, 202, 252);
        QTest::newRow("FrameColor") << &globals::FrameColor << QColor(0, 234, 0);
        QTest::newRow("StartFontColor navy") << &globals::StartFontColor << QColor(0, 0, 128);
        QTest::newRow("LabelFontColor black") << &globals::LabelFontColor << QColor(0, 0, 0);
        QTest::newRow("LinkFontColor") << &globals::LinkFontColor << QColor(255, 128, 0);
        QTest::newRow("TitleFontColor black") << &globals::TitleFontColor << QColor(0, 0, 0);
    }
    void colourScheme()
    {
        QFETCH(QColor *, colour);
        QFETCH(QColor, expected);
        *colour = QColor(1, 2, 3);
        globals::SetMakerTexts();
        QCOMPARE(*colour, expected);
        QVERIFY(!globals::CompanyText.isEmpty());
        QVERIFY(!globals::CopyrightText.isEmpty());
    }

    void noDatabaseText_data()
    {
        QTest::addColumn<qint32>("langNo");
        QTest::addColumn<QString>("expected");
        const QString german = QStringLiteral("Daten nicht gefunden. Öffnen Sie bitte die richtige Datenbank.");
        const QString english = QStringLiteral("No database found. Open some database please.");
        QTest::newRow("German") << 1 << german;
        QTest::newRow("English") << 2 << english;
        QTest::newRow("zero is English") << 0 << english;
        QTest::newRow("unknown code is English") << 7 << english;
    }
    void noDatabaseText()
    {
        QFETCH(qint32, langNo);
        QFETCH(QString, expected);
        QCOMPARE(globals::NoDatabaseText(langNo), expected);
    }

    void handAndArrowCursor()
    {
        SetHandCursor();
        SetHandCursor();
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
        SetArrowCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
        SetArrowCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void arrowLeavesOtherOverridesAlone()
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        SetArrowCursor();
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QGuiApplication::restoreOverrideCursor();
    }

    void gridTitleCursor()
    {
        QWidget form;
        QWidget grid(&form);
        GridTitleCursor(0, &grid);
        QCOMPARE(grid.cursor().shape(), Qt::PointingHandCursor);
        GridTitleCursor(3, &grid);
        QVERIFY(!grid.testAttribute(Qt::WA_SetCursor));
        GridTitleCursor(0, nullptr);
    }
};

QTEST_MAIN(TestGlobals)
#include "tst_globals.moc"
