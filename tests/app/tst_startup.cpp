// Start-up order, start without a database, caption and title, minimum size, log-on
// quit, the close sequence, the collaborators the start-up hands in (motor option, motor
// type, direction captions, overload test), the language switch and the second-instance exit.
#include "applicationtitle.h"
#include "database.h"
#include "databasefile.h"
#include "dialognewtolkurven.h"
#include "dialogsteps.h"
#include "fchargen.h"
#include "fdbprojekt.h"
#include "fdict.h"
#include "fmartskal.h"
#include "formauswahl.h"
#include "formcomdev.h"
#include "formcomtest.h"
#include "formdataview.h"
#include "formdialognew.h"
#include "formhtmlhelp.h"
#include "formmesswerte.h"
#include "formmotor.h"
#include "finfo.h"
#include "fmessart.h"
#include "fauflistmessungen.h"
#include "fheadtext.h"
#include "formauflistfenster.h"
#include "formmain.h"
#include "formpruef.h"
#include "formstart.h"
#include "formstepslist.h"
#include "formtaster5.h"
#include "formtolgraph.h"
#include "formtollist.h"
#include "formtolwerte.h"
#include "getaddress.h"
#include "globalsfixture.h"
#include "heidenhain6.h"
#include "globals.h"
#include "inifile.h"
#include "listeall.h"
#include "loggedontester.h"
#include "instrumentsimulator.h"
#include "lookupeditors.h"
#include "messages.h"
#include "motor1.h"
#include "multicurve.h"
#include "okrightdlg.h"
#include "passworddlg.h"
#include "pendingwindows.h"
#include "lookupcombobox.h"
#include "plaintext.h"
#include "printdialog.h"
#include "qralllist.h"
#include "qrhistogram.h"
#include "qrlistform.h"
#include "qrmulti.h"
#include "referenceeditors.h"
#include "reorgdb.h"
#include "reserveoptions.h"
#include "rights.h"
#include "runstation.h"
#include "scripteddialogs.h"
#include "settableglobals.h"
#include "singleinstance.h"
#include "terminationsignals.h"
#include "startupobjects.h"
#include "startupsequence.h"
#include "table.h"
#include "tdm.h"
#include "uitexts.h"
#include "userformssettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QToolButton>

#include <csignal>
#include <optional>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Records when it is freed and whether its program-wide pointer still pointed at it then.
class Recorder : public QObject
{
public:
    // Both references are kept, so the pointer and the event list must outlive the recorder.
    Recorder(QString name, const ProgramWide<Recorder> &instance, QStringList &events)
        : m_name(std::move(name)), m_instance(instance), m_events(events)
    {
    }
    // Appends " freed while set" if its program-wide pointer still converts to true while the
    // destructor runs, and " freed" otherwise. That is how the test sees whether the pointer was
    // cleared before the object went.
    ~Recorder() override { m_events << m_name + (m_instance ? QStringLiteral(" freed while set") : QStringLiteral(" freed")); }

private:
    QString m_name;
    const ProgramWide<Recorder> &m_instance;
    QStringList &m_events;
};
// Filled by StartupObjects::keep in keptObjectsGoLastFirstAfterTheirPointers and expected to be
// null again after clear.
ProgramWide<Recorder> firstRecorder;
ProgramWide<Recorder> secondRecorder;

// SHA-256 of the whole file, or an empty array when it cannot be opened. Taking it before and
// after shows that a file was left untouched.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// userforms.ini of the current folder, which initTest makes each test's own temporary folder.
IniFile settingsFile()
{
    IniFile ini;
    ini.load(QDir::current().filePath(QStringLiteral("userforms.ini")));
    return ini;
}

} // namespace

