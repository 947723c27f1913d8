// Main window. Preparing the maker texts, plan editor and device set-up options is too
// costly for a paint event: it runs on activation and when the current sample or plan changes; a paint event
// never prepares anything. Windows still pending (see pendingwindows.h) are never shown.
#include "formstart.h"

#include "applicationtitle.h"
#include "controlhint.h"
#include "database.h"
#include "fchargen.h"
#include "fdbprojekt.h"
#include "fauflistmessungen.h"
#include "fdict.h"
#include "fheadtext.h"
#include "finfo.h"
#include "fmessart.h"
#include "formauflistfenster.h"
#include "formauswahl.h"
#include "formcomdev.h"
#include "formcomtest.h"
#include "formdataview.h"
#include "formdialognew.h"
#include "formhtmlhelp.h"
#include "formmain.h"
#include "formmesswerte.h"
#include "formmotor.h"
#include "formpruef.h"
#include "formtolgraph.h"
#include "formtollist.h"
#include "getaddress.h"
#include "globals.h"
#include "lookupeditors.h"
#include "messages.h"
#include "modalwindow.h"
#include "motorservice.h"
#include "passworddlg.h"
#include "plaintext.h"
#include "pendingwindows.h"
#include "printdialog.h"
#include "reorgdb.h"
#include "requiredchild.h"
#include "rights.h"
#include "table.h"
#include "tdm.h"
#include "toolbaricons.h"
#include "userformssettings.h"
#include "waitloop.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <utility>

