// Start-up order, start without a database, caption and title, minimum size, log-on
// quit, the close sequence, the language switch and the second-instance exit.
#include "applicationtitle.h"
#include "database.h"
#include "databasefile.h"
#include "fdbprojekt.h"
#include "formcomdev.h"
#include "formmotor.h"
#include "finfo.h"
#include "formstart.h"
#include "globals.h"
#include "inifile.h"
#include "motor1.h"
#include "passworddlg.h"
#include "plaintext.h"
#include "reorgdb.h"
#include "scripteddialogs.h"
#include "singleinstance.h"
#include "startupsequence.h"
#include "table.h"
#include "tdm.h"
#include "userformssettings.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

IniFile settingsFile()
{
    IniFile ini;
    ini.load(QDir::current().filePath(QStringLiteral("userforms.ini")));
    return ini;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        QDir().mkpath(QStringLiteral("Data"));
        globals::NoDatabase = globals::FlagFalse;
        globals::AppClosing = globals::FlagFalse;
        globals::LogonText.clear();
        globals::DatabaseFile.clear();
        globals::DictText.fill(QStringLiteral(" "));
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        m_startup.reset();
        m_dialogs.reset();
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

    void createsTheObjectsInOrder()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();

        const QStringList names = StartupSequence::classNames();
        QCOMPARE(names.size(), 57);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 57);
        QCOMPARE(names.first(), QStringLiteral("TFormStart"));
        QCOMPARE(names.at(14), QStringLiteral("TDM"));
        QCOMPARE(names.at(38), QStringLiteral("TFormStepsList"));
        QCOMPARE(names.last(), QStringLiteral("TFAllMessages"));
        QCOMPARE(m_startup->createdOrder(), names);
        QCOMPARE(m_startup->createdBeforeDatabase(), 14);
        QVERIFY(DM->a5.isOpen());
        QVERIFY(DM->Table1->isOpen());
        QVERIFY(!globals::isSet(globals::NoDatabase));
        QVERIFY(FormStart && FInfo && FDBProjekt && Motor1);
        // The set-up window is made before the motor window and gets it afterwards, so
        // its connect and stop commands reach the motor.
        QCOMPARE(FormComDev->motorWindow(), FormMotor);
        QCOMPARE(QDir(globals::AppDir).canonicalPath(), QDir::current().canonicalPath());
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void startWithoutDatabaseCancelEnds_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("German") << 1 << "Keine Datenbank gefunden.\n\nDas Meßprogramm wird jetzt beendet. Starten Sie bitte neu.";
        QTest::newRow("English") << 2 << "No database found.\n\nProgram will be closed now. Please restart.";
    }
    void startWithoutDatabaseCancelEnds()
    {
        QFETCH(int, language);
        QFETCH(QString, message);
        IniFile ini;
        ini.writeInt(QStringLiteral("LastDir"), QStringLiteral("Language"), language);
        QVERIFY(ini.save(QStringLiteral("userforms.ini")));
        start();
        QVERIFY(globals::isSet(globals::NoDatabase));

        showMainWindow();
        QTRY_VERIFY(!FormStart->isVisible());

        QCOMPARE(m_dialogs->shown.size(), 2);  // the data module's warning, then the pick's message
        QCOMPARE(m_dialogs->shown.at(1).kind, UserDialogs::Kind::Error);
        QCOMPARE(m_dialogs->shown.at(1).text, message);
        QVERIFY(globals::isSet(globals::AppClosing));
        QVERIFY(!QFile::exists(QStringLiteral("Data/standard.abs")));
    }

    void startWithoutDatabaseValidPickOpensIt()
    {
        const QString picked = createDatabase(QStringLiteral("elsewhere.abs"));
        start();
        QVERIFY(globals::isSet(globals::NoDatabase));
        m_dialogs->fileChoices.enqueue(picked);

        showMainWindow();

        QVERIFY(DM->a5.isOpen());
        QVERIFY(DM->Table1->isOpen());
        QVERIFY(DM->TabMessArt->isOpen());
        QCOMPARE(settingsFile().readString(QStringLiteral("LastDir"), QStringLiteral("DataDir")), picked);
        QVERIFY(!globals::isSet(globals::NoDatabase));
        QVERIFY(FormStart->windowTitle().endsWith(picked.chopped(4)));
        QVERIFY(FormStart->isVisible());
    }

    void captionAndTitle()
    {
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        globals::DictText[687] = QStringLiteral("Datenbank");
        globals::DatabaseFile = path;

        FormStart->ChangeCaption();

        QCOMPARE(applicationtitle::get(), QStringLiteral("VandorSoft  9.0L "));
        QCOMPARE(FormStart->windowTitle(),
                 globals::CompanyText + QStringLiteral(" VandorSoft 9.0L * Datenbank: ") + path.chopped(4));
    }

    void minimumSize()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        showMainWindow();
        FormStart->showNormal();
        FormStart->resize(100, 100);
        QVERIFY(FormStart->width() >= 400);
        QVERIFY(FormStart->height() >= 500);
    }

    void quittingTheLogOnCloses()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        FormStart->setLogonDialog([] { globals::LogonText = QStringLiteral("99999"); });
        showMainWindow();
        FormStart->FormActivate();
        QTRY_VERIFY(!FormStart->isVisible());
        QVERIFY(globals::isSet(globals::AppClosing));
        QVERIFY(settingsFile().hasKey(QStringLiteral("Settings"), QStringLiteral("LogFile")));
    }

    void logOnChoosesTheTester()
    {
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        {
            Database db;
            QVERIFY(db.open(path));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"PRUEFER\" (\"Pruefer\", \"Level\") VALUES ('Anna', 0), ('Bernd', 1)")));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"SetUpSt\" (\"ActiveUserCode\") VALUES (2)")));
        }
        start();
        FormStart->setLogonDialog({});
        QTimer::singleShot(0, PasswordDlg, [] {
            QCOMPARE(PasswordDlg->DBCtrlGrid1->count(), 2);
            QCOMPARE(PasswordDlg->DBCtrlGrid1->currentItem()->text(), QStringLiteral("Bernd"));
            PasswordDlg->dxButton1->click();
        });

        FormStart->ChangeUser();

        QCOMPARE(globals::LogonText, QStringLiteral("Bernd"));
        QCOMPARE(DM->TabSetUp->asText(QStringLiteral("ActiveUserName")), QStringLiteral("Bernd"));
        QCOMPARE(DM->TabSetUp->asInt(QStringLiteral("ActiveLevel")), 1);
        QCOMPARE(FormStart->findChild<QAction *>(QStringLiteral("Operator1"))->text(), QStringLiteral("Bernd"));
    }

    void reorganiseEndsTheProgram()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        showMainWindow();
        // Later than the pending events the window processes while it shows.
        QTimer::singleShot(200, FormStart, [] { ReorgDB->Button1->click(); });

        FormStart->ReorgClick();

        QTRY_VERIFY(!FormStart->isVisible());
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.at(0).kind, UserDialogs::Kind::Information);
        QVERIFY(!DM->Table1->isOpen());
        QVERIFY(globals::isSet(globals::AppClosing));
    }

    void closePostsTheSampleAndWritesSettings()
    {
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        {
            Database db;
            QVERIFY(db.open(path));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"skalen\" (\"SkalaID\") VALUES ('S1')")));
        }
        start();
        showMainWindow();
        globals::XAxisSource = 3;
        globals::YAxisSource = 4;
        globals::KorrAllowed = globals::FlagTrue;
        QVERIFY(DM->Table1->first());
        QVERIFY(DM->Table1->setValue(QStringLiteral("Bemerk"), QStringLiteral("posted at close")));

        FormStart->close();

        QCOMPARE(DM->a5.queryValue(QStringLiteral("SELECT \"Bemerk\" FROM \"skalen\"")).toString(), QStringLiteral("posted at close"));
        const IniFile ini = settingsFile();
        QCOMPARE(ini.readInt(QStringLiteral("Ma"), QStringLiteral("X"), 0), 3);
        QCOMPARE(ini.readInt(QStringLiteral("Ma"), QStringLiteral("Y1"), 0), 4);
        QCOMPARE(ini.readInt(QStringLiteral("Settings"), QStringLiteral("Korr"), 0), 1);
        QVERIFY(globals::isSet(globals::AppClosing));
    }

    void closeWithEmptySamplesPostsNothing()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        showMainWindow();
        FormStart->close();
        QCOMPARE(DM->a5.queryValue(QStringLiteral("SELECT COUNT(*) FROM \"skalen\"")).toInt(), 0);
        QVERIFY(settingsFile().hasKey(QStringLiteral("Settings"), QStringLiteral("LogFile")));
    }

    void motorOption_data()
    {
        QTest::addColumn<bool>("motorOn");
        QTest::addColumn<int>("motorType");
        QTest::addColumn<bool>("menuShown");
        QTest::addColumn<int>("typeAfter");
        QTest::newRow("off: no motor commands, type 99") << false << 1 << false << 99;
        QTest::newRow("on: buttons and menu") << true << 1 << true << 1;
        QTest::newRow("on with type 3: buttons without menu") << true << 3 << false << 3;
    }
    void motorOption()
    {
        QFETCH(bool, motorOn);
        QFETCH(int, motorType);
        QFETCH(bool, menuShown);
        QFETCH(int, typeAfter);
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        showMainWindow();
        auto *motorBox = FormComDev->findChild<QAbstractButton *>(QStringLiteral("MotorYN"));
        QVERIFY(motorBox);
        motorBox->setChecked(motorOn);
        Motor1->FMotorTyp = motorType;

        FormStart->SwitchHints();

        const auto shown = [](const char *button) {
            return FormStart->ToolBar1->findChild<QAction *>(QLatin1String(button) + QStringLiteral("Action"))->isVisible();
        };
        QCOMPARE(globals::isSet(globals::MotorConnected), motorOn);
        QCOMPARE(Motor1->FMotorTyp, typeAfter);
        QCOMPARE(shown("ToolButton12"), motorOn);
        QCOMPARE(shown("ToolButton13"), motorOn);
        QVERIFY(shown("ToolButton15"));
        QCOMPARE(FormStart->findChild<QAction *>(QStringLiteral("Motorfunktionen"))->isVisible(), menuShown);
    }

    void busyMotorDisablesItsCommandsAndTheDatabasePick()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        showMainWindow();
        const auto enabled = [](const char *button) {
            return FormStart->ToolBar1->findChild<QToolButton *>(QLatin1String(button))->isEnabled();
        };
        QList<bool> whileBusy;
        QTimer::singleShot(50, FormStart, [&] {
            whileBusy = {enabled("ToolButton13"), enabled("ToolButton15"), enabled("ToolButton18"),
                         FormStart->findChild<QAction *>(QStringLiteral("DBOpen1"))->isEnabled()};
        });
        Motor1->setFAbort(false);
        Motor1->StopTimeM(300);
        QCOMPARE(whileBusy, (QList<bool>{false, false, false, false}));
        QVERIFY(enabled("ToolButton13"));
        QVERIFY(enabled("ToolButton15"));
        QVERIFY(FormStart->findChild<QAction *>(QStringLiteral("DBOpen1"))->isEnabled());
    }

    void languageSwitchRelabels()
    {
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        {
            Database db;
            QVERIFY(db.open(path));
            QVERIFY(db.execute(QStringLiteral("DELETE FROM \"dictionary\"")));
            for (int slot = 0; slot <= 655; ++slot)
                QVERIFY(db.execute(QStringLiteral("INSERT INTO \"dictionary\" (\"D\", \"E\") VALUES (?, ?)"),
                                   {QStringLiteral("D%1").arg(slot), QStringLiteral("E%1").arg(slot)}));
        }
        start();
        showMainWindow();
        auto *openButton = FormStart->ToolBar1->findChild<QToolButton *>(QStringLiteral("ToolButton15"));
        QCOMPARE(openButton->toolTip(), plaintext::hint(QStringLiteral("D655")));
        const auto german = globals::DictText;

        FormStart->English1Click();
        QCOMPARE(openButton->toolTip(), plaintext::hint(QStringLiteral("E655")));
        QCOMPARE(settingsFile().readInt(QStringLiteral("LastDir"), QStringLiteral("Language"), 0), 2);
        QCOMPARE(settingsFile().readInt(QStringLiteral("LastDir"), QStringLiteral("LastLanguage"), 0), 2);

        FormStart->Deutsch1Click();
        QCOMPARE(globals::DictText, german);
        QCOMPARE(openButton->toolTip(), plaintext::hint(QStringLiteral("D655")));
        QCOMPARE(settingsFile().readInt(QStringLiteral("LastDir"), QStringLiteral("Language"), 0), 1);
    }

    void secondInstanceExitsWithoutTouchingFiles()
    {
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        const QByteArray before = fileHash(path);
        const SingleInstance running(QDir::currentPath());
        QVERIFY(running.isFirst());

        QProcess second;
        second.setWorkingDirectory(QDir::currentPath());
        second.start(QStringLiteral(VG_PROGRAM), {QStringLiteral("-platform"), QStringLiteral("offscreen")});
        QVERIFY(second.waitForFinished(20000));

        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!QFile::exists(QStringLiteral("userforms.ini")));
        QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
        QCOMPARE(fileHash(path), before);
    }

private:
    QString createDatabase(const QString &relative)
    {
        const QString path = QDir::current().absoluteFilePath(relative);
        const auto error = databasefile::create(path);
        if (error)
            qWarning("%s", qPrintable(*error));
        return path;
    }

    void start()
    {
        m_startup = std::make_unique<StartupSequence>();
        m_startup->createAll();
        FormStart->setLogonDialog([] { globals::LogonText = QStringLiteral("Tester"); });
    }

    void showMainWindow()
    {
        QSignalSpy shown(FormStart, &TFormStart::shown);
        FormStart->show();
        QVERIFY(shown.count() == 1 || shown.wait(2000));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<StartupSequence> m_startup;
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
