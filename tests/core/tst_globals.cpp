// The program-wide state: flags, the reset of every group, the colour scheme set with the
// maker texts, the language-dependent "no database" text, the program-wide instance pointers.
#include "globals.h"
#include "globalsfixture.h"
#include "programwide.h"
#include "settableglobals.h"
#include "standin.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

namespace {
// Tests the program-wide state: the -1/0 flag convention, ProgramWide pointers that follow scoped
// bindings, resetAll over every group, BGR colour decoding, the colour scheme and maker texts
// filled by SetMakerTexts, and the "no database" text picked by language number. The file-scope
// instance is shared by the binding test, which expects it to be unbound both when it starts and
// when it ends. Several tests write the globals directly, through both their globals:: and
// settable:: names.
ProgramWide<QObject> instance;
}

class TestGlobals : public GlobalsFixture
{
    Q_OBJECT
private slots:
    void flags()
    {
        // toFlag stores true as -1 (all bits set) and false as 0, while isSet treats any nonzero
        // value as set, so a stored 1 also counts as true.
        QCOMPARE(globals::toFlag(true), -1);
        QCOMPARE(globals::toFlag(false), 0);
        QVERIFY(globals::isSet(-1));
        QVERIFY(globals::isSet(1));
        QVERIFY(!globals::isSet(0));
    }

    // A program-wide pointer points at an object only while a binding for it lives, and
    // then back at what it pointed to before.
    void programWidePointerFollowsItsBindings()
    {
        // Fails if anything earlier left a binding on the shared instance.
        QVERIFY(!instance);
        QObject outerObject;
        {
            const ProgramWide<QObject>::Binding outer(instance, outerObject);
            QCOMPARE(static_cast<QObject *>(instance), &outerObject);
            {
                // The StandIn is itself a QObject bound to instance, so calls made through
                // instance reach it, as the objectName check shows.
                StandIn<QObject> inner(instance);
                QCOMPARE(static_cast<QObject *>(instance), &inner);
                instance->setObjectName(QStringLiteral("inner"));
                QCOMPARE(inner.objectName(), QStringLiteral("inner"));
            }
            // Ending the inner binding brings back the outer object instead of clearing the
            // pointer, so bindings nest like a stack.
            QCOMPARE(static_cast<QObject *>(instance), &outerObject);
        }
        QVERIFY(!instance);
    }

    // Every group goes back to its start values; the names callers use follow their group.
    void resetAllRestoresTheStartValues()
    {
        // Every group is dirtied first, through globals:: and settable:: names alike; the checks
        // below then show that both spellings reach the same storage.
        globals::AppDir = QStringLiteral("/somewhere");
        globals::AppClosing = globals::FlagTrue;
        settable::DictText[5] = QStringLiteral("text");
        settable::MotorConnected = globals::FlagTrue;
        settable::DeviceCodeB = 37;
        settable::MeasuredSpeed = 2.5;
        // The reset must bring this back to 0, not to NoMotorPlan.
        globals::LastMotorPlanCode = globals::NoMotorPlan;
        settable::XAxisSource = 3;
        // Fills the maker texts and colours, so the checks after resetAll show that those are
        // cleared too.
        globals::SetMakerTexts();
        QCOMPARE(globals::paths.AppDir, QStringLiteral("/somewhere"));
        QCOMPARE(globals::DeviceCodeB, quint16(37));

        globals::resetAll();

        QVERIFY(globals::AppDir.isEmpty());
        QVERIFY(!globals::isSet(globals::AppClosing));
        QVERIFY(globals::DictText[5].isEmpty());
        QVERIFY(!globals::isSet(globals::MotorConnected));
        QCOMPARE(globals::DeviceCodeB, quint16(0));
        QCOMPARE(globals::MeasuredSpeed, 0.0);
        QCOMPARE(globals::LastMotorPlanCode, quint16(0));
        QCOMPARE(globals::XAxisSource, 0);
        QVERIFY(globals::CompanyText.isEmpty());
        QVERIFY(!globals::FormColor.isValid());
    }

    void colorFromBgr()
    {
        // The low byte is red, the next is green and the third is blue: 0x00FCCAC5 gives red
        // 0xC5=197, green 0xCA=202 and blue 0xFC=252; 0x000080FF gives 255, 128, 0.
        QCOMPARE(globals::colorFromBgr(0x00FCCAC5), QColor(197, 202, 252));
        QCOMPARE(globals::colorFromBgr(0x000080FF), QColor(255, 128, 0));
    }

    void colourScheme_data()
    {
        // Each row carries a pointer to one settable colour, so a single test body can overwrite
        // it and then check it.
        QTest::addColumn<QColor *>("colour");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("FormColor") << &settable::FormColor << QColor(197, 202, 252);
        QTest::newRow("MainFormColor") << &settable::MainFormColor << QColor(197, 202, 252);
        QTest::newRow("FieldColor") << &settable::FieldColor << QColor(243, 247, 254);
        QTest::newRow("ColumnColor") << &settable::ColumnColor << QColor(197, 202, 252);
        QTest::newRow("FrameColor") << &settable::FrameColor << QColor(0, 234, 0);
        QTest::newRow("StartFontColor navy") << &settable::StartFontColor << QColor(0, 0, 128);
        QTest::newRow("LabelFontColor black") << &settable::LabelFontColor << QColor(0, 0, 0);
        QTest::newRow("LinkFontColor") << &settable::LinkFontColor << QColor(255, 128, 0);
        QTest::newRow("TitleFontColor black") << &settable::TitleFontColor << QColor(0, 0, 0);
    }
    void colourScheme()
    {
        QFETCH(QColor *, colour);
        QFETCH(QColor, expected);
        *colour = QColor(1, 2, 3);
        // The colour was overwritten just before, so a match proves SetMakerTexts writes this
        // colour itself and does not just keep an earlier value.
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
        // Any code other than 1 gives English, including 0 and unassigned codes.
        QTest::newRow("zero is English") << 0 << english;
        QTest::newRow("unknown code is English") << 7 << english;
    }
    void noDatabaseText()
    {
        QFETCH(qint32, langNo);
        QFETCH(QString, expected);
        QCOMPARE(globals::NoDatabaseText(langNo), expected);
    }
};

QTEST_MAIN(TestGlobals)
#include "tst_globals.moc"