namespace {

constexpr int MinWidth = 400;
constexpr int MinHeight = 500;
constexpr int HintHidePauseMs = 8000;
// A close that found a run going looks again this often until the run's command returned,
constexpr int CloseRetryMs = 20;
// and closes anyway after this long (a box the run shows must not keep the program alive).
constexpr int RunEndGraceMs = 5000;
const QString ProductText = QStringLiteral("VandorSoft");
const QString VersionText = QStringLiteral("9.0");
const QString VersionLetter = QStringLiteral("L");

using Command = void (TFormStart::*)();

// One button of the tool bar, in the order the user sees them.
struct ToolRow {
    const char *name;
    int picture;
    std::optional<TextRef> hint;  // none: a button that is never shown
    Command command;      // nullptr: the command's window is not built yet
    bool visible = true;
};

const ToolRow ToolRows[] = {
    {.name = "ToolButton3", .picture = 2, .hint = TextSlot::NewSampleHint, .command = &TFormStart::ToolButton3Click},
    {.name = "ToolButton15", .picture = 48, .hint = TextSlot::OpenDatabaseCommand, .command = &TFormStart::Open1Click},
    {.name = "ToolButton18", .picture = 8, .hint = TextSlot::CopyDatabaseCommand, .command = &TFormStart::Copy1Click},
    {.name = "ToolButton14", .picture = 17, .hint = TextSlot::SettingsCommand, .command = nullptr},
    {.name = "ToolButton9", .picture = 1, .hint = TextSlot::SearchArchiveHint, .command = &TFormStart::ToolButton9Click},
    {.name = "ToolButton1", .picture = 4, .hint = TextSlot::GraphWindowHint, .command = &TFormStart::GraphikButtClick},
    {.name = "ToolButton5", .picture = 5, .hint = TextSlot::SampleListHint, .command = &TFormStart::ToolButton5AufFensterClick},
    {.name = "ToolButton2", .picture = 7, .hint = TextSlot::MeasurementListHint, .command = &TFormStart::MesswerteClick},
    {.name = "ToolButton4", .picture = 3, .hint = TextSlot::PrintHint, .command = &TFormStart::DruckenClick},
    {.name = "ToolButton13", .picture = 11, .hint = TextSlot::MotorReferenceHint, .command = &TFormStart::ToolButton13Click},
    {.name = "ToolButton12", .picture = 14, .hint = TextSlot::MotorStopHint, .command = &TFormStart::ToolButton12Click},
    {.name = "ToolButton16", .picture = 20, .hint = Msg::LogOnHint, .command = &TFormStart::Operator1Click},
    {.name = "ToolButton17", .picture = 18, .hint = Msg::InfoHint, .command = &TFormStart::Info2Click},
    {.name = "ToolButton10", .picture = 45, .hint = TextSlot::ExitCommand, .command = &TFormStart::Beenden1Click},
    {.name = "ToolButton6", .picture = 6, .hint = {}, .command = nullptr, .visible = false},
    {.name = "ToolButton7", .picture = 9, .hint = TextSlot::ToleranceCurvesCommand, .command = &TFormStart::Toleranzkurven1Click, .visible = false},
    {.name = "ToolButton8", .picture = 10, .hint = {}, .command = nullptr, .visible = false},
    {.name = "ToolButton11", .picture = 12, .hint = {}, .command = nullptr, .visible = false},
    {.name = "autozip", .picture = 13, .hint = {}, .command = nullptr, .visible = false},
};

// One item of a menu: its caption from a text, a field label or a fixed text.
struct MenuRow {
    const char *name;
    std::optional<TextRef> caption = {};
    const char *fieldLabel = nullptr;  // label of this skalen field
    const char *fixedText = nullptr;   // the names of the languages, the product
    Command command = nullptr;         // nullptr: disabled until its window is built
};

const MenuRow SettingsRows[] = {
    {.name = "SkalaEingeben2", .fieldLabel = "LookupSkala", .command = &TFormStart::SkalaEingebenClick},
    {.name = "Prfereingeben2", .fieldLabel = "LookupPruefer", .command = &TFormStart::Prfereingeben2Click},
    {.name = "Kundenanschriffteingeben3", .fieldLabel = "LookKunde", .command = &TFormStart::Kundenanschriffteingeben1Click},
    {.name = "Firmenanschrift2", .caption = TextSlot::CompanyAddressCommand, .command = &TFormStart::Firmenanschrift2Click},
    {.name = "Urteileingeben2", .caption = TextSlot::VerdictTextsCommand, .command = &TFormStart::TextefrBeurteilungbearbeiten1Click},
    {.name = nullptr},
    {.name = "Schnittstelle2", .caption = TextSlot::InterfacesCommand, .command = &TFormStart::Schnittstelle2Click},
    {.name = nullptr},
    {.name = "Datenbankreorganisation2", .caption = TextSlot::MaintenanceCommand, .command = &TFormStart::ReorgClick},
    {.name = "BeschriftungderFelder2", .caption = TextSlot::FieldCaptionsCommand, .command = &TFormStart::BeschriftungderFelder1Click},
    {.name = "Deutsch1", .fixedText = "Deutsch", .command = &TFormStart::Deutsch1Click},
    {.name = "English1", .fixedText = "English", .command = &TFormStart::English1Click},
    {.name = "EditDictionary1", .caption = Msg::EditDictionaryMenu},
};

// Top-level items of the main menu and the items below them.
const MenuRow MainMenuRows[] = {
    {.name = "Datei1", .caption = TextSlot::FileMenu},
    {.name = "Einstellungen", .caption = TextSlot::SettingsCommand},
    {.name = "Motorfunktionen", .caption = TextSlot::MotorFunctionsMenu, .command = &TFormStart::MotorfunktionenClick},
    {.name = "DB1", .caption = TextSlot::DatabaseMenu},
    {.name = "Info1", .fixedText = "VandorSoft"},
};

// The main menu's settings items (the main menu stays hidden).
const MenuRow MainSettingsRows[] = {
    {.name = "ListeBezeichnung1", .fieldLabel = "Bezeichnung", .command = &TFormStart::ListeBezeichnung1Click},
};

const MenuRow FileRows[] = {
    {.name = "DBOpen1", .caption = TextSlot::OpenDatabaseCommand, .command = &TFormStart::Open1Click},
    {.name = "DBCopy1", .caption = TextSlot::CopyDatabaseCommand, .command = &TFormStart::Copy1Click},
    {.name = "Operator1", .command = &TFormStart::Operator1Click},
    {.name = "PRINT1", .caption = TextSlot::PrintHint, .command = &TFormStart::PRINT1Click},
    {.name = nullptr},
    {.name = "Beenden1", .caption = TextSlot::ExitMenu, .command = &TFormStart::Beenden1Click},
};

bool isPending(const QWidget *window)
{
    return !window || qobject_cast<const PendingWindow *>(window);
}

// The windows the main window keeps in front of itself, in the order it raises them.
std::array<QWidget *, 4> dataWindows()
{
    return {FHeadText, FAuflistMessungen, FormAuflistfenster, FormMain};
}

bool isDataWindow(const QWindow *window)
{
    const auto windows = dataWindows();
    return window && std::any_of(windows.begin(), windows.end(), [window](const QWidget *data) {
        return !isPending(data) && data->windowHandle() == window;
    });
}

bool runWindowShowing()
{
    return FormComTest && FormComTest->isVisible();
}

// A pane's tool button hides the pane when it is in sight and otherwise brings it back,
// also from a minimised state (with no task bar, a minimised pane is out of reach but for
// its button). True when the pane shows now.
bool togglePane(QWidget &pane)
{
    if (pane.isVisible() && !pane.isMinimized()) {
        pane.close();
        return false;
    }
    pane.setWindowState(pane.windowState() & ~Qt::WindowMinimized);
    pane.show();
    pane.raise();
    return true;
}

// Closes and shows again a built window that is showing, so that it reads its data anew.
void reopenIfShowing(QWidget *window)
{
    if (!isPending(window) && window->isVisible()) {
        window->close();
        window->show();
    }
}

Table *openSkalen()
{
    return DM && DM->Table1 && DM->Table1->isOpen() ? DM->Table1 : nullptr;
}

// Windows whose geometry the close writes, when they are built.
struct GeometryRow {
    QWidget *(*window)();
    userforms::Window section;
};

} // namespace

