// userforms.ini: geometry defaults per window, the "unless maximised" rule, the LastDir,
// Settings and MCType groups with their defaults, the language rule, and that writing
// one group keeps the rest of the file.
#include "filesizelimit.h"
#include "fulltmpfs.h"
#include "globals.h"
#include "globalsfixture.h"
#include "scripteddialogs.h"
#include "inifile.h"
#include "messages.h"
#include "settableglobals.h"
#include "toldfaults.h"
#include "userformssettings.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QRect>
#include <QTest>

using userforms::Geometry;
using userforms::Window;

namespace {

// Replaces the file at the ini path of the current AppDir with the text as UTF-8. In this void
// helper a failing QVERIFY returns from the helper only, not from the test.
void writeIni(const QString &text)
{
    QFile file(userforms::iniPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

// Loads the file afresh on each call, so a check sees what is on disk.
IniFile readIni()
{
    IniFile ini;
    ini.load(userforms::iniPath());
    return ini;
}

} // namespace

class TestUserFormsSettings : public GlobalsFixture
{
    Q_OBJECT

protected:
    // Before each test the file is removed and AppDir is pointed at the temporary folder with a
    // trailing slash. Every test starts from defaults, and tests that move AppDir are put back by
    // this.
    void initTest() override
    {
        QFile::remove(m_dir.filePath("userforms.ini"));
        globals::AppDir = m_dir.path() + "/";
    }
private:
    // One folder for the whole test object. Only the ini file in it is cleared per test.
    QTemporaryDir m_dir;

private slots:
    void iniPathFollowsAppDir()
    {
        // Both the function and the global give the file name userforms.ini in the AppDir folder.
        QCOMPARE(userforms::iniPath(), m_dir.filePath("userforms.ini"));
        QCOMPARE(globals::UserFormsIniPath, m_dir.filePath("userforms.ini"));
    }

    void defaultGeometry_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<QString>("section");
        QTest::addColumn<Geometry>("expected");
        // Height and width are optional because a window may keep only its position.
        auto row = [](const char *name, Window window, const char *section, std::optional<int> h, int t,
                      std::optional<int> w, int l) {
            QTest::newRow(name) << window << QString::fromLatin1(section)
                                << Geometry{.height = h, .top = t, .width = w, .left = l};
        };
        row("measured values", Window::Mes, "Mes", 531, 53, 480, 164);
        row("graph", Window::Ma, "Ma", 400, 21, 450, 760);
        row("plan limits", Window::MAS, "MAS", 220, 378, 585, 11);
        row("sample header", Window::ST, "ST", 370, 21, 630, 120);
        row("sample list", Window::AF, "AF", 340, 449, 450, 760);
        // The run window has no default height or width, only top 75 and left 100.
        row("run window keeps position only", Window::CT, "CT", std::nullopt, 75, std::nullopt, 100);
        row("tolerance values", Window::TW, "TW", 444, 75, 366, 111);
        row("tolerance list", Window::TL, "TL", 444, 75, 366, 111);
        row("tolerance graph", Window::TG, "TG", 444, 75, 366, 111);
        row("batch", Window::CH, "CH", 646, 75, 366, 648);
        row("measurement list", Window::AM, "AM", 372, 419, 630, 120);
        row("multi-curve", Window::MC, "MC", 400, 1, 366, 1);
        row("single curve", Window::DV, "DV", 400, 1, 366, 1);
        row("step list", Window::SL, "SL", 646, 75, 366, 648);
    }
    void defaultGeometry()
    {
        QFETCH(Window, window);
        QFETCH(QString, section);
        QFETCH(Geometry, expected);
        QCOMPARE(userforms::sectionName(window), section);
        // With no file present, readGeometry gives the default geometry for each window.
        QVERIFY(readGeometryEquals(window, expected));
    }

    void missingKeysTakeTheirDefault()
    {
        // Width 800 comes from the file. Top is not a number and takes its default of 21. Height
        // and Left are missing and take 400 and 760.
        writeIni("[Ma]\nWidth=800\nTop=abc\n");
        QVERIFY(readGeometryEquals(Window::Ma, Geometry{.height = 400, .top = 21, .width = 800, .left = 760}));
    }

    // At the first start the sample header, the measurement list, the graph and the sample
    // list sit beside each other on a 1280x800 screen, each with a window frame around it,
    // left of the main window's tool bar: none covers another.
    void firstStartWindowsSideBySide()
    {
        // Frame sizes around a window's client area. A frame must fit between x 0 and the tool
        // bar's left edge at 1216, and between y 0 and 800.
        constexpr int TitleBar = 21;
        constexpr int Border = 1;
        constexpr int BottomHandle = 6;
        constexpr int ToolBarLeft = 1216;
        QList<QRect> frames;
        for (const Window window : {Window::ST, Window::AM, Window::Ma, Window::AF}) {
            const Geometry g = userforms::defaultGeometry(window);
            // Example: ST at left 120 and top 21, 630 by 370, grows to a frame at (119, 0) that is
            // 632 wide and 397 high. It ends at y 396, just above AM's frame, which starts at y
            // 398.
            const QRect frame = QRect(g.left, g.top, *g.width, *g.height).adjusted(-Border, -TitleBar, Border, BottomHandle);
            QVERIFY2(QRect(0, 0, ToolBarLeft, 800).contains(frame), qPrintable(userforms::sectionName(window)));
            for (const QRect &other : frames)
                QVERIFY2(!frame.intersects(other), qPrintable(userforms::sectionName(window)));
            frames.append(frame);
        }
    }

    void geometryRoundTrip()
    {
        const Geometry geometry{.height = 500, .top = 20, .width = 700, .left = 30};
        // false means not maximised, so the whole geometry is written.
        QVERIFY(userforms::writeGeometry(Window::CH, geometry, false));
        QVERIFY(readGeometryEquals(Window::CH, geometry));
    }

    void runWindowWritesPositionOnly()
    {
        // Height and width of 9 are passed, but only Top and Left reach the file for the run
        // window.
        QVERIFY(userforms::writeGeometry(Window::CT, Geometry{.height = 9, .top = 20, .width = 9, .left = 30}, false));
        const IniFile ini = readIni();
        QVERIFY(ini.hasKey("CT", "Top") && ini.hasKey("CT", "Left"));
        QVERIFY(!ini.hasKey("CT", "Height") && !ini.hasKey("CT", "Width"));
    }

    void maximisedRule_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<bool>("written");
        QTest::newRow("graph keeps its geometry") << Window::Ma << false;
        QTest::newRow("sample list keeps its geometry") << Window::AF << false;
        QTest::newRow("measurement list keeps its geometry") << Window::AM << false;
        QTest::newRow("sample header writes anyway") << Window::ST << true;
        QTest::newRow("measured values writes anyway") << Window::Mes << true;
    }
    void maximisedRule()
    {
        QFETCH(Window, window);
        QFETCH(bool, written);
        const Geometry normal{.height = 300, .top = 40, .width = 400, .left = 50};
        const Geometry maximised{.height = 1000, .top = 0, .width = 1900, .left = 0};
        QVERIFY(userforms::writeGeometry(window, normal, false));
        QVERIFY(userforms::writeGeometry(window, maximised, true));
        // Both writes return true. For Ma, AF and AM the maximised write leaves the normal
        // geometry in the file, while ST and Mes store the maximised one.
        QVERIFY(readGeometryEquals(window, written ? maximised : normal));
    }

