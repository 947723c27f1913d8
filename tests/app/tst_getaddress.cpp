// Options window: the boxes load from Reserve (missing positions read '0'), writing pads
// to 30 and keeps the positions of the device set-up window, the logo option falls back
// when no logo can be read, the archive option without a folder keeps the window open, and
// closing keeps the database file for the next start.
#include "datamodulefixture.h"
#include "getaddress.h"
#include "inifile.h"
#include "settableglobals.h"
#include "table.h"
#include "userformssettings.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Thirty characters, the length the window writes back; the rows below tell, by the boxes they
// expect checked, which of its positions the window reads.
const QString Example = QStringLiteral("1110110000010") + QString(17, u'0');

} // namespace

class TestGetAddress : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test. It puts the correction right back to off and sets the database path
    // that closingKeepsTheDatabaseFile expects in the ini file. It makes a fresh fixture and
    // writes a readable 20×10 image at logoPath(), so the logo option finds a logo unless a test
    // removes it.
    void init()
    {
        settable::KorrAllowed = globals::FlagFalse;
        globals::DatabaseFile = QStringLiteral("/data/standard.abs");
        m_fixture = std::make_unique<DataModuleFixture>(QStringLiteral("options.abs"));
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(logoPath()));
    }
    // Destroys the window first, then the fixture, the reverse of the order in which open()
    // creates them.
    void cleanup()
    {
        m_window.reset();
        m_fixture.reset();
    }

    // Each row gives the stored Reserve string, whether the correction right is held, whether the
    // window is shown before Prepare(), and the object names of the boxes expected checked
    // afterwards.
    void loading_data()
    {
        QTest::addColumn<QString>("reserve");
        QTest::addColumn<bool>("correctionAllowed");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("example before showing")
            << Example << false << false
            << QStringList{"HintsYN", "AutoExportYN", "MotorYN", "LogoYN", "ShowMax", "Laborfunktionen"};
        // The same string read after showing leaves MotorYN and Laborfunktionen unchecked, unlike
        // the row before it.
        QTest::newRow("example after showing")
            << Example << false << true << QStringList{"HintsYN", "AutoExportYN", "LogoYN", "ShowMax"};
        QTest::newRow("correction allowed") << Example << true << true
                                            << QStringList{"HintsYN", "AutoExportYN", "LogoYN", "ShowMax", "KorrekturYN"};
        // Under ten characters the string counts as too short, so no box is checked and loading
        // replaces the stored value with thirty '0's.
        QTest::newRow("four characters start afresh") << "1111" << false << true << QStringList{};
        QTest::newRow("ten characters") << "1111000000" << false << true << QStringList{"HintsYN", "AutoExportYN", "AutoZipYN"};
        // KorrekturYN reads from the twelfth position, and only when the correction right is held;
        // the example's '1' there stays unchecked without it.
        QTest::newRow("twelve characters") << "000000000001" << true << true << QStringList{"KorrekturYN"};
        QTest::newRow("thirteen characters") << "0000000000001" << false << true << QStringList{"Laborfunktionen"};
        QTest::newRow("empty") << "" << false << true << QStringList{};
        // A character that is not a digit does not set its box: only the second position's
        // AutoExportYN is checked.
        QTest::newRow("no digit reads off") << "x100000000" << false << true << QStringList{"AutoExportYN"};
    }
    // Collects the names of all checked boxes after Prepare() and compares them, sorted, with the
    // row's list; both lists are sorted because findChildren returns them in widget order.
    void loading()
    {
        QFETCH(QString, reserve);
        QFETCH(bool, correctionAllowed);
        QFETCH(bool, shown);
        QFETCH(QStringList, checked);
        settable::KorrAllowed = globals::toFlag(correctionAllowed);
        open(reserve);
        // Whether the window is visible when Prepare() runs changes the result, as the first two
        // rows show.
        if (shown)
            m_window->show();
        m_window->Prepare();
        QStringList actual;
        for (QCheckBox *box : m_window->findChildren<QCheckBox *>())
            if (box->isChecked())
                actual.append(box->objectName());
        actual.sort();
        checked.sort();
        QCOMPARE(actual, checked);
        // Loading writes nothing, but a string too short for the options starts afresh.
        QCOMPARE(storedReserve(), reserve.size() < 10 ? QString(30, u'0') : reserve);
    }

    // Each row clicks BtBack, which closes the window and stores Reserve, always padded to thirty
    // characters with '0'.
    void writing_data()
    {
        QTest::addColumn<QString>("reserve");
        QTest::addColumn<QString>("click");  // box clicked after showing; empty: none
        QTest::addColumn<QString>("written");
        QTest::newRow("example: motor kept, correction off")
            << Example << "" << QStringLiteral("1110110000000") + QString(17, u'0');
        QTest::newRow("empty padded") << "" << "" << QString(30, u'0');
        // Eleven characters whose last three are the device set-up window's positions; they stay
        // as they are, and nineteen '0's bring the string to thirty.
        QTest::newRow("short, device positions kept") << "00100000111" << "" << QStringLiteral("00100000111") + QString(19, u'0');
        QTest::newRow("hints switched on") << "" << "HintsYN" << QStringLiteral("1") + QString(29, u'0');
        QTest::newRow("laboratory functions on") << QString(30, u'0') << "Laborfunktionen"
                                                 << QStringLiteral("0000000000001") + QString(17, u'0');
        // Positions past the thirteenth are not this window's options and are written back
        // unchanged.
        QTest::newRow("positions 14-30 kept") << QString(13, u'0') + QString(17, u'1') << ""
                                              << QString(13, u'0') + QString(17, u'1');
    }
    void writing()
    {
        QFETCH(QString, reserve);
        QFETCH(QString, click);
        QFETCH(QString, written);
        open(reserve);
        m_window->show();
        if (!click.isEmpty())
            m_window->findChild<QCheckBox *>(click)->click();
        m_window->BtBack->click();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(storedReserve(), written);
    }

    void logo_data()
    {
        QTest::addColumn<bool>("logoPresent");
        QTest::newRow("logo present") << true;
        QTest::newRow("logo missing") << false;
    }
    // With a readable logo, the click checks LogoYN, shows the Logo label and stores '1' at index
    // 4 (the fifth position). Without one, the box stays unchecked, nothing is shown, '0' is
    // stored and one message appears. A second click hides the label in both cases.
    void logo()
    {
        QFETCH(bool, logoPresent);
        if (!logoPresent)
            QVERIFY(QFile::remove(logoPath()));
        open(QString(30, u'0'));
        m_window->show();
        m_window->LogoYN->click();
        QCOMPARE(m_window->LogoYN->isChecked(), logoPresent);
        QCOMPARE(m_window->Logo->isVisible(), logoPresent);
        QCOMPARE(storedReserve().at(4), logoPresent ? u'1' : u'0');
        QCOMPARE(m_fixture->dialogs.shown.size(), logoPresent ? 0 : 1);
        if (!logoPresent)
            QCOMPARE(m_fixture->dialogs.shown.first().text, QStringLiteral("text 391"));
        m_window->LogoYN->click();
        QVERIFY(!m_window->Logo->isVisible());
    }

    // With no database path and the archive option on (fourth position), BtBack shows one message,
    // leaves the window open and leaves Reserve as it was loaded.
    void archiveWithoutFolderKeepsTheWindowOpen()
    {
        globals::DatabaseFile.clear();
        const QString archiveOn = QStringLiteral("0001") + QString(26, u'0');
        open(archiveOn);
        m_window->show();
        m_window->BtBack->click();
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_fixture->dialogs.shown.size(), 1);
        QCOMPARE(m_fixture->dialogs.shown.first().text, QStringLiteral("text 666"));
        QCOMPARE(storedReserve(), archiveOn);
    }

    // Typed text reaches the SetUpSt record once BtBack is clicked.
    void headerEditsWriteTheSettingsRecord()
    {
        open(QString(30, u'0'));
        m_window->show();
        auto *title = m_window->findChild<QLineEdit *>(QStringLiteral("DBEditMessprotokollTitel"));
        QTest::keyClicks(title, QStringLiteral("Pruefbericht"));
        m_window->BtBack->click();
        QCOMPARE(m_fixture->dm->a5.queryValue(QStringLiteral("SELECT MessprotokollTitel FROM SetUpSt")).toString(),
                 QStringLiteral("Pruefbericht"));
    }

    // Closing keeps the database file shown as the one the next start opens; an empty
    // path stores nothing.
    void closingKeepsTheDatabaseFile()
    {
        open(QString(30, u'0'));
        m_window->show();
        m_window->BtBack->click();
        QVERIFY(!m_window->isVisible());
        IniFile ini;
        QVERIFY(ini.load(userforms::iniPath()));
        QCOMPARE(ini.readString(QStringLiteral("LastDir"), QStringLiteral("DataDir")), QStringLiteral("/data/standard.abs"));

        // Writes the loaded settings back, so the second close starts from a file that holds the
        // path.
        QVERIFY(ini.save(userforms::iniPath()));
        // With the path empty, the second close must leave the stored DataDir value untouched.
        globals::DatabaseFile.clear();
        m_window->show();
        m_window->BtBack->click();
        QVERIFY(ini.load(userforms::iniPath()));
        QCOMPARE(ini.readString(QStringLiteral("LastDir"), QStringLiteral("DataDir")), QStringLiteral("/data/standard.abs"));
    }

private:
    static QString logoPath() { return QDir(globals::AppDir).filePath(QStringLiteral("logo.bmp")); }
    // Adds the single SetUpSt row with the given Reserve and opens the tables before the window is
    // built, so each test gets a new window over that row.
    void open(const QString &reserve)
    {
        m_fixture->insert(QStringLiteral("SetUpSt"), {{QStringLiteral("Reserve"), reserve}});
        m_fixture->openAll();
        m_window = std::make_unique<TGetAddress>();
    }
    // Reads the column straight from the database, so the tests check what was stored rather than
    // what the window shows.
    QString storedReserve()
    {
        return m_fixture->dm->a5.queryValue(QStringLiteral("SELECT Reserve FROM SetUpSt")).toString();
    }

    std::unique_ptr<DataModuleFixture> m_fixture;
    std::unique_ptr<TGetAddress> m_window;
};

QTEST_MAIN(TestGetAddress)
#include "tst_getaddress.moc"