TFormStart::TFormStart(Session &session, QWidget *parent)
    : QMainWindow(parent)
    , ToolBar1(new QToolBar(this))
    , PopupMenu6(new QMenu(this))
    , HelpInfo(new QMenu(this))
    , Image1(new QLabel(this))
    , m_session(session)
    , m_closeRetry(new QTimer(this))
{
    setObjectName(QStringLiteral("FormStart"));
    // Once the user has gone to another of the program's windows after a dismissed log-on,
    // the next activation of the main window is theirs and brings the log-on again.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *window) {
        if (window && window != windowHandle())
            m_logOnDismissed = false;
        if (isDataWindow(window))
            scheduleRunWindowForward();
    });
    globals::LogonText.clear();
    // The program folder is not writable here, so the folder the program is started in
    // serves as its folder throughout: settings file, Motor.ini and Data/ live there.
    globals::AppDir = QDir::currentPath() + QLatin1Char('/');
    globals::LastMotorPlanCode = globals::NoMotorPlan;

    setMinimumSize(MinWidth, MinHeight);
    // Without a window manager a maximised state is not applied: start screen-sized then.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    PopupMenu6->setObjectName(QStringLiteral("PopupMenu6"));
    HelpInfo->setObjectName(QStringLiteral("HelpInfo"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    setCentralWidget(Image1);
    buildToolBar();
    buildMenus();
    ToolBar1->hide();
    qApp->installEventFilter(this);
    m_closeRetry->setSingleShot(true);
    m_closeRetry->setInterval(CloseRetryMs);
    connect(m_closeRetry, &QTimer::timeout, this, &QWidget::close);
    connect(&m_session, &Session::optionsChanged, this, &TFormStart::optionsApplied);
}

TFormStart::~TFormStart()
{
    qApp->removeEventFilter(this);
}

void TFormStart::buildToolBar()
{
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setOrientation(Qt::Vertical);
    ToolBar1->setIconSize(QSize(28, 28));
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::RightToolBarArea, ToolBar1);
    for (const ToolRow &row : ToolRows) {
        auto *button = new QToolButton(ToolBar1);
        button->setObjectName(QLatin1String(row.name));
        button->setIcon(ToolBarIcons::icon(row.picture));
        button->setIconSize(QSize(28, 28));
        button->setFixedSize(43, 39);
        button->setAutoRaise(true);
        button->setToolTipDuration(HintHidePauseMs);
        if (row.command)
            connect(button, &QToolButton::clicked, this, row.command);
        else
            button->setEnabled(false);
        QAction *action = ToolBar1->addWidget(button);
        action->setObjectName(QLatin1String(row.name) + QStringLiteral("Action"));
        action->setVisible(row.visible);
        m_toolButtons.append(button);
    }
    m_referenceButton = &requiredChild<QToolButton>(*ToolBar1, QStringLiteral("ToolButton13"));
    m_printButton = &requiredChild<QToolButton>(*ToolBar1, QStringLiteral("ToolButton4"));
    m_tableButtons = requiredChildren<QToolButton>(*ToolBar1, {"ToolButton15", "ToolButton18"});
    QToolButton &settings = requiredChild<QToolButton>(*ToolBar1, QStringLiteral("ToolButton14"));
    settings.setMenu(PopupMenu6);
    settings.setPopupMode(QToolButton::InstantPopup);
    settings.setEnabled(true);
    QToolButton &info = requiredChild<QToolButton>(*ToolBar1, QStringLiteral("ToolButton17"));
    info.setMenu(HelpInfo);
    info.setPopupMode(QToolButton::MenuButtonPopup);
    info.setFixedSize(43 + 12, 39);
}

