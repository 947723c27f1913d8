// The main window: the right-hand tool bar, the hidden main menu, the settings and help
// pop-up menus, the first showing, the activation work, the caption, the option switch
// (hints, automatic export, motor), the log-on at start and the ordered close.
#pragma once

#include "programwide.h"
#include "session.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <array>
#include <functional>

class MotorService;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QTimer;
class WorkingDatabase;

class TFormStart : public QMainWindow
{
    Q_OBJECT
public:
    // FormCreate: LogonText cleared, AppDir := the program folder, LastMotorPlanCode 9999.
    // Follows the options `session` applies; `session` must outlive the window.
    explicit TFormStart(Session &session, QWidget *parent = nullptr);
    ~TFormStart() override;

    // The working database of the maintenance and project commands (not owned).
    void setWorkingDatabase(WorkingDatabase *working) { m_working = working; }
    // The motor commands of the motor buttons, the motor option and the close (not owned;
    // must outlive the window). Without them the motor buttons do nothing.
    void setMotorService(MotorService &commands) { m_motor = &commands; }

    // First showing: tool bar, hidden menus, picture, database pick when none, language,
    // colour, captions, settings, option switch, the data windows that exist.
    void FormShow();
    // Each activation: prepares the windows, switches the options, runs the log-on while
    // nobody is logged on, rebuilds the caption. Does nothing while closing or without database.
    void FormActivate();
    // The work the main window redoes for the current sample and plan: maker texts and
    // colours, the options of the plan editor and the device set-up window.
    void prepareWindows();
    // Application title "VandorSoft  9.0L " and the caption with the database file.
    void ChangeCaption();
    // Has the session apply the stored options for hints, automatic export and motor.
    void SwitchHints();
    // Runs the log-on dialog (unless it is open already); "99999" closes the main window.
    void ChangeUser();
    // Makes everything written so far durable in the database file.
    void SaveDataBaseFast();
    // Tool button hints and menu captions in the current language.
    void GetAllHints();
    // Applies the loaded texts: field labels, hints and captions.
    void ChangeLanguage();

    // Commands of the tool bar and menus.
    void Beenden1Click();
    void Deutsch1Click();
    void English1Click();
    void Open1Click();
    void Copy1Click();
    void ReorgClick();
    void Operator1Click();
    void MotorfunktionenClick();  // the manual motor window, modal
    void ToolButton13Click();     // motor to its reference point, connecting first when needed
    void ToolButton12Click();     // motor stop
    void Prfereingeben2Click();   // the tester window, for testers who may manage testers
    void Firmenanschrift2Click(); // the options and protocol header window, then the options apply
    void Info2Click();
    void ToolButton3Click();      // the new-sample dialog, for testers who may make samples
    // The tolerance curves with their point editor and graph; afterwards the measurement
    // list and the graph show again, on the sample shown before.
    void Toleranzkurven1Click();
    // The lookup editors of the settings menu and the sample header, made for the command.
    void SkalaEingebenClick();
    void Kundenanschriffteingeben1Click();
    void TextefrBeurteilungbearbeiten1Click();
    void BeschriftungderFelder1Click();  // the field captions; "übernehmen" renews the hints
    void ListeBezeichnung1Click();

    // Commands and services of the data windows (graph, lists, sample header, plans).
    void ToolButton9Click();            // search: the archive selection, modal, with the lists closed
    void DruckenClick();                // print: runs PRINT1Click
    void PRINT1Click();                 // the print menu, modal
    // The panes' buttons, usable whatever the sample: each hides its pane when it is in
    // sight and brings it back otherwise, also after the program closed it or it was
    // minimised.
    void GraphikButtClick();            // graph window on/off
    void ToolButton5AufFensterClick();  // sample list on/off
    void MesswerteClick();              // measurement list on/off
    void Schnittstelle2Click();         // device set-up window, modal; then hints and activation
    void GerteingebenClick();           // test-plan editor, modal; then the plan is applied
    // Has the session follow the current sample's plan, which the graph and the
    // measurement list follow in turn.
    void EditSkalaIDChange();
    // After the new-sample dialog made sample `mainId`: the session shows it (the windows
    // take its plan), the database is saved.
    void newSampleMade(qint64 mainId);

    // While the motor driver is busy its reference run is disabled; while any driver is
    // busy or a value loop runs, the commands that would close the tables they read
    // (database pick, copy, reorganisation) are disabled. Stop stays enabled.
    void setDeviceActivity(bool motorBusy, bool tablesInUse);

    // The log-on dialog run by ChangeUser (tests replace it); returns after it closed.
    void setLogonDialog(std::function<void()> dialog) { m_logonDialog = std::move(dialog); }

    QToolBar *ToolBar1;
    QMenu *PopupMenu6;  // settings
    QMenu *HelpInfo;    // help and info
    QLabel *Image1;

signals:
    // The first showing has finished (also when it ended the program).
    void shown();
    // The main window has closed: the close sequence has run and every other window is
    // hidden. The program's message loop ends on it.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void buildMenus();
    void connectDataWindows();
    // Hints on or off, the motor commands shown or hidden by `options`.
    void optionsApplied(const Session::Options &options);
    // Captions of the measurement list and graph windows in the current language.
    void setListTitles();
    void schedulePrepare();
    void writeLayout();
    // A close during a run first stops it as the Stop button does; true while the run or
    // its command goes on, so that the close is tried again (for a few seconds at most).
    bool runPending();
    void hideOtherWindows();
    // Restacks the shown data windows above the main window, the run window last.
    void raiseDataWindows();
    // While the run window shows, it comes in front of the data windows and takes the
    // keyboard (so that Stop is in sight and Esc reaches it) once the event at hand is
    // done; a modal question stays in front of it and keeps the keyboard.
    void scheduleRunWindowForward();
    QAction *menuItem(const char *name) const;

    // The tool-bar buttons in the order of the tool table, and those the window switches.
    QList<QToolButton *> m_toolButtons;
    QToolButton *m_referenceButton = nullptr;
    QToolButton *m_printButton = nullptr;
    std::array<QToolButton *, 2> m_tableButtons{};  // table maintenance: off while a run uses the tables
    QAction *m_helpItem = nullptr;

    Session &m_session;
    WorkingDatabase *m_working = nullptr;
    MotorService *m_motor = nullptr;
    std::function<void()> m_logonDialog;
    bool m_firstShowDone = false;
    bool m_activating = false;
    bool m_loggingOn = false;
    // A log-on dialog has just closed without a log-on; the main window's next activation
    // is the focus returning from it.
    bool m_logOnDismissed = false;
    bool m_prepareScheduled = false;
    bool m_runWindowForwardScheduled = false;
    bool m_closed = false;
    QTimer *m_closeRetry;
    QElapsedTimer m_closeAsked;
};

inline ProgramWide<TFormStart> FormStart;