// Each test runs in a fresh temporary folder with a Data subfolder as the current directory.
// start() builds the program's objects for that test, and cleanupTest frees them before the folder
// goes.
class TestStartup : public GlobalsFixture
{
    Q_OBJECT

protected:
    // Start-up reads these program-wide flags and texts, so they are reset here before each test
    // rather than kept from the test before. The dictionary texts are filled with single spaces.
    void initTest() override
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(m_dir->path()));
        QDir().mkpath(QStringLiteral("Data"));
        globals::NoDatabase = globals::FlagFalse;
        globals::AppClosing = globals::FlagFalse;
        globals::LogonText.clear();
        globals::DatabaseFile.clear();
        settable::DictText.fill(QStringLiteral(" "));
        // Records each dialog the program shows (shown, questions) and feeds it the queued answers
        // and file choices the tests enqueue.
        m_dialogs = std::make_unique<ScriptedDialogs>();
    }

    // The start-up objects are freed first, while the scripted dialogs and the folder still exist.
    // The current directory then moves to the temp path, so the temporary folder is no longer
    // current when it is removed.
    void cleanupTest() override
    {
        m_startup.reset();
        m_dialogs.reset();
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

private slots:
    void createsTheObjectsInOrder()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();

        const QStringList names = m_startup->createdOrder();
        // 57 names, all distinct. TDM sits at index 14, so exactly the 14 objects at indices 0 to
        // 13 are created before the data module, which createdBeforeDatabase must confirm.
        QCOMPARE(names.size(), 57);
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 57);
        QCOMPARE(names.first(), QStringLiteral("TFormStart"));
        QCOMPARE(names.at(14), QStringLiteral("TDM"));
        QCOMPARE(names.at(38), QStringLiteral("TFormStepsList"));
        QCOMPARE(names.last(), QStringLiteral("TFAllMessages"));
        QCOMPARE(m_startup->createdBeforeDatabase(), 14);
        QVERIFY(DM->a5.isOpen());
        QVERIFY(DM->Table1->isOpen());
        QVERIFY(!globals::isSet(globals::NoDatabase));
        QVERIFY(FormStart && FInfo && FDBProjekt && Motor1);
        // The set-up window's connect and stop commands reach the motor.
        QVERIFY(FormComDev->motorService());
        // Compared as canonical paths, so a link in the temporary path does not make equal folders
        // differ.
        QCOMPARE(QDir(globals::AppDir).canonicalPath(), QDir::current().canonicalPath());
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // The start-up's objects go last first, each pointer back to null before its object.
    void keptObjectsGoLastFirstAfterTheirPointers()
    {
        QStringList events;
        StartupObjects objects;
        objects.keep(firstRecorder, std::make_unique<Recorder>(QStringLiteral("first"), firstRecorder, events));
        Recorder &second =
            objects.keep(secondRecorder, std::make_unique<Recorder>(QStringLiteral("second"), secondRecorder, events));
        // keep hands back the object it now owns and points the program-wide pointer at it.
        QCOMPARE(static_cast<Recorder *>(secondRecorder), &second);
        QVERIFY(firstRecorder);

        objects.clear();
        // clear frees in reverse order of keep, second before first. Since neither event reads "
        // freed while set", each pointer was null before its object's destructor ran.
        QCOMPARE(events, (QStringList{QStringLiteral("second freed"), QStringLiteral("first freed")}));
        QVERIFY(!firstRecorder && !secondRecorder);
    }

    // Every created object is its program-wide instance while the program runs, and no
    // program-wide pointer outlives the start-up's objects.
    void everyObjectIsProgramWideUntilTheEnd()
    {
        // Each entry pairs a class name, as createdOrder reports it, with a getter for its
        // program-wide pointer. TFormComTest appears twice because FormComTest and
        // FormComTestStation are two objects of that class; the name set still matches
        // createdOrder.
        struct Instance {
            const char *created;
            QObject *(*pointer)();
        };
        static const Instance instances[] = {
            {"TFormStart", []() -> QObject * { return FormStart; }},
            {"TGetAddress", []() -> QObject * { return GetAddress; }},
            {"TFMessArt", []() -> QObject * { return FMessArt; }},
            {"TFormMesswerte", []() -> QObject * { return FormMesswerte; }},
            {"TFormMain", []() -> QObject * { return FormMain; }},
            {"TFormComDev", []() -> QObject * { return FormComDev; }},
            {"TFMArtSkal", []() -> QObject * { return FMArtSkal; }},
            {"TFInfo", []() -> QObject * { return FInfo; }},
            {"TFormTolList", []() -> QObject * { return FormTolList; }},
            {"TFormTolWerte", []() -> QObject * { return FormTolWerte; }},
            {"TFormDialogNew", []() -> QObject * { return FormDialogNew; }},
            {"TFormTolGraph", []() -> QObject * { return FormTolGraph; }},
            {"TFormAuswahl", []() -> QObject * { return FormAuswahl; }},
            {"TQRMulti", []() -> QObject * { return QRMulti; }},
            {"TDM", []() -> QObject * { return DM; }},
            {"TFormComTest", []() -> QObject * { return FormComTest; }},
            {"TFormComTest", []() -> QObject * { return FormComTestStation; }},
            {"TFormPruef", []() -> QObject * { return FormPruef; }},
            {"TFormMotor", []() -> QObject * { return FormMotor; }},
            {"TListeAll", []() -> QObject * { return ListeAll; }},
            {"TFAuflistMessungen", []() -> QObject * { return FAuflistMessungen; }},
            {"TMotor1", []() -> QObject * { return Motor1; }},
            {"TMultiCurve", []() -> QObject * { return MultiCurve; }},
            {"TFChargen", []() -> QObject * { return FChargen; }},
            {"TQRListForm", []() -> QObject * { return QRListForm; }},
            {"TFormDataView", []() -> QObject * { return FormDataView; }},
            {"TFormAuflistfenster", []() -> QObject * { return FormAuflistfenster; }},
            {"TQRMultiStat", []() -> QObject * { return QRMultiStat; }},
            {"TFDialogNewTolKurven", []() -> QObject * { return FDialogNewTolKurven; }},
            {"TQRListForm1", []() -> QObject * { return QRListForm1; }},
            {"TQRHistogram", []() -> QObject * { return QRHistogram; }},
            {"TPasswordDlg", []() -> QObject * { return PasswordDlg; }},
            {"TOKRightDlg", []() -> QObject * { return OKRightDlg; }},
            {"TFAudit", []() -> QObject * { return FAudit; }},
            {"TFormSensor", []() -> QObject * { return FormSensor; }},
            {"TFormHTMLHelp", []() -> QObject * { return FormHTMLHelp; }},
            {"TFSchrauben", []() -> QObject * { return FSchrauben; }},
            {"TFFestigkeit", []() -> QObject * { return FFestigkeit; }},
            {"TFzoom", []() -> QObject * { return Fzoom; }},
            {"TFormStepsList", []() -> QObject * { return FormStepsList; }},
            {"TFDialogSteps", []() -> QObject * { return FDialogSteps; }},
            {"TFormSteps", []() -> QObject * { return FormSteps; }},
            {"TFDBProjekt", []() -> QObject * { return FDBProjekt; }},
            {"TFDict", []() -> QObject * { return FDict; }},
            {"TFormTaster5", []() -> QObject * { return FormTaster5; }},
            {"TQRMultiStatFrict", []() -> QObject * { return QRMultiStatFrict; }},
            {"TQRAllList", []() -> QObject * { return QRAllList; }},
            {"TQRArbeitProt", []() -> QObject * { return QRArbeitProt; }},
            {"TArbeitStat", []() -> QObject * { return ArbeitStat; }},
            {"TFBezeichnung", []() -> QObject * { return FBezeichnung; }},
            {"TPrintDialog", []() -> QObject * { return PrintDialog; }},
            {"TFQRFrictionProt", []() -> QObject * { return FQRFrictionProt; }},
            {"TQRTestBild", []() -> QObject * { return QRTestBild; }},
            {"TQRFrictionOneChan", []() -> QObject * { return QRFrictionOneChan; }},
            {"TPendrixRep", []() -> QObject * { return PendrixRep; }},
            {"TFQRMultistatBemerk", []() -> QObject * { return FQRMultistatBemerk; }},
            {"TFHeadText", []() -> QObject * { return FHeadText; }},
            {"TFAllMessages", []() -> QObject * { return FAllMessages; }},
        };
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();

        // Every getter must give a non-null pointer that is distinct from all others. The class
        // names covered must equal the created names, so a newly created class with no entry here
        // fails.
        QSet<QString> covered;
        QSet<QObject *> distinct;
        for (const Instance &instance : instances) {
            QObject *object = instance.pointer();
            QVERIFY2(object, instance.created);
            QVERIFY2(!distinct.contains(object), instance.created);
            distinct.insert(object);
            covered.insert(QLatin1String(instance.created));
        }
        const QStringList created = m_startup->createdOrder();
        QCOMPARE(covered, QSet<QString>(created.begin(), created.end()));

        // Freeing the start-up objects must leave every program-wide pointer null.
        m_startup.reset();
        for (const Instance &instance : instances)
            QVERIFY2(!instance.pointer(), instance.created);
    }

    // The sample list's "ID löschen" is the archive's deletion of the current sample.
    void sampleListDeletesThroughTheArchive()
    {
        // Two samples. Only S2 has a measurement (Lnr 7) and a point, so the check after deletion
        // shows the point went with the sample and S1 stayed.
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        seed(path, {{"INSERT INTO skalen (MainID, SkalaID) VALUES (1, 'S1'), (2, 'S2')", {}},
                    {"INSERT INTO StatMat (Lnr, MainID, MessungNr) VALUES (7, 2, 1)", {}},
                    {"INSERT INTO werte (MainID, LnrStatMat, LaufendeNr) VALUES (2, 7, 1)", {}}});
        start();
        // Tester 1 gets every rights flag set, so the IDloeschen action is enabled for the active
        // tester.
        rights::setTesters({{.code = 1, .flags = [] { rights::Flags f{}; f.fill(true); return f; }()}});
        rights::setActiveTester(1);
        QVERIFY(DM->Table1->locate(QStringLiteral("SkalaID"), QStringLiteral("S2")));
        QAction *remove = FormAuflistfenster->findChild<QAction *>(QStringLiteral("IDloeschen"));
        QVERIFY(remove->isEnabled());
        // One yes is queued for the question the deletion must ask exactly once. The question
        // starts with the sample's ID as written.
        m_dialogs->answers.enqueue(true);
        remove->trigger();
        QCOMPARE(m_dialogs->questions.size(), 1);
        QVERIFY(m_dialogs->questions[0].startsWith(QStringLiteral(" \"S2 \":  ")));
        QCOMPARE(DM->a5.queryValue(QStringLiteral("SELECT count(*) FROM skalen")).toInt(), 1);
        QCOMPARE(DM->a5.queryValue(QStringLiteral("SELECT count(*) FROM werte")).toInt(), 0);
        // Rights are set program-wide, so they are reset for the tests that follow.
        rights::reset();
    }

    void startWithoutDatabaseCancelEnds_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("German") << 1 << "Keine Datenbank gefunden.\n\nDas Meßprogramm wird jetzt beendet. Starten Sie bitte neu.";
        QTest::newRow("English") << 2 << "No database found.\n\nProgram will be closed now. Please restart.";
    }
    // The language goes into userforms.ini before start, and no database file is created, so start
    // must set NoDatabase.
    void startWithoutDatabaseCancelEnds()
    {
        QFETCH(int, language);
        QFETCH(QString, message);
        IniFile ini;
        ini.writeInt(QStringLiteral("LastDir"), QStringLiteral("Language"), language);
        QVERIFY(ini.save(QStringLiteral("userforms.ini")));
        start();
        QVERIFY(globals::isSet(globals::NoDatabase));

        // No file choice is queued, so the pick offers nothing. The program must then close with
        // AppClosing set and must not create Data/standard.abs.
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
        // The database lies outside Data, and its path is queued as the file the pick returns.
        const QString picked = createDatabase(QStringLiteral("elsewhere.abs"));
        start();
        QVERIFY(globals::isSet(globals::NoDatabase));
        m_dialogs->fileChoices.enqueue(picked);

        showMainWindow();

        QVERIFY(DM->a5.isOpen());
        QVERIFY(DM->Table1->isOpen());
        QVERIFY(DM->TabMessArt->isOpen());
        // The picked path is stored as LastDir/DataDir. chopped(4) drops ".abs", so the title ends
        // with the path without its extension.
        QCOMPARE(settingsFile().readString(QStringLiteral("LastDir"), QStringLiteral("DataDir")), picked);
        QVERIFY(!globals::isSet(globals::NoDatabase));
        QVERIFY(FormStart->windowTitle().endsWith(picked.chopped(4)));
        QVERIFY(FormStart->isVisible());
    }

    // The first showing shows the measurement list, the sample list, the graph and the
    // sample header with the current sample's plan; no pending window.
    void firstShowingShowsTheDataWindows()
    {
        // The inner block closes this connection before start opens the file. The sample takes the
        // plan's code through the SELECT, so no code has to be known.
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        {
            Database db;
            QVERIFY(db.open(path));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"MessArt\" (\"Bezeichnung\") VALUES ('Plan A')")));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"skalen\" (\"SkalaID\", \"MessArtCode\") "
                                              "SELECT 'S1', \"Code\" FROM \"MessArt\"")));
        }
        start();
        showMainWindow();
        // The four data windows must be visible after the first showing, while the analysis window
        // FormDataView must stay closed.
        for (const QWidget *window : {static_cast<QWidget *>(FAuflistMessungen), static_cast<QWidget *>(FormAuflistfenster),
                                      static_cast<QWidget *>(FormMain), static_cast<QWidget *>(FHeadText)})
            QVERIFY2(window->isVisible(), qPrintable(window->objectName()));
        QVERIFY(!FormDataView->isVisible());
        // The header's plan lookup shows the name of the sample's plan.
        QCOMPARE(FHeadText->DBLookupComboBox5->currentText(), QStringLiteral("Plan A"));
    }

    void captionAndTitle()
    {
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        // The database menu text is set after start, and DatabaseFile is the full path with
        // ".abs". ChangeCaption must build the title from CompanyText, the program name, that text
        // and the path without its last four characters.
        setUiText(TextSlot::DatabaseMenu, QStringLiteral("Datenbank"));
        globals::DatabaseFile = path;

        FormStart->ChangeCaption();

        QCOMPARE(applicationtitle::get(), QStringLiteral("VandorSoft  9.0L "));
        QCOMPARE(FormStart->windowTitle(),
                 globals::CompanyText + QStringLiteral(" VandorSoft 9.0L * Datenbank: ") + path.chopped(4));
    }

    // Every tool bar button and settings item the user can reach opens its window (and it
    // closes again) or runs its service; a new command has to be added to this table.
    void walksEveryEnabledCommand()
    {
        // A measured sample with a plan, as on a bench in use: its measurement enables the
        // print command.
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        {
            // A plan, a dated sample on it and one measurement of that sample are written before
            // start reads the database.
            Database db;
            QVERIFY(db.open(path));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"MessArt\" (\"Bezeichnung\") VALUES ('Plan A')")));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"skalen\" (\"SkalaID\", \"MessArtCode\", \"Datum\") "
                                              "SELECT 'S1', \"Code\", '2026-01-02' FROM \"MessArt\"")));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"StatMat\" (\"MainID\", \"MessungNr\") "
                                              "SELECT \"MainID\", 1 FROM \"skalen\"")));
        }
        start();
        showMainWindow();
        const LoggedOnTester tester;  // the new-sample command asks its right
        // Service must open no modal window. Modal must open exactly the named modal window, which
        // the timer closes. Toggle must flip the named top-level window's visibility on the first
        // run and restore it on the second.
        enum class Kind { Service, Toggle, Modal };
        struct Expected {
            Kind kind;
            QString window;
        };
        const QMap<QString, Expected> expected{
            {QStringLiteral("ToolButton15"), {Kind::Service, {}}},  // open: the pick is cancelled
            {QStringLiteral("ToolButton18"), {Kind::Service, {}}},  // copy: the pick is cancelled
            {QStringLiteral("ToolButton1"), {Kind::Toggle, QStringLiteral("FormMain")}},
            {QStringLiteral("ToolButton5"), {Kind::Toggle, QStringLiteral("FormAuflistfenster")}},
            {QStringLiteral("ToolButton2"), {Kind::Toggle, QStringLiteral("FAuflistMessungen")}},
            {QStringLiteral("ToolButton9"), {Kind::Modal, QStringLiteral("FormAuswahl")}},
            {QStringLiteral("ToolButton4"), {Kind::Modal, QStringLiteral("PrintDialog")}},
            {QStringLiteral("ToolButton16"), {Kind::Service, {}}},  // log-on again
            {QStringLiteral("ToolButton17"), {Kind::Modal, QStringLiteral("FInfo")}},
            {QStringLiteral("Schnittstelle2"), {Kind::Modal, QStringLiteral("FormComDev")}},
            {QStringLiteral("Datenbankreorganisation2"), {Kind::Modal, QStringLiteral("ReorgDB")}},
            {QStringLiteral("Prfereingeben2"), {Kind::Modal, QStringLiteral("FormPruef")}},
            {QStringLiteral("Firmenanschrift2"), {Kind::Modal, QStringLiteral("GetAddress")}},
            {QStringLiteral("ToolButton3"), {Kind::Modal, QStringLiteral("FormDialogNew")}},
            {QStringLiteral("SkalaEingeben2"), {Kind::Modal, QStringLiteral("FormSkala")}},
            {QStringLiteral("Kundenanschriffteingeben3"), {Kind::Modal, QStringLiteral("FormKunde")}},
            {QStringLiteral("Urteileingeben2"), {Kind::Modal, QStringLiteral("FormUrteil")}},
            {QStringLiteral("BeschriftungderFelder2"), {Kind::Modal, QStringLiteral("FTexte")}},
            {QStringLiteral("Deutsch1"), {Kind::Service, {}}},
            {QStringLiteral("English1"), {Kind::Service, {}}},
        };
        // Commands that end the program or only drop down a menu are not walked here.
        const QStringList notWalked{QStringLiteral("ToolButton10"), QStringLiteral("ToolButton14")};

        // Every 20 ms the timer closes the active modal widget and records its object name. A
        // modal exec runs its own event loop, so the timer fires inside it and the command's call
        // returns.
        QStringList closedModals;
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, &closer, [&closedModals] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                closedModals.append(modal->objectName());
                modal->close();
            }
        });
        closer.start();

        std::vector<std::pair<QString, std::function<void()>>> commands;
        // A tool button is walked only if its name starts with ToolButton, its QAction named name
        // + "Action" is visible, the button is enabled and it is not in notWalked.
        for (QToolButton *button : FormStart->ToolBar1->findChildren<QToolButton *>()) {
            const QString name = button->objectName();
            // A button that does not fit sits in the tool bar's extension: its action tells.
            const QAction *shown = FormStart->ToolBar1->findChild<QAction *>(name + QStringLiteral("Action"));
            if (name.startsWith(QLatin1String("ToolButton")) && shown && shown->isVisible() && button->isEnabled()
                && !notWalked.contains(name))
                commands.emplace_back(button->objectName(), [button] { button->click(); });
        }
        // Every enabled item of PopupMenu6 except separators is walked as well.
        for (QAction *item : FormStart->PopupMenu6->actions()) {
            if (!item->isSeparator() && item->isEnabled())
                commands.emplace_back(item->objectName(), [item] { item->trigger(); });
        }
        QStringList walked;
        for (const auto &[name, run] : commands) {
            walked.append(name);
            // A reachable command with no row in the table fails here, and the sorted comparison
            // at the end fails for a row whose command was not reachable or not enabled.
            QVERIFY2(expected.contains(name), qPrintable(name));
            const Expected &e = expected[name];
            closedModals.clear();
            switch (e.kind) {
            case Kind::Service:
                run();
                QVERIFY2(closedModals.isEmpty(), qPrintable(name));
                break;
            case Kind::Modal:
                run();
                QCOMPARE(closedModals, QStringList{e.window});
                break;
            case Kind::Toggle: {
                QWidget *window = nullptr;
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (top->objectName() == e.window)
                        window = top;
                QVERIFY2(window, qPrintable(e.window));
                const bool before = window->isVisible();
                run();
                QCOMPARE(window->isVisible(), !before);
                run();
                QCOMPARE(window->isVisible(), before);
                break;
            }
            }
            // No command may close or hide the main window.
            QVERIFY2(FormStart->isVisible(), qPrintable(name));
        }
        QStringList all = expected.keys();
        all.sort();
        walked.sort();
        // walked and the table's keys are sorted the same way, so both must hold the same names,
        // each once.
        QCOMPARE(walked, all);
        // No message box may come up during the whole walk.
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    void minimumSize()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        showMainWindow();
        FormStart->showNormal();
        // A resize to 100 × 100 must be held at the minimum size, at least 400 wide and 500 high.
        FormStart->resize(100, 100);
        QVERIFY(FormStart->width() >= 400);
        QVERIFY(FormStart->height() >= 500);
    }

    void quittingTheLogOnCloses()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        // The scripted log-on sets LogonText to "99999". The activation after showing must then
        // close the main window, set AppClosing and still write Settings/LogFile.
        FormStart->setLogonDialog([] { globals::LogonText = QStringLiteral("99999"); });
        showMainWindow();
        FormStart->FormActivate();
        QTRY_VERIFY(!FormStart->isVisible());
        QVERIFY(globals::isSet(globals::AppClosing));
        QVERIFY(settingsFile().hasKey(QStringLiteral("Settings"), QStringLiteral("LogFile")));
    }

    // A log-on request while the dialog is open (the log-on button, an activation) opens no
    // second dialog; the first showing runs the log-on once even without an activation.
    void oneLogOnDialogAtATime()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        int opened = 0;
        // The scripted log-on itself requests a log-on twice, through Operator1Click and
        // FormActivate, while it is open. opened must stay 1, so neither request opens a second
        // dialog.
        FormStart->setLogonDialog([&opened] {
            ++opened;
            FormStart->Operator1Click();
            FormStart->FormActivate();
            globals::LogonText = QStringLiteral("Anna");
        });
        showMainWindow();
        QTRY_COMPARE(opened, 1);
        // With the first dialog closed, the log-on button opens it again, so opened becomes 2.
        FormStart->Operator1Click();
        QCOMPARE(opened, 2);
    }

    // Esc in the log-on dialog closes it without a log-on. The focus it hands back to the
    // main window opens no second dialog; the user's next activation of the main window does.
    void dismissedLogOnOpensAgainOnTheNextActivation()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        int opened = 0;
        // The scripted log-on runs a real dialog that Esc closes inside its own loop, so LogonText
        // stays unset.
        FormStart->setLogonDialog([&opened] {
            ++opened;
            QDialog dialog(FormStart);
            QTimer::singleShot(0, &dialog, [&dialog] {
                QVERIFY(QTest::qWaitForWindowActive(&dialog));
                QTest::keyClick(&dialog, Qt::Key_Escape);
            });
            dialog.exec();
        });
        showMainWindow();
        QTRY_COMPARE(opened, 1);
        // What the window manager does as the dialog closes.
        FormStart->activateWindow();
        QTRY_VERIFY(FormStart->isActiveWindow());
        QCoreApplication::processEvents();
        QCOMPARE(opened, 1);

        // A real change of the active window, to the measurement list and back, must open the
        // log-on a second time.
        FAuflistMessungen->show();
        FAuflistMessungen->activateWindow();
        QTRY_VERIFY(FAuflistMessungen->isActiveWindow());
        FormStart->activateWindow();
        QTRY_COMPARE(opened, 2);
    }

    void logOnChoosesTheTester()
    {
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        {
            Database db;
            QVERIFY(db.open(path));
            // Two testers with levels 0 and 1. The settings record's ActiveUserCode is 2, and the
            // grid must preselect Bernd.
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"PRUEFER\" (\"Pruefer\", \"Level\") VALUES ('Anna', 0), ('Bernd', 1)")));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"SetUpSt\" (\"ActiveUserCode\") VALUES (2)")));
        }
        start();
        // An empty log-on function makes ChangeUser show the program's PasswordDlg. The posted
        // check runs inside that dialog's modal loop and confirms with dxButton1.
        FormStart->setLogonDialog({});
        QTimer::singleShot(0, PasswordDlg, [] {
            QCOMPARE(PasswordDlg->DBCtrlGrid1->count(), 2);
            QCOMPARE(PasswordDlg->DBCtrlGrid1->currentItem()->text(), QStringLiteral("Bernd"));
            PasswordDlg->dxButton1->click();
        });

        FormStart->ChangeUser();

        // The chosen tester must reach LogonText, the ActiveUserName and ActiveLevel fields of the
        // settings record, and the Operator1 action's text.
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

        // ReorgClick must end in one Information message, a closed sample table, AppClosing set
        // and the main window gone.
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
        // The axis sources and KorrAllowed are set in memory, and Bemerk is edited on the first
        // sample without a post. Closing the main window must store both.
        settable::XAxisSource = 3;
        settable::YAxisSource = 4;
        settable::KorrAllowed = globals::FlagTrue;
        QVERIFY(DM->Table1->first());
        QVERIFY(DM->Table1->setValue(QStringLiteral("Bemerk"), QStringLiteral("posted at close")));
        QVERIFY(FAuflistMessungen->isVisible() && FormMain->isVisible());
        QSignalSpy closed(FormStart, &TFormStart::closed);

        // closed is counted right after close() returns, so it must be emitted during the close
        // itself.
        FormStart->close();

        // The program ends on `closed`; no window of it stays on screen.
        QCOMPARE(closed.count(), 1);
        for (const QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));

        QCOMPARE(DM->a5.queryValue(QStringLiteral("SELECT \"Bemerk\" FROM \"skalen\"")).toString(), QStringLiteral("posted at close"));
        const IniFile ini = settingsFile();
        // Ma/X and Ma/Y1 must hold the axis sources 3 and 4, and Settings/Korr must hold 1 for
        // KorrAllowed.
        QCOMPARE(ini.readInt(QStringLiteral("Ma"), QStringLiteral("X"), 0), 3);
        QCOMPARE(ini.readInt(QStringLiteral("Ma"), QStringLiteral("Y1"), 0), 4);
        QCOMPARE(ini.readInt(QStringLiteral("Settings"), QStringLiteral("Korr"), 0), 1);
        // The list's large-value panels, written at their lowest height.
        QCOMPARE(ini.readInt(QStringLiteral("AM"), QStringLiteral("Label"), 0), 56);
        QVERIFY(globals::isSet(globals::AppClosing));
    }

    // The measurement list opens both curve views; the start shows neither, and the close
    // of the main window closes the analysis first.
    void measurementListOpensTheCurveViews()
    {
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        // Plan 1 with Num1 5, sample 1 on it and two measurements of that sample.
        seed(path, {{R"(INSERT INTO "MessArt" ("Code", "Bezeichnung", "Reihen", "Num1") VALUES (1, 'P', 1, 5))", {}},
                    {R"(INSERT INTO "skalen" ("MainID", "SkalaID", "MessArtCode") VALUES (1, 'S1', 1))", {}},
                    {R"(INSERT INTO "StatMat" ("MainID", "MessungNr") VALUES (1, 1), (1, 2))", {}}});
        start();
        showMainWindow();
        QVERIFY(!FormDataView->isVisible());
        QVERIFY(DM->Table1->first());
        QVERIFY(DM->TStatMat->first());

        auto *overlay = FAuflistMessungen->findChild<QToolButton *>(QStringLiteral("SpeedButton3"));
        QVERIFY(overlay->isEnabled());
        QStringList shown;
        // The posted check runs inside MultiCurve's modal loop. It records the active modal
        // widget's name and MultiCurveToNr, then accepts. With the sample's two measurements,
        // MultiCurveToNr must be "2", and TStatMat must still hold both rows afterwards.
        QTimer::singleShot(0, MultiCurve, [&shown] {
            shown.append(QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName() : QString());
            shown.append(globals::MultiCurveToNr);
            MultiCurve->accept();
        });
        overlay->click();
        QCOMPARE(shown, (QStringList{QStringLiteral("MultiCurve"), QStringLiteral("2")}));
        QCOMPARE(DM->TStatMat->rowCount(), 2);

        auto *analysis = FAuflistMessungen->findChild<QToolButton *>(QStringLiteral("SpeedButton8"));
        QVERIFY(analysis->isEnabled());
        // The analysis button opens FormDataView on the current measurement, whose DBText1 shows
        // "1". Closing the main window must close it first and write DV/Width.
        analysis->click();
        QVERIFY(FormDataView->isVisible());
        QCOMPARE(FormDataView->DBText1->text(), QStringLiteral("1"));
        FormStart->close();
        QVERIFY(!FormDataView->isVisible());
        QVERIFY(settingsFile().hasKey(QStringLiteral("DV"), QStringLiteral("Width")));
    }

    void closeWithEmptySamplesPostsNothing()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        showMainWindow();
        // With no sample, closing must insert none, yet Settings/LogFile must still be written.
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
        // With the motor option off, SwitchHints sets the motor type to 99 and hides ToolButton12
        // and ToolButton13. With it on, the type stays as set, and the Motorfunktionen menu shows
        // for type 1 but not for type 3.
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
        seed(createDatabase(QStringLiteral("Data/standard.abs")),
             {{"INSERT INTO \"SetUpSt\" (\"Reserve\") VALUES (?)", {reserveWithMotor(motorOn)}}});
        start();
        showMainWindow();
        // The type is set after start, so SwitchHints judges this value rather than the one
        // start-up read.
        Motor1->FMotorTyp = motorType;

        FormStart->SwitchHints();

        // Visibility is read from the tool bar's QAction named after the button, since the action,
        // not the button, tells whether the button is shown in the bar.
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

    // The automatic export follows the option the settings record stores, and a change in the
    // options window once that window has stored it.
    void autoExportFollowsTheStoredOption_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("stored off, switched on") << false;
        QTest::newRow("stored on, switched off") << true;
    }
    void autoExportFollowsTheStoredOption()
    {
        QFETCH(bool, stored);
        // A Reserve string of ReserveOptions::Length zeros, with the digit at AutoExportPosition
        // set to 1 or 0.
        const QString reserve = ReserveOptions::withDigit(QString(ReserveOptions::Length, u'0'),
                                                          ReserveOptions::AutoExportPosition, stored ? 1 : 0);
        seed(createDatabase(QStringLiteral("Data/standard.abs")),
             {{"INSERT INTO \"SetUpSt\" (\"Reserve\") VALUES (?)", {reserve}}});
        start();
        showMainWindow();
        FormStart->SwitchHints();
        QCOMPARE(globals::isSet(globals::AutoExportOn), stored);

        // Only the options window's checkbox changes. The second SwitchHints must then follow it,
        // not the stored Reserve.
        GetAddress->findChild<QAbstractButton *>(QStringLiteral("AutoExportYN"))->setChecked(!stored);
        FormStart->SwitchHints();

        QCOMPARE(globals::isSet(globals::AutoExportOn), !stored);
    }

    // The plan editor reads the motor type of the settings record itself.
    void planEditorFollowsTheMotorType_data()
    {
        QTest::addColumn<int>("motorType");
        QTest::addColumn<bool>("speedShown");
        QTest::addColumn<int>("speedMinimum");
        QTest::addColumn<int>("speedMaximum");
        QTest::addColumn<int>("speedStep");
        // Motor type 0 shows the rotary captions and hides the speed bar with range 1..100 by 1.
        // Type 5 shows 10..3600 by 10, and type 1 shows 1..400 by 1.
        QTest::newRow("type 0: rotary captions, no speed") << 0 << false << 1 << 100 << 1;
        QTest::newRow("type 5: speed 10..3600 by 10") << 5 << true << 10 << 3600 << 10;
        QTest::newRow("type 1: speed 1..400") << 1 << true << 1 << 400 << 1;
    }
    void planEditorFollowsTheMotorType()
    {
        QFETCH(int, motorType);
        QFETCH(bool, speedShown);
        QFETCH(int, speedMinimum);
        QFETCH(int, speedMaximum);
        QFETCH(int, speedStep);
        seed(createDatabase(QStringLiteral("Data/standard.abs")),
             {{"INSERT INTO \"SetUpSt\" (\"Reserve\", \"MotorTyp\") VALUES (?, ?)", {reserveWithMotor(true), motorType}},
              {"INSERT INTO \"MessArt\" (\"Bezeichnung\") VALUES (?)", {QStringLiteral("Plan")}}});
        start();
        showMainWindow();
        FormStart->FormActivate();
        // The texts of the database are loaded by now.
        setUiText(TextSlot::RotaryMotorGroup, QStringLiteral("Drehantrieb"));
        setUiText(TextSlot::RotarySpeedUnit, QStringLiteral("Grad/s"));
        QVERIFY(globals::isSet(globals::MotorConnected));

        FMessArt->show();

        const auto *group = FMessArt->findChild<QGroupBox *>(QStringLiteral("GroupBoxMotor"));
        QVERIFY(group->isVisible());
        // Only type 0 takes the rotary group title and the "[Grad/s]" unit label, built as the
        // unit text in brackets.
        QCOMPARE(group->title() == QStringLiteral("Drehantrieb"), motorType == 0);
        QCOMPARE(FMessArt->findChild<QLabel *>(QStringLiteral("Label27"))->text() == QStringLiteral("[Grad/s]"),
                 motorType == 0);
        const auto *speed = FMessArt->findChild<QScrollBar *>(QStringLiteral("UpDown5"));
        QCOMPARE(speed->isVisible(), speedShown);
        QCOMPARE(speed->minimum(), speedMinimum);
        QCOMPARE(speed->maximum(), speedMaximum);
        QCOMPARE(speed->singleStep(), speedStep);
        FMessArt->hide();
    }

    // The motor window's jog buttons carry the plan editor's direction captions.
    void motorWindowShowsThePlanDirections()
    {
        createDatabase(QStringLiteral("Data/standard.abs"));
        start();
        setUiText(TextSlot::LeftDirection, QStringLiteral("nach links"));
        setUiText(TextSlot::RightDirection, QStringLiteral("nach rechts"));
        FormMotor->FormShow();
        const QStringList directions = FMessArt->directionTexts();
        QCOMPARE(directions, (QStringList{QStringLiteral("nach links"), QStringLiteral("nach rechts")}));
        QCOMPARE(FormMotor->findChild<QAbstractButton *>(QStringLiteral("BitBtn1"))->text(), directions.at(0));
        QCOMPARE(FormMotor->findChild<QAbstractButton *>(QStringLiteral("BitBtn3"))->text(), directions.at(1));
    }

    // The program's device set-up window ends its value loop on an overload.
    void deviceSetUpLoopEndsOnOverload()
    {
        // The simulator serves COM 43, which the settings record names through CodeCOM. It streams
        // "123456.0\r", a reading far above the MaxKraft of 500 written below, with 40 as
        // startStreaming's second argument.
        constexpr int Com = 43;
        InstrumentSimulator sim;
        sim.exportAsCom(Com);
        sim.startStreaming("123456.0\r", 40);
        seed(createDatabase(QStringLiteral("Data/standard.abs")),
             {{"INSERT INTO \"GERLIST\" (\"Code\", \"Geraettext\", \"Type\") VALUES (24, 'Messuhr', 'K')", {}},
              {"INSERT INTO \"BaudTxt\" (\"Code\", \"Baud\") VALUES (1, '9600')", {}},
              {"INSERT INTO \"MessArt\" (\"Bezeichnung\") VALUES (?)", {QStringLiteral("Plan")}},
              {"INSERT INTO \"SetUpSt\" (\"CodeGeraet\", \"CodeCOM\", \"CodeBaud\", \"MaxKraft\", \"Reserve\") "
               "VALUES (24, ?, 1, 500, ?)", {Com, reserveWithMotor(false)}}});
        start();
        showMainWindow();
        FormStart->FormActivate();
        setUiText(TextSlot::OverloadMessage, QStringLiteral("Overload"));
        FormComDev->show();
        // A 10 s single-shot guard clicks ToolButton4 if the loop is still running. If it is still
        // active afterwards, the loop ended without it.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, FormComDev, [] {
            FormComDev->findChild<QToolButton *>(QStringLiteral("ToolButton4"))->click();
        });
        guard.start(10000);

        FormComDev->findChild<QToolButton *>(QStringLiteral("ToolButton1"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!FormComDev->valueLoopRunning(), 10000);

        QVERIFY(guard.isActive());
        // After the loop ends, the device job can be cancelled and valueLoopStop returns false.
        // The only dialog shown is the overload text set above.
        QVERIFY(FormTaster5->Heidenhain1->CancelJob());
        QVERIFY(!FormComDev->valueLoopStop());
        QCOMPARE(m_dialogs->shown.size(), 1);
        QCOMPARE(m_dialogs->shown.first().text, QStringLiteral("Overload"));
        FormComDev->close();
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
        // The 50 ms timer fires while StopTimeM(300) runs, so the states read there are those of a
        // busy motor. All four must be disabled then and enabled again after the call returns.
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
            // The dictionary is replaced by DictTextSlots rows holding "D<n>" and "E<n>", so each
            // shown text names its own slot. TEXTE gets a German and an English row, and verdict 1
            // is 'i.O.' for the single measurement.
            QVERIFY(db.execute(QStringLiteral("DELETE FROM \"dictionary\"")));
            for (int slot = 0; slot < globals::DictTextSlots; ++slot)
                QVERIFY(db.execute(QStringLiteral("INSERT INTO \"dictionary\" (\"D\", \"E\") VALUES (?, ?)"),
                                   {QStringLiteral("D%1").arg(slot), QStringLiteral("E%1").arg(slot)}));
            QVERIFY(db.execute(QStringLiteral("DELETE FROM \"TEXTE\"")));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"TEXTE\" (\"Feld1\") VALUES ('Proben-Nr.'), ('Sample no.')")));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"UrteilTxt\" (\"Code\", \"Text\") VALUES (1, 'i.O.')")));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"skalen\" (\"SkalaID\") VALUES ('S1')")));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"StatMat\" (\"MainID\", \"MessungNr\", \"UrteilCode\") VALUES (1, 1, 1)")));
        }
        start();
        showMainWindow();
        auto *openButton = FormStart->ToolBar1->findChild<QToolButton *>(QStringLiteral("ToolButton15"));
        // The tooltip is the slot text passed through plaintext::hint, while the accessible name
        // is the raw slot text.
        QCOMPARE(openButton->toolTip(), plaintext::hint(QStringLiteral("D655")));
        QCOMPARE(openButton->accessibleName(), QStringLiteral("D655"));
        // A copy of the German texts, to check that switching back restores them in full.
        const auto german = globals::DictText;

        FormStart->English1Click();
        QCOMPARE(openButton->toolTip(), plaintext::hint(QStringLiteral("E655")));
        QCOMPARE(openButton->accessibleName(), QStringLiteral("E655"));
        // The windows that stay open follow the switch (they kept the first language before).
        QCOMPARE(FAuflistMessungen->windowTitle(), QStringLiteral("E73"));
        QCOMPARE(FormMain->windowTitle(), QStringLiteral("E27"));
        QCOMPARE(FormAuflistfenster->windowTitle(), QStringLiteral("E72"));
        QCOMPARE(FHeadText->windowTitle(), QStringLiteral("Sample no."));
        QVERIFY2(FormStart->windowTitle().contains(QStringLiteral("E687: ")), qPrintable(FormStart->windowTitle()));
        QCOMPARE(FormStart->findChild<QAction *>(QStringLiteral("EditDictionary1"))->text(),
                 msgText(Msg::EditDictionaryMenu, globals::LangEnglish));
        // The measurement shown reads the verdict in the new language.
        QCOMPARE(DM->TStatMat->asText(QStringLiteral("LookUrteil")), msgText(Msg::VerdictPassed, globals::LangEnglish));
        // English must store 2 as both LastDir/Language and LastDir/LastLanguage, and German must
        // store 1 as Language.
        QCOMPARE(settingsFile().readInt(QStringLiteral("LastDir"), QStringLiteral("Language"), 0), 2);
        QCOMPARE(settingsFile().readInt(QStringLiteral("LastDir"), QStringLiteral("LastLanguage"), 0), 2);

        FormStart->Deutsch1Click();
        QCOMPARE(globals::DictText, german);
        QCOMPARE(openButton->toolTip(), plaintext::hint(QStringLiteral("D655")));
        QCOMPARE(FAuflistMessungen->windowTitle(), QStringLiteral("D73"));
        QCOMPARE(FHeadText->windowTitle(), QStringLiteral("Proben-Nr."));
        QCOMPARE(DM->TStatMat->asText(QStringLiteral("LookUrteil")), QStringLiteral("i.O."));
        QCOMPARE(FormStart->findChild<QAction *>(QStringLiteral("EditDictionary1"))->text(),
                 msgText(Msg::EditDictionaryMenu, globals::LangGerman));
        QCOMPARE(settingsFile().readInt(QStringLiteral("LastDir"), QStringLiteral("Language"), 0), 1);
    }

    // On the delivered database every tool button of the windows the main window shows has a
    // hint and a name a screen reader can speak, in either language.
    void toolButtonsHaveHintsAndNames_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::newRow("German") << "d";
        QTest::newRow("English") << "e";
    }
    void toolButtonsHaveHintsAndNames()
    {
        QFETCH(QString, letter);
        // The delivered database is copied and made owner-writable instead of being created empty,
        // so the check sees the shipped texts.
        const QString path = QDir::current().absoluteFilePath(QStringLiteral("Data/standard.abs"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QVERIFY(QFile::copy(QStringLiteral(VG_STANDARD_DATABASE), path));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        start();
        showMainWindow();
        letter == QLatin1String("d") ? FormStart->Deutsch1Click() : FormStart->English1Click();
        // Two letters in a row in the button text also count as a name a screen reader can speak.
        static const QRegularExpression word(QStringLiteral("\\p{L}{2}"));
        QStringList missing;
        for (QWidget *window : {static_cast<QWidget *>(FormStart), static_cast<QWidget *>(FormMain),
                                static_cast<QWidget *>(FAuflistMessungen), static_cast<QWidget *>(FormAuflistfenster)}) {
            for (QToolButton *button : window->findChildren<QToolButton *>()) {
                // Qt's own overflow button of a tool bar is no control of the program.
                if (!button->isVisibleTo(window) || button->objectName().startsWith(QLatin1String("qt_")))
                    continue;
                const bool named = !button->accessibleName().trimmed().isEmpty() || word.match(button->text()).hasMatch();
                if (button->toolTip().trimmed().isEmpty() || !named)
                    missing << window->objectName() + QLatin1Char('.') + button->objectName();
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // The second start tells the user in a message window (it stays open; the test ends it)
    // and touches no file.
    void secondInstanceTellsAndTouchesNoFile()
    {
        // The test's own SingleInstance holds the folder while a second program process starts
        // there offscreen. The test reads that process's standard error until the German notice
        // appears, then kills it.
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        const QByteArray before = fileHash(path);
        const SingleInstance running(QDir::currentPath());
        QVERIFY(running.isFirst());

        QProcess second;
        second.setWorkingDirectory(QDir::currentPath());
        second.start(QStringLiteral(VG_PROGRAM), {QStringLiteral("-platform"), QStringLiteral("offscreen")});
        QByteArray told;
        // Without a settings file the program speaks German.
        QTRY_VERIFY_WITH_TIMEOUT((told += second.readAllStandardError()).contains("läuft bereits"), 20000);
        second.kill();
        QVERIFY(second.waitForFinished(20000));

        // The second start must leave no userforms.ini, no ".lock" file beside the database and
        // the database's bytes unchanged.
        QVERIFY(!QFile::exists(QStringLiteral("userforms.ini")));
        QVERIFY(!QFile::exists(path + QStringLiteral(".lock")));
        QCOMPARE(fileHash(path), before);
    }

    // In the language of the folder's settings file, German without one.
    void refusedStartTellsWhy_data()
    {
        QTest::addColumn<bool>("lockHeld");
        QTest::addColumn<int>("language");  // 0: no settings file
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("another instance holds the lock")
            << true << 0 << int(SingleInstance::State::Running) << 0 << "läuft bereits";
        QTest::newRow("another instance, English")
            << true << 2 << int(SingleInstance::State::Running) << 0 << "already running";
        QTest::newRow("the lock file cannot be made")
            << false << 0 << int(SingleInstance::State::NoLockFile) << 1 << "Schreibrecht";
    }
    void refusedStartTellsWhy()
    {
        QFETCH(bool, lockHeld);
        QFETCH(int, language);
        QFETCH(int, state);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        if (language != 0) {
            IniFile ini;
            ini.writeInt(QStringLiteral("LastDir"), QStringLiteral("Language"), language);
            QVERIFY(ini.save(QStringLiteral("userforms.ini")));
        }
        // A folder that cannot hold a lock file: its path runs through a plain file.
        QFile plain(QStringLiteral("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // With no held lock, the folder is "plain/sub", which cannot exist because "plain" is a
        // file.
        const QString folder = lockHeld ? QDir::currentPath() : QDir::current().filePath(QStringLiteral("plain/sub"));
        std::optional<SingleInstance> running;
        // The first instance exists only in rows where the lock is held.
        if (lockHeld)
            running.emplace(folder);

        const SingleInstance second(folder);
        QCOMPARE(int(second.state()), state);
        // refuse must return 0 when another instance runs and 1 when no lock file can be made. It
        // shows one message naming the folder in native separators and the row's phrase.
        QCOMPARE(second.refuse(), exitCode);
        QCOMPARE(m_dialogs->shown.size(), 1);
        const QString text = m_dialogs->shown.first().text;
        QVERIFY2(text.contains(QDir::toNativeSeparators(folder)) && text.contains(says), qPrintable(text));
    }

    // SIGTERM and SIGHUP close the main window as the user would: the sample is posted and
    // the settings are written.
    void terminationSignalClosesNormally_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void terminationSignalClosesNormally()
    {
        QFETCH(int, signal);
        const QString path = createDatabase(QStringLiteral("Data/standard.abs"));
        {
            Database db;
            QVERIFY(db.open(path));
            QVERIFY(db.execute(QStringLiteral("INSERT INTO \"skalen\" (\"SkalaID\") VALUES ('S1')")));
        }
        start();
        showMainWindow();
        settable::KorrAllowed = globals::FlagTrue;
        QVERIFY(DM->Table1->first());
        QVERIFY(DM->Table1->setValue(QStringLiteral("Bemerk"), QStringLiteral("posted on signal")));
        // The handler lives for this test's scope and is tied to FormStart.
        const TerminationSignals closeOnSignal(FormStart);
        QSignalSpy closed(FormStart, &TFormStart::closed);

        // raise delivers the signal to this process. The close then happens from the event loop,
        // so the test waits for AppClosing.
        QCOMPARE(::raise(signal), 0);

        QTRY_VERIFY_WITH_TIMEOUT(globals::isSet(globals::AppClosing), 10000);
        QVERIFY(!FormStart->isVisible());
        // The program ends on it: the measurement list and the graph that were open go too.
        QCOMPARE(closed.count(), 1);
        QVERIFY(!FAuflistMessungen->isVisible() && !FormMain->isVisible());
        // A further close must not emit closed a second time.
        FormStart->close();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(DM->a5.queryValue(QStringLiteral("SELECT \"Bemerk\" FROM \"skalen\"")).toString(),
                 QStringLiteral("posted on signal"));
        QCOMPARE(settingsFile().readInt(QStringLiteral("Settings"), QStringLiteral("Korr"), 0), 1);
    }

private:
    // databasefile::create reports a failure only as a warning. The path is returned anyway, and
    // the test's later open or checks fail on it.
    QString createDatabase(const QString &relative)
    {
        const QString path = QDir::current().absoluteFilePath(relative);
        const auto error = databasefile::create(path);
        if (error)
            qWarning("%s", qPrintable(*error));
        return path;
    }

    // Runs each statement with its bound values on the database at `path`.
    static void seed(const QString &path, const QList<std::pair<const char *, QVariantList>> &statements)
    {
        Database db;
        QVERIFY(db.open(path));
        for (const auto &[sql, values] : statements)
            QVERIFY2(db.execute(QString::fromUtf8(sql), values), sql);
    }

    // A Reserve string of zeros with only the motor digit set to 1 or 0.
    static QString reserveWithMotor(bool on)
    {
        return ReserveOptions::withDigit(QString(ReserveOptions::Length, u'0'), ReserveOptions::MotorPosition, on ? 1 : 0);
    }

    // Replaces the log-on dialog with one that only sets LogonText to "Tester"; tests that need
    // another log-on set their own after this.
    void start()
    {
        m_startup = std::make_unique<StartupSequence>();
        m_startup->createAll();
        FormStart->setLogonDialog([] { globals::LogonText = QStringLiteral("Tester"); });
    }

    void showMainWindow()
    {
        // The spy exists before show(), because shown may be emitted inside show() itself. The
        // count is checked first, and only otherwise does the test wait up to 2 s.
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