void TFormStart::buildMenus()
{
    const auto addRows = [this](QMenu *menu, const auto &rows) {
        for (const MenuRow &row : rows) {
            if (!row.name) {
                menu->addSeparator();
                continue;
            }
            QAction *action = menu->addAction(row.fixedText ? QString::fromUtf8(row.fixedText) : QString());
            action->setObjectName(QLatin1String(row.name));
            if (row.command)
                connect(action, &QAction::triggered, this, row.command);
            else
                action->setEnabled(false);
        }
    };
    addRows(PopupMenu6, SettingsRows);
    QAction *info2 = HelpInfo->addAction(QStringLiteral("Info"));
    info2->setObjectName(QStringLiteral("Info2"));
    connect(info2, &QAction::triggered, this, &TFormStart::Info2Click);
    // The help pages, from the help menu or F1 over the main window.
    m_helpItem = HelpInfo->addAction(msgText(Msg::HelpMenuItem));
    m_helpItem->setObjectName(QStringLiteral("Hilfe1"));
    m_helpItem->setShortcut(QKeySequence::HelpContents);
    addAction(m_helpItem);
    connect(m_helpItem, &QAction::triggered, this, [] { openHelpPage(WindowsHelpPage); });

    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuRow &row : MainMenuRows) {
        if (row.command) {
            QAction *action = bar->addAction(QString());
            action->setObjectName(QLatin1String(row.name));
            connect(action, &QAction::triggered, this, row.command);
            continue;
        }
        QMenu *menu = bar->addMenu(row.fixedText ? QString::fromUtf8(row.fixedText) : QString());
        menu->setObjectName(QLatin1String(row.name) + QStringLiteral("Menu"));
        menu->menuAction()->setObjectName(QLatin1String(row.name));
        if (qstrcmp(row.name, "Datei1") == 0)
            addRows(menu, FileRows);
        else if (qstrcmp(row.name, "Einstellungen") == 0)
            addRows(menu, MainSettingsRows);
    }
}

QAction *TFormStart::menuItem(const char *name) const
{
    return findChild<QAction *>(QLatin1String(name));
}

void TFormStart::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        FormShow();
    }
}

void TFormStart::FormShow()
{
    ToolBar1->show();
    for (QAction *item : menuBar()->actions())
        item->setVisible(false);
    menuBar()->hide();
    if (FInfo)
        Image1->setPixmap(FInfo->Image2->pixmap());

    if (globals::isSet(globals::NoDatabase) && FDBProjekt)
        FDBProjekt->openDatabase();
    if (globals::isSet(globals::AppClosing)) {
        QTimer::singleShot(0, this, &QWidget::close);
        emit shown();
        return;
    }

    if (globals::LangLetter == QLatin1String("d"))
        Deutsch1Click();
    else if (globals::LangLetter == QLatin1String("e"))
        English1Click();

    globals::SetMakerTexts();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, globals::MainFormColor);
    setPalette(palette);
    Image1->setAutoFillBackground(true);
    Image1->setPalette(palette);

    setListTitles();
    userforms::readArchiveDir();
    userforms::readSettings();
    ChangeCaption();
    if (QAction *db1 = menuItem("DB1"))
        db1->setVisible(false);
    if (GetAddress)
        GetAddress->Prepare();
    SwitchHints();
    connectDataWindows();
    EditSkalaIDChange();
    for (QWidget *window : {static_cast<QWidget *>(FAuflistMessungen), static_cast<QWidget *>(FormAuflistfenster),
                            static_cast<QWidget *>(FormMain), static_cast<QWidget *>(FHeadText)})
        if (!isPending(window))
            window->show();

    if (DM) {
        for (Table *table : {DM->Table1, DM->TabMessArt})
            if (table) {
                connect(table, &Table::rowChanged, this, &TFormStart::schedulePrepare, Qt::UniqueConnection);
                connect(table, &Table::viewChanged, this, &TFormStart::schedulePrepare, Qt::UniqueConnection);
            }
    }
    // A newly started program's main window is the active one. Where the window manager does
    // not activate it (or there is none), its activation work runs all the same, so that the
    // log-on comes; an activation that follows finds it running or done.
    activateWindow();
    QTimer::singleShot(0, this, &TFormStart::FormActivate);
    emit shown();
}

void TFormStart::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_firstShowDone) {
        raiseDataWindows();
        QTimer::singleShot(0, this, [this] {
            // The focus coming back from a log-on closed without one is not the user
            // activating the main window: the dialog would open again at once.
            if (!std::exchange(m_logOnDismissed, false))
                FormActivate();
        });
    }
}

void TFormStart::raiseDataWindows()
{
    // The maximised main window is the backdrop of the data windows: activating it (a click
    // on its tool bar, the end of the log-on) must not bury them. A modal dialog stays on top.
    if (QApplication::activeModalWidget())
        return;
    for (QWidget *window : dataWindows())
        if (!isPending(window) && window->isVisible())
            window->raise();
    scheduleRunWindowForward();
}