    void panelHeightsAndAxisSources()
    {
        // With no file, the panel heights read as a default-built PanelHeights.
        QCOMPARE(userforms::readPanelHeights(), userforms::PanelHeights{});
        QVERIFY(userforms::writePanelHeights({.label = 50, .label2 = 60, .label3 = 70}));
        QCOMPARE(userforms::readPanelHeights(), (userforms::PanelHeights{.label = 50, .label2 = 60, .label3 = 70}));

        // Values set through settable are the ones written, as X, Y1 and Y2 in the Ma section.
        settable::SavedXAxisSource = 1;
        settable::SavedY1AxisSource = 2;
        settable::SavedY2AxisSource = 3;
        QVERIFY(userforms::writeAxisSources());
        const IniFile ini = readIni();
        QCOMPARE(ini.readInt("Ma", "X", 0), 1);
        QCOMPARE(ini.readInt("Ma", "Y1", 0), 2);
        QCOMPARE(ini.readInt("Ma", "Y2", 0), 3);
    }

    void emptyDataDirLooksBelowAppDir()
    {
        // An empty DataDir puts the database at Data/standard.abs below AppDir.
        writeIni("[LastDir]\nDataDir=\n");
        userforms::readDatabaseFile();
        QCOMPARE(globals::DatabaseFile, m_dir.filePath("Data/standard.abs"));
    }