void TFormStart::scheduleRunWindowForward()
{
    if (m_runWindowForwardScheduled || !runWindowShowing())
        return;
    m_runWindowForwardScheduled = true;
    // After the click that activated a window has done its work: a menu it drops down
    // keeps the keyboard while it is open.
    QTimer::singleShot(0, this, [this] {
        m_runWindowForwardScheduled = false;
        if (!runWindowShowing() || QApplication::activePopupWidget())
            return;
        FormComTest->raise();
        // A question the run (or a command) asks stands in front of the run window.
        QWidget *front = QApplication::activeModalWidget();
        if (front)
            front->raise();
        else
            front = FormComTest;
        front->activateWindow();
    });
}

void TFormStart::FormActivate()
{
    if (m_activating || globals::isSet(globals::AppClosing) || globals::isSet(globals::NoDatabase))
        return;
    m_activating = true;
    prepareWindows();
    SwitchHints();
    if (globals::LogonText.isEmpty())
        ChangeUser();
    if (!globals::isSet(globals::AppClosing))
        ChangeCaption();
    m_activating = false;
}

void TFormStart::schedulePrepare()
{
    if (m_prepareScheduled || globals::isSet(globals::AppClosing) || globals::isSet(globals::NoDatabase))
        return;
    m_prepareScheduled = true;
    QTimer::singleShot(0, this, [this] {
        prepareWindows();
        m_prepareScheduled = false;
    });
}

void TFormStart::prepareWindows()
{
    if (globals::isSet(globals::NoDatabase))
        return;
    // Prepare moves the plan cursor; the changes it causes need no second pass.
    m_prepareScheduled = true;
    globals::SetMakerTexts();
    if (GetAddress)
        GetAddress->Prepare();
    if (FMessArt)
        FMessArt->Prepare();
    if (FormComDev)
        FormComDev->Prepare();
    m_prepareScheduled = false;
}

void TFormStart::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (width() < MinWidth)
        resize(MinWidth, height());
    if (height() < MinHeight)
        resize(width(), MinHeight);
}

void TFormStart::ChangeCaption()
{
    if (QAction *info1 = menuItem("Info1"))
        info1->setText(ProductText);
    userforms::readProjectName();
    applicationtitle::set(ProductText + QStringLiteral("  ") + VersionText + VersionLetter + QLatin1Char(' '));
    QString file = globals::DatabaseFile;
    file.chop(4);
    setWindowTitle(globals::CompanyText + QLatin1Char(' ') + ProductText + QLatin1Char(' ') + VersionText + VersionLetter
                   + QStringLiteral(" * ") + uiText(TextSlot::DatabaseMenu) + QStringLiteral(": ") + file);
}

void TFormStart::SwitchHints()
{
    m_session.applyStoredOptions();
}

void TFormStart::optionsApplied(const Session::Options &options)
{
    if (options.hintsOn())
        GetAllHints();
    const bool motorOn = options.motorConnected();
    if (m_motor)
        m_motor->applyMotorOption(motorOn);
    for (const char *name : {"ToolButton12", "ToolButton13"})
        if (QAction *action = ToolBar1->findChild<QAction *>(QLatin1String(name) + QStringLiteral("Action")))
            action->setVisible(motorOn);
    if (QAction *motorMenu = menuItem("Motorfunktionen")) {
        motorMenu->setVisible(motorOn && !(m_motor && m_motor->motorType() == MotorTyp3Berger));
        menuBar()->setVisible(motorMenu->isVisible());
    }
}

void TFormStart::GetAllHints()
{
    if (QAction *op = menuItem("Operator1")) {
        const Table *setup = DM && DM->TabSetUp && DM->TabSetUp->isOpen() ? DM->TabSetUp : nullptr;
        op->setText(plaintext::caption(setup ? setup->asText(QStringLiteral("ActiveUserName")) : QString()));
    }
    for (int i = 0; i < int(std::size(ToolRows)); ++i)
        if (ToolRows[i].hint)
            setHintAndName(m_toolButtons[i], ToolRows[i].hint->text());
    const Table *skalen = DM ? DM->Table1 : nullptr;
    const auto caption = [skalen](const MenuRow &row) {
        if (row.fixedText)
            return QString::fromUtf8(row.fixedText);
        if (row.fieldLabel)
            return skalen ? skalen->label(QLatin1String(row.fieldLabel)) : QString();
        return row.caption ? row.caption->text() : QString();
    };
    for (const std::span<const MenuRow> rows : {std::span<const MenuRow>(SettingsRows), std::span<const MenuRow>(FileRows),
                                                std::span<const MenuRow>(MainSettingsRows), std::span<const MenuRow>(MainMenuRows)})
        for (const MenuRow &row : rows)
            if (row.name && qstrcmp(row.name, "Operator1") != 0)
                if (QAction *action = menuItem(row.name))
                    action->setText(plaintext::caption(caption(row)));
    m_helpItem->setText(msgText(Msg::HelpMenuItem));
    if (FormAuflistfenster)
        FormAuflistfenster->setWindowTitle(uiText(TextSlot::SampleListTitle));
    // The optional sample fields follow the switches of the caption row.
    const Table *texts = DM ? DM->TabTexte : nullptr;
    if (FHeadText && texts && texts->isOpen()) {
        const std::array<const char *, 5> switches{"F5CB", "F6CB", "F7CB", "F8CB", "F9CB"};
        for (int i = 0; i < int(switches.size()); ++i)
            FHeadText->showOptionalField(i, texts->value(QLatin1String(switches[std::size_t(i)])).toBool());
    }
}

void TFormStart::setListTitles()
{
    if (FAuflistMessungen)
        FAuflistMessungen->setWindowTitle(uiText(TextSlot::MeasurementListTitle));
    if (FormMain)
        FormMain->setWindowTitle(uiText(TextSlot::GraphWindowTitle));
}

void TFormStart::ChangeLanguage()
{
    if (DM)
        DM->GetLabels();
    update();
    GetAllHints();
    setListTitles();
    if (m_firstShowDone)
        ChangeCaption();
    // The sample header stays open; its captions follow the new field labels.
    if (FHeadText && m_firstShowDone)
        FHeadText->setUpFrame();
    for (QWidget *window : {static_cast<QWidget *>(FormAuflistfenster), static_cast<QWidget *>(FAuflistMessungen),
                            static_cast<QWidget *>(FormMain)})
        reopenIfShowing(window);
}

void TFormStart::ChangeUser()
{
    // One log-on dialog at a time: a request while it is open (the log-on button, another
    // activation) is the log-on already running.
    if (m_loggingOn)
        return;
    m_loggingOn = true;
    if (m_logonDialog)
        m_logonDialog();
    else if (PasswordDlg)
        PasswordDlg->exec();
    m_loggingOn = false;
    m_logOnDismissed = globals::LogonText.isEmpty();
    GetAllHints();
    if (globals::LogonText == QLatin1String(TPasswordDlg::QuitText))
        close();
}

void TFormStart::SaveDataBaseFast()
{
    if (DM && DM->a5.isOpen())
        DM->a5.flush();
}

void TFormStart::Beenden1Click()
{
    close();
}

void TFormStart::Deutsch1Click()
{
    if (FDict)
        FDict->chooseLanguage(TFDict::Language::German);
    ChangeLanguage();
}

void TFormStart::English1Click()
{
    if (FDict)
        FDict->chooseLanguage(TFDict::Language::English);
    ChangeLanguage();
}

void TFormStart::Open1Click()
{
    if (FormMain)
        FormMain->BarOff();
    if (FDBProjekt)
        FDBProjekt->openDatabase();
    reopenIfShowing(FormMain);
    ChangeCaption();
    reopenIfShowing(FAuflistMessungen);
}

void TFormStart::Copy1Click()
{
    if (FormMain)
        FormMain->BarOff();
    if (FDBProjekt)
        FDBProjekt->copyDatabase();
}

void TFormStart::ReorgClick()
{
    if (!m_working)
        return;
    for (QWidget *window : {static_cast<QWidget *>(FormAuflistfenster), static_cast<QWidget *>(FormMain),
                            static_cast<QWidget *>(FormTolList), static_cast<QWidget *>(FormTolGraph)})
        if (!isPending(window))
            window->close();
    TReorgDB window(*m_working, this);
    connect(&window, &TReorgDB::programMustEnd, this, &QWidget::close, Qt::QueuedConnection);
    const ProgramWide<TReorgDB>::Binding shown(ReorgDB, window);
    window.exec();
}

void TFormStart::MotorfunktionenClick()
{
    if (FormMotor)
        FormMotor->exec();
}

void TFormStart::ToolButton13Click()
{
    if (!m_motor)
        return;
    m_motor->ensureOpen();
    m_motor->referenceRun();
}

void TFormStart::ToolButton12Click()
{
    if (m_motor)
        m_motor->stop();
}