    void databasePathWithCommaAndBlankRoundTrips()
    {
        // The comma, the blanks and the umlaut must survive the write and the read unchanged.
        const QString path = QStringLiteral("/srv/prüf lab/Daten, 2026/standard.abs");
        globals::DatabaseFile = path;
        QVERIFY(userforms::writeDatabaseFile());
        globals::DatabaseFile.clear();
        userforms::readDatabaseFile();
        QCOMPARE(globals::DatabaseFile, path);
    }

    void lastDirTexts()
    {
        // Dir1 holds the export folder, projektname the project name and ZipDir the archive
        // folder.
        writeIni("[LastDir]\nDir1=/exp\nprojektname=Lab A\nZipDir=/zip\n");
        userforms::readExportDir();
        userforms::readProjectName();
        userforms::readArchiveDir();
        QCOMPARE(globals::ExportDir, QStringLiteral("/exp"));
        QCOMPARE(globals::ProjectName, QStringLiteral("Lab A"));
        QCOMPARE(globals::ArchiveDir, QStringLiteral("/zip"));
        globals::ExportDir = QStringLiteral("/new exports");
        QVERIFY(userforms::writeExportDir());
        QCOMPARE(readIni().readString("LastDir", "Dir1"), QStringLiteral("/new exports"));
        // Writing the export folder changes Dir1 only; the project name in the same section stays.
        QCOMPARE(readIni().readString("LastDir", "projektname"), QStringLiteral("Lab A"));
    }