void TFormStart::setDeviceActivity(bool motorBusy, bool tablesInUse)
{
    m_referenceButton->setEnabled(!motorBusy);
    for (QToolButton *button : m_tableButtons)
        button->setEnabled(!tablesInUse);
    for (const char *name : {"DBOpen1", "DBCopy1", "Datenbankreorganisation2"})
        if (QAction *item = menuItem(name))
            item->setEnabled(!tablesInUse);
}

void TFormStart::Operator1Click()
{
    ChangeUser();
}

void TFormStart::Prfereingeben2Click()
{
    if (FormPruef && CheckManageTesters())
        FormPruef->exec();
}

void TFormStart::Firmenanschrift2Click()
{
    if (!GetAddress)
        return;
    GetAddress->exec();
    SwitchHints();
}

void TFormStart::Info2Click()
{
    if (FInfo)
        FInfo->exec();
}

void TFormStart::ToolButton3Click()
{
    if (FormDialogNew)
        FormDialogNew->exec();
}

void TFormStart::newSampleMade(qint64 mainId)
{
    // A sample the selection in force hides stays unshown; the one shown before stays.
    m_session.showNewSample(mainId);
    update();
    SaveDataBaseFast();
}

void TFormStart::Toleranzkurven1Click()
{
    if (!FormTolList)
        return;
    // Outside the plan editor the data windows show again afterwards, on the sample the
    // graph showed before.
    if (FormMain)
        FormMain->StoreMyMessNr();
    FormTolList->showWithPointsAndGraph();
    if (FAuflistMessungen)
        FAuflistMessungen->show();
    if (FormMain) {
        FormMain->show();
        FormMain->ReadMyMessNr();
    }
}

void TFormStart::SkalaEingebenClick()
{
    TFormSkala(*DM, this).exec();
}

void TFormStart::Kundenanschriffteingeben1Click()
{
    TFormKunde(*DM, this).exec();
}

void TFormStart::TextefrBeurteilungbearbeiten1Click()
{
    TFormUrteil(*DM, this).exec();
}

void TFormStart::BeschriftungderFelder1Click()
{
    TFTexte window(*DM, this);
    connect(&window, &TFTexte::captionsApplied, this, [this] {
        SwitchHints();
        // The sample header shows the new captions at once; the sample list shows them
        // when it opens again.
        if (FHeadText)
            FHeadText->setUpFrame();
        if (FormAuflistfenster)
            FormAuflistfenster->close();
    });
    window.exec();
}

void TFormStart::ListeBezeichnung1Click()
{
    if (FBezeichnung)
        FBezeichnung->exec();
}

// Runs once, at the first showing.
void TFormStart::connectDataWindows()
{
    // The print menu prints measurements of the current sample: without one there is nothing.
    if (DM && DM->TStatMat) {
        const auto printable = [this] { m_printButton->setEnabled(!DM->TStatMat->isEmpty()); };
        connect(DM->TStatMat, &Table::viewChanged, this, printable);
        connect(DM->TStatMat, &Table::rowChanged, this, printable);
        printable();
    }
    if (!FHeadText)
        return;
    // The header announces every move of the sample row (a user's in a grid or navigator
    // among them) and the choice of the sample's plan.
    connect(FHeadText, &TFHeadText::sampleChanged, &m_session, &Session::followCurrentSample);
    connect(FHeadText, &TFHeadText::measurementListRequested, this, [] {
        if (FAuflistMessungen)
            FAuflistMessungen->show();
    });
    connect(FHeadText, &TFHeadText::captionClicked, this, [this](const QString &label) {
        // The plan of a sample under measurement stays as it is.
        if (label == QLatin1String("Label8") && m_session.runState() == Session::RunState::Idle)
            GerteingebenClick();
        const std::pair<const char *, Command> editors[] = {
            {"Label1", &TFormStart::ToolButton3Click},
            {"Label2", &TFormStart::Kundenanschriffteingeben1Click},
            {"Label3", &TFormStart::SkalaEingebenClick},
            {"Label27", &TFormStart::TextefrBeurteilungbearbeiten1Click},
        };
        for (const auto &[caption, command] : editors)
            if (label == QLatin1String(caption))
                (this->*command)();
    });
}

void TFormStart::ToolButton9Click()
{
    if (!FormAuswahl)
        return;
    // The selection narrows the sample table these windows show; they are shown afresh after it.
    const std::array<QWidget *, 3> lists{FormAuflistfenster, FAuflistMessungen, FormMain};
    for (QWidget *window : lists)
        if (!isPending(window))
            window->close();
    FormAuswahl->exec();
    for (QWidget *window : lists)
        if (!isPending(window))
            window->show();
    // The sample the selection left current was announced while these windows were closed:
    // shown again, they take it.
    m_session.followCurrentSample();
}

void TFormStart::DruckenClick()
{
    PRINT1Click();
}

void TFormStart::PRINT1Click()
{
    if (PrintDialog)
        PrintDialog->exec();
}

void TFormStart::GraphikButtClick()
{
    if (FormMain && togglePane(*FormMain))
        FormMain->ShowGraph();
}

void TFormStart::ToolButton5AufFensterClick()
{
    if (FormAuflistfenster)
        togglePane(*FormAuflistfenster);
}

void TFormStart::MesswerteClick()
{
    if (FAuflistMessungen)
        togglePane(*FAuflistMessungen);
}

void TFormStart::Schnittstelle2Click()
{
    if (FormComDev)
        runModal(*FormComDev);
    SwitchHints();
    FormActivate();
}

void TFormStart::GerteingebenClick()
{
    if (!FMessArt)
        return;
    FMessArt->exec();
    EditSkalaIDChange();
    FMessArt->setEnabled(true);
}

void TFormStart::EditSkalaIDChange()
{
    m_session.followCurrentSample();
}

bool TFormStart::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !m_session.options().hintsOn())
        return true;
    // A click on the main window raises it on the desktop even when it is active already, and
    // no activation follows that would bring the data windows back in front of it.
    if (event->type() == QEvent::MouseButtonPress && m_firstShowDone && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this)
        raiseDataWindows();
    return QMainWindow::eventFilter(watched, event);
}

void TFormStart::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (runPending()) {
        event->ignore();
        m_closeRetry->start();
        return;
    }
    m_closed = true;
    if (FormDataView && FormDataView->isVisible())
        FormDataView->close();
    m_closeRetry->stop();
    if (m_session.options().motorConnected() && m_motor)
        m_motor->closeForExit();
    if (Table *skalen = openSkalen(); skalen && !skalen->isEmpty()) {
        skalen->edit();
        postOrTell(*skalen);
        SaveDataBaseFast();
    }
    globals::AppClosing = globals::FlagTrue;
    writeLayout();
    event->accept();
    hideOtherWindows();
    emit closed();
}

bool TFormStart::runPending()
{
    if (!FormComTest)
        return false;
    const bool running = FormComTest->running();
    // Once a run was stopped for the close, its command (storing and judging the
    // measurement) still runs below the wait it returns from.
    const bool commandReturning = m_closeAsked.isValid() && WaitLoop::depth() > 0;
    if (!running && !commandReturning)
        return false;
    if (!m_closeAsked.isValid()) {
        m_closeAsked.start();
        FormComTest->stopRun();
    }
    // A run that does not end in time (a box it shows waits for an answer) does not keep
    // the program alive: ending the message loop ends the waits it is in.
    return m_closeAsked.elapsed() < RunEndGraceMs;
}

void TFormStart::hideOtherWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            window->hide();
}

void TFormStart::writeLayout()
{
    const GeometryRow rows[] = {
        {.window = []() -> QWidget * { return FAuflistMessungen; }, .section = userforms::Window::AM},
        {.window = []() -> QWidget * { return FormMesswerte; }, .section = userforms::Window::Mes},
        {.window = []() -> QWidget * { return FormDataView; }, .section = userforms::Window::DV},
        {.window = []() -> QWidget * { return FormMain; }, .section = userforms::Window::Ma},
        {.window = []() -> QWidget * { return FChargen; }, .section = userforms::Window::CH},
        {.window = []() -> QWidget * { return FHeadText; }, .section = userforms::Window::ST},
    };
    for (const GeometryRow &row : rows) {
        const QWidget *window = row.window();
        if (isPending(window))
            continue;
        // The windows are placed by this geometry (without the frame) when they are created.
        const QRect placed = window->geometry();
        userforms::writeGeometry(row.section,
                                 {.height = placed.height(), .top = placed.top(), .width = placed.width(), .left = placed.left()},
                                 window->isMaximized());
    }
    // The panel heights go with the list's geometry, kept as it was while maximised.
    if (!isPending(FAuflistMessungen) && !FAuflistMessungen->isMaximized())
        userforms::writePanelHeights(FAuflistMessungen->panelHeights());
    globals::savedAxes.write().SavedXAxisSource = globals::XAxisSource;
    globals::savedAxes.write().SavedY1AxisSource = globals::YAxisSource;
    globals::savedAxes.write().SavedY2AxisSource = globals::Y2AxisSource;
    userforms::writeAxisSources();
    userforms::writeSettings();
}