    void readLanguage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint32>("langNo");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<qint32>("lastLangNo");
        // No file reads as German, code 1 with letter "d". Codes 1 and 2 read as themselves, and
        // any other number, 0 included, reads as English. LastLanguage keeps the stored number, so
        // 5 stays 5, or is 1 when missing. Text that is not a number reads like a missing key.
        QTest::newRow("no file is German") << "" << 1 << "d" << 1;
        QTest::newRow("German") << "[LastDir]\nLanguage=1\nLastLanguage=1\n" << 1 << "d" << 1;
        QTest::newRow("English") << "[LastDir]\nLanguage=2\nLastLanguage=2\n" << 2 << "e" << 2;
        QTest::newRow("unknown code reads as English") << "[LastDir]\nLanguage=5\nLastLanguage=5\n" << 2 << "e" << 5;
        QTest::newRow("zero reads as English") << "[LastDir]\nLanguage=0\n" << 2 << "e" << 1;
        QTest::newRow("not a number is the default") << "[LastDir]\nLanguage=en\n" << 1 << "d" << 1;
    }
    void readLanguage()
    {
        QFETCH(QString, file);
        QFETCH(qint32, langNo);
        QFETCH(QString, letter);
        QFETCH(qint32, lastLangNo);
        if (!file.isEmpty())
            writeIni(file);
        // Cleared so the check shows that readLanguage set the letter.
        globals::LangLetter.clear();
        userforms::readLanguage();
        QCOMPARE(globals::LangNo, langNo);
        QCOMPARE(globals::LangLetter, letter);
        QCOMPARE(globals::LastLangNo, lastLangNo);
    }

    void writeLanguageWritesBothKeys()
    {
        // The current LangNo goes to both Language and LastLanguage.
        globals::LangNo = 2;
        QVERIFY(userforms::writeLanguage());
        QCOMPARE(readIni().readInt("LastDir", "Language", 0), 2);
        QCOMPARE(readIni().readInt("LastDir", "LastLanguage", 0), 2);
    }

    void switches_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint32>("logFile");
        QTest::addColumn<qint32>("korr");
        // A flag reads as -1 when on and 0 when off. Any nonzero number is on. A missing file, an
        // empty value or text is off.
        QTest::newRow("no file") << "" << 0 << 0;
        QTest::newRow("on") << "[Settings]\nLogFile=1\nKorr=1\n" << -1 << -1;
        QTest::newRow("any nonzero is on") << "[Settings]\nLogFile=-1\nKorr=7\n" << -1 << -1;
        QTest::newRow("off") << "[Settings]\nLogFile=0\nKorr=0\n" << 0 << 0;
        QTest::newRow("not a number is off") << "[Settings]\nLogFile=yes\nKorr=\n" << 0 << 0;
    }
    void switches()
    {
        QFETCH(QString, file);
        QFETCH(qint32, logFile);
        QFETCH(qint32, korr);
        if (!file.isEmpty())
            writeIni(file);
        userforms::readSettings();
        QCOMPARE(globals::PortTraceOn, logFile);
        QCOMPARE(globals::KorrAllowed, korr);
    }

    void switchesWrittenAsOneAndZero()
    {
        // The file holds "1" and "0" for these flags. The switches test shows that a stored 1
        // reads back as -1.
        settable::PortTraceOn = globals::FlagTrue;
        settable::KorrAllowed = globals::FlagFalse;
        QVERIFY(userforms::writeSettings());
        QCOMPARE(readIni().readString("Settings", "LogFile"), QStringLiteral("1"));
        QCOMPARE(readIni().readString("Settings", "Korr"), QStringLiteral("0"));
    }

    void motorCap()
    {
        // With no file, both values default to 2. After 4 is written and read back,
        // MotorCapPlusGrad is still 2.
        settable::MotorCapType = settable::MotorCapPlusGrad = 0;
        userforms::readMotorCap();
        QCOMPARE(globals::MotorCapType, 2);
        QCOMPARE(globals::MotorCapPlusGrad, 2);
        settable::MotorCapType = 4;
        QVERIFY(userforms::writeMotorCap());
        settable::MotorCapType = 0;
        userforms::readMotorCap();
        QCOMPARE(globals::MotorCapType, 4);
        QCOMPARE(globals::MotorCapPlusGrad, 2);
    }

    void writingKeepsOtherSections()
    {
        // A foreign section whose key has a slash and a blank, and a foreign key X in Ma, must
        // both survive a geometry write.
        writeIni("[Foreign Tool]\nPfad/zu=x y\n[Ma]\nHeight=1\nX=4\n");
        QVERIFY(userforms::writeGeometry(Window::Ma, Geometry{.height = 2, .top = 3, .width = 4, .left = 5}, false));
        const IniFile ini = readIni();
        QCOMPARE(ini.readString("Foreign Tool", "Pfad/zu"), QStringLiteral("x y"));
        QCOMPARE(ini.readInt("Ma", "X", 0), 4);
        QCOMPARE(ini.readInt("Ma", "Height", 0), 2);
    }

    void stepListMovesAppDirToCurrentDirectory()
    {
        QTemporaryDir current;
        const QString before = QDir::currentPath();
        // The current directory is moved to a folder that holds its own userforms.ini with Height
        // 123.
        QVERIFY(QDir::setCurrent(current.path()));
        QFile file(QDir(current.path()).filePath("userforms.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[SL]\nHeight=123\n");
        file.close();
        const Geometry geometry = userforms::readGeometry(Window::SL);
        // Restored before the checks, so a failing check does not leave the current directory
        // moved.
        QDir::setCurrent(before);
        // Reading SL's geometry made AppDir the current folder, written without a trailing slash,
        // and read the file found there.
        QCOMPARE(globals::AppDir, current.path());
        QCOMPARE(geometry.height, std::optional<int>(123));
    }

    void unwritableFileIsReported()
    {
        QFile blocker(m_dir.filePath("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // AppDir names a plain file, not a folder. The write must fail, and exactly one dialog
        // names the ini path.
        globals::AppDir = blocker.fileName();
        ScriptedDialogs dialogs;
        QVERIFY(!userforms::writeSettings());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown.first().text.contains(userforms::iniPath()));
    }

    // A closing program on a full disk: each group's write fails, the file keeps its
    // content, and the user is told once which file failed and what to do.
    void fullDiskKeepsTheFileAndTellsOnce()
    {
        const QByteArray original = "[Settings]\nLogFile=1\n";
        writeIni(QString::fromUtf8(original));
        ScriptedDialogs dialogs;
        settable::PortTraceOn = globals::FlagFalse;
        {
            // A limit of 0 bytes makes both writes fail. The file keeps its original bytes, and a
            // single error dialog tells of it although two writes failed.
            FileSizeLimit full(0);
            QVERIFY(!userforms::writeSettings());
            QVERIFY(!userforms::writeGeometry(Window::Mes, {.height = 1, .top = 2, .width = 3, .left = 4}, false));
        }
        QFile file(userforms::iniPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown.first().kind, UserDialogs::Kind::Error);
        QVERIFY(dialogs.shown.first().text.contains(userforms::iniPath()));

        // Once a write succeeds, the next failure is told again.
        QVERIFY(userforms::writeSettings());
        {
            FileSizeLimit full(0);
            // After the successful write above, the next failure shows a second dialog.
            QVERIFY(!userforms::writeSettings());
        }
        QCOMPARE(dialogs.shown.size(), 2);
    }

    // The export's folder is remembered as an export begins: a failure is not told then (the
    // export on the same disk tells a full disk), but by the next save that tells, the close.
    void exportFolderLeavesTheTellingToTheClose()
    {
        ScriptedDialogs dialogs;
        // A successful write first, so no earlier failure is pending.
        QVERIFY(userforms::writeSettings());
        {
            FileSizeLimit full(0);
            // The failed export-folder write shows nothing. The settings write that fails next
            // shows the one dialog, naming the ini path.
            QVERIFY(!userforms::writeExportDir());
            QVERIFY(dialogs.shown.isEmpty());
            QVERIFY(!userforms::writeSettings());
        }
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown.first().text.contains(userforms::iniPath()));
    }

    // On a real full disk: a full disk the user was told of for the database beside the
    // file is not told again by the settings; another disk's is.
    void fullDiskToldForTheDatabaseIsNotToldAgain()
    {
        FullTmpfs disk;
        FullTmpfs otherDisk;
        // Both disks are full tmpfs mounts. Without the right to mount them, the test is skipped.
        if (!disk.isMounted() || !otherDisk.isMounted())
            QSKIP("no right to mount a tmpfs");
        ScriptedDialogs dialogs;
        const QString database = disk.filePath(QStringLiteral("Data/standard.abs"));
        const QString full = QStringLiteral("The database %1 cannot grow: the disk is full.").arg(database);
        // Notes a disk-full text for the database on the first disk, and notes it as shown within
        // the message that ended the run.
        toldfaults::noteDiskFullText(database, full);
        toldfaults::noteShown(QStringLiteral("The run was ended.\n") + full);
        globals::AppDir = QFileInfo(disk.filePath(QStringLiteral("x"))).absolutePath();
        // The settings file on that same disk fails quietly, because its full disk was already
        // told.
        QVERIFY(!userforms::writeSettings());
        QVERIFY(dialogs.shown.isEmpty());

        globals::AppDir = QFileInfo(otherDisk.filePath(QStringLiteral("x"))).absolutePath();
        // On the other disk the failure is told, with the ini path and the program's disk-full
        // reason.
        QVERIFY(!userforms::writeSettings());
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(dialogs.shown.first().text.contains(userforms::iniPath()));
        QVERIFY(dialogs.shown.first().text.contains(msgText(Msg::ReasonDiskFull)));
    }

private:
    // Reads the window's geometry and compares it with the expected one. On a mismatch it logs the
    // four values, with -1 for a missing height or width, so the failing row shows what was read.
    static bool readGeometryEquals(Window window, const Geometry &expected)
    {
        const Geometry actual = userforms::readGeometry(window);
        if (actual == expected)
            return true;
        qWarning("got height %d top %d width %d left %d", actual.height.value_or(-1), actual.top,
                 actual.width.value_or(-1), actual.left);
        return false;
    }
};

QTEST_GUILESS_MAIN(TestUserFormsSettings)
#include "tst_userformssettings.moc"
