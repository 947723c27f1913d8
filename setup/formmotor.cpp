// The manual motor window: layout, texts, the jog rows and the buttons; every motor action
// goes through the motor commands.
#include "formmotor.h"

#include "controlhint.h"
#include "globals.h"
#include "messages.h"
#include "motorservice.h"
#include "plaintext.h"
#include "userdialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// One jog button: its caption, its step (speed, move and the type-3 program it starts).
struct JogRow {
    // Ties the row to its button: m_jogButtons holds BitBtn<number> at index number - 1, and
    // jogClick finds the row by this number.
    int number;                // BitBtn<number>
    // Null for the two direction rows, whose caption comes from named instead; applyTexts uses
    // named when it is set, else steps.
    const char *steps;         // the caption of a step button
    std::optional<Msg> named = {};  // the caption of a direction button
    // Passed unchanged to MotorService::jog on each click; plus and minus rows of the same size
    // share a program number, and only the plus row sets programAsLetter.
    MotorService::Jog step;   // travel times MotorDirection
    // Only minus rows name a partner, the plus row of the same step size; jogClick shows that
    // button again after the jog.
    int plusPartner;           // the button made visible again; 0 = none
};

// The order sets the grid: entry i goes to row i / 2, column i % 2, so each plus step sits left of
// its minus step; e.g. "- 10" at index 3 lands in row 1, column 1. The 0.1 and 0.01 steps run with
// handlingSpeed false.
constexpr JogRow jogRows[] = {
    {.number = 1, .steps = nullptr, .named = Msg::TowardMotor,
     .step = {.travelMM = 100, .handlingSpeed = true, .program = 0, .programAsLetter = false}, .plusPartner = 0},
    {.number = 3, .steps = nullptr, .named = Msg::AwayFromMotor,
     .step = {.travelMM = -100, .handlingSpeed = true, .program = 0, .programAsLetter = false}, .plusPartner = 0},
    {.number = 7, .steps = "+ 10",
     .step = {.travelMM = 10, .handlingSpeed = true, .program = 1, .programAsLetter = true}, .plusPartner = 0},
    {.number = 8, .steps = "- 10",
     .step = {.travelMM = -10, .handlingSpeed = true, .program = 1, .programAsLetter = false}, .plusPartner = 7},
    {.number = 9, .steps = "+ 1",
     .step = {.travelMM = 1, .handlingSpeed = true, .program = 2, .programAsLetter = true}, .plusPartner = 0},
    {.number = 10, .steps = "- 1",
     .step = {.travelMM = -1, .handlingSpeed = true, .program = 2, .programAsLetter = false}, .plusPartner = 9},
    {.number = 2, .steps = "+ 0.1",
     .step = {.travelMM = 0.1, .handlingSpeed = false, .program = 3, .programAsLetter = true}, .plusPartner = 0},
    {.number = 4, .steps = "- 0.1",
     .step = {.travelMM = -0.1, .handlingSpeed = false, .program = 3, .programAsLetter = false}, .plusPartner = 2},
    {.number = 5, .steps = "+ 0.01",
     .step = {.travelMM = 0.01, .handlingSpeed = false, .program = 4, .programAsLetter = true}, .plusPartner = 0},
    {.number = 6, .steps = "- 0.01",
     .step = {.travelMM = -0.01, .handlingSpeed = false, .program = 4, .programAsLetter = false}, .plusPartner = 5},
};

// The external switch states by the controller's input digit.
constexpr Msg switchTexts[] = {
    Msg::AllSwitchesClosed, Msg::Switches13Closed, Msg::Switches23Closed, Msg::Switch3Closed,
    Msg::Switches12Closed,  Msg::Switch1Closed,    Msg::Switch2Closed,    Msg::NoSwitchClosed,
};

// Creates a text-only tool button owned by the bar and appends it; the constructor stores the
// result and connects its click.
QToolButton *toolButton(QToolBar *bar, const char *name)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

} // namespace

TFormMotor::TFormMotor(MotorService &commands, QWidget *parent)
    : QDialog(parent)
    , m_commands(commands)
{
    setObjectName(QStringLiteral("FormMotor"));
    setFixedSize(302, 712);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QToolBar(this);
    bar->setOrientation(Qt::Vertical);
    m_toolButton1 = toolButton(bar, "ToolButton1");
    m_toolButton5 = toolButton(bar, "ToolButton5");
    m_toolBEndPos = toolButton(bar, "ToolBEndPos");
    m_toolButton2 = toolButton(bar, "ToolButton2");
    m_toolBKopfPos = toolButton(bar, "ToolBKopfPos");
    m_toolBExtern = toolButton(bar, "ToolBExtern");
    m_toolButton4 = toolButton(bar, "ToolButton4");
    m_toolBOptikPos = toolButton(bar, "ToolBOptikPos");
    layout->addWidget(bar);

    connect(m_toolButton1, &QToolButton::clicked, this, &TFormMotor::ButtonInitClick);
    connect(m_toolButton5, &QToolButton::clicked, this, &TFormMotor::ButtonCancelClick);
    connect(m_toolBEndPos, &QToolButton::clicked, this, &TFormMotor::ToolBEndPosClick);
    connect(m_toolButton2, &QToolButton::clicked, this, &TFormMotor::ToolButton2Click);
    connect(m_toolBKopfPos, &QToolButton::clicked, this, &TFormMotor::ToolBKopfPosClick);
    connect(m_toolBExtern, &QToolButton::clicked, this, &TFormMotor::ToolBExternClick);
    connect(m_toolButton4, &QToolButton::clicked, this, &TFormMotor::ToolButton4Click);
    connect(m_toolBOptikPos, &QToolButton::clicked, this, &TFormMotor::ToolBOptikPosClick);

    m_groupBox1 = new QGroupBox(this);
    m_groupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(m_groupBox1);
    // Sized to ten so each number 1..10 in jogRows has a slot; the numbers are not in table order,
    // so slots are filled by number, not by loop position.
    m_jogButtons.resize(10);
    for (const JogRow &row : jogRows) {
        auto *b = new QPushButton(m_groupBox1);
        b->setObjectName(QStringLiteral("BitBtn%1").arg(row.number));
        m_jogButtons[row.number - 1] = b;
        // The row's position in jogRows, from the pointer difference; it is used only for the grid
        // cell.
        const int index = static_cast<int>(&row - jogRows);
        grid->addWidget(b, index / 2, index % 2);
        // The number is captured by value, so each button passes its own BitBtn number.
        connect(b, &QPushButton::clicked, this, [this, n = row.number] { jogClick(n); });
    }
    layout->addWidget(m_groupBox1);

    m_bitBtnStop = new QPushButton(this);
    m_bitBtnStop->setObjectName(QStringLiteral("BitBtnStop"));
    connect(m_bitBtnStop, &QPushButton::clicked, this, &TFormMotor::BitBtnStopClick);
    layout->addWidget(m_bitBtnStop);

    m_groupBox4 = new QGroupBox(this);
    m_groupBox4->setObjectName(QStringLiteral("GroupBox4"));
    auto *box4 = new QVBoxLayout(m_groupBox4);
    auto *lookMotorTyp = new QComboBox(m_groupBox4);
    lookMotorTyp->setObjectName(QStringLiteral("LookMotorTyp"));
    m_lookMotorCom = new QComboBox(m_groupBox4);
    m_lookMotorCom->setObjectName(QStringLiteral("LookMotorCom"));
    box4->addWidget(lookMotorTyp);
    box4->addWidget(m_lookMotorCom);
    // The port group is built but hidden; changeMask and reject still switch whether it is
    // enabled.
    m_groupBox4->hide();
    layout->addWidget(m_groupBox4);
    layout->addStretch();

    // The pop-up menu offers the two positions but stores nothing.
    auto *popup = new QMenu(this);
    // Both actions start with empty text; applyTexts fills them on each show.
    m_popupItems = {popup->addAction(QString()), popup->addAction(QString())};
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Busy changes of the motor commands enable or disable the controls through applyBusy for as
    // long as the window exists.
    connect(&m_commands, &MotorService::busyChanged, this, &TFormMotor::applyBusy);
    connect(this, &QWidget::customContextMenuRequested, popup,
            [this, popup](const QPoint &at) { popup->popup(mapToGlobal(at)); });
}

TFormMotor::~TFormMotor() = default;

bool TFormMotor::event(QEvent *e)
{
    // Runs on every activation, not only the first, so the motor settings are read again each time
    // the window becomes active.
    if (e->type() == QEvent::WindowActivate)
        FormCreate();
    return QDialog::event(e);
}

void TFormMotor::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

bool TFormMotor::MotorDlgConnected() const
{
    return m_commands.lineOpen();
}

void TFormMotor::FormCreate()
{
    m_commands.readSettings();
}

void TFormMotor::applyBusy(bool busy)
{
    // With the line closed the connected controls stay as setConnectedControls left them; without
    // this return, a busy change to false would enable them with no open line.
    if (!MotorDlgConnected())
        return;
    // Stop and close stay usable: they are how a running command is ended.
    for (QWidget *w : std::initializer_list<QWidget *>{m_groupBox1, m_toolButton1, m_toolButton2, m_toolButton4,
                                                       m_toolBEndPos, m_toolBOptikPos, m_toolBKopfPos, m_toolBExtern})
        w->setEnabled(!busy);
}

void TFormMotor::setConnectedControls(bool on)
{
    // The connect and close buttons are not in this list, so they stay usable while the line is
    // closed.
    for (QWidget *w : std::initializer_list<QWidget *>{m_groupBox1, m_toolButton2, m_toolButton4, m_toolBEndPos,
                                                       m_toolBOptikPos, m_toolBKopfPos, m_bitBtnStop, m_toolBExtern})
        w->setEnabled(on);
}

void TFormMotor::FormShow()
{
    // Each show starts disconnected: the line is forgotten and the controls that need it are
    // disabled until ButtonInitClick or a stop opens it.
    m_commands.forgetLine();
    setConnectedControls(false);
    if (m_hooks.preparePlanEditor)
        m_hooks.preparePlanEditor();

    QPalette pal = palette();
    if (globals::FormColor.isValid()) {
        pal.setColor(QPalette::Window, globals::FormColor);
        setPalette(pal);
    }
    applyTexts();

    // applyTexts has already set the standard captions; the hook's first two items replace those
    // of BitBtn1 and BitBtn3, and only when it returns at least two.
    if (m_hooks.directionTexts) {
        const QStringList items = m_hooks.directionTexts();
        if (items.size() >= 2) {
            m_jogButtons[0]->setText(items.at(0));
            m_jogButtons[2]->setText(items.at(1));
        }
    }
}

void TFormMotor::applyTexts()
{
    setWindowTitle(uiText(TextSlot::MoveMotorTitle));
    m_groupBox1->setTitle(uiText(TextSlot::JogGroup));
    m_groupBox1->setToolTip(plaintext::hint(uiText(TextSlot::JogHint)));
    struct ToolText {
        QToolButton *button;
        TextRef caption;
        TextRef hint;
    };
    const ToolText tools[] = {
        {m_toolButton1, TextSlot::ConnectButton, Msg::ConnectMotorHint},
        {m_toolButton5, TextSlot::CloseButton, Msg::CloseMotorHint},
        {m_toolBEndPos, TextSlot::ReferenceRunButton, TextSlot::ReferenceRunHint},
        {m_toolButton2, TextSlot::SaveReferenceButton, TextSlot::SaveReferenceHint},
        {m_toolBKopfPos, Msg::LimitSwitchOpenerCaption, Msg::LimitSwitchOpenerHint},
        {m_toolBExtern, TextSlot::ExternalSwitchesButton, TextSlot::ExternalSwitchesHint},
        {m_toolButton4, TextSlot::InitialiseControllerButton, TextSlot::InitialiseControllerHint},
        {m_toolBOptikPos, Msg::LimitSwitchCloserCaption, Msg::LimitSwitchCloserHint},
    };
    for (const ToolText &tool : tools) {
        // TextRef lets a caption or hint come from either a UI text slot or a message, as the
        // table mixes both.
        tool.button->setText(tool.caption.text());
        setHintAndName(tool.button, tool.hint.text());
    }
    for (const JogRow &row : jogRows)
        m_jogButtons[row.number - 1]->setText(row.named ? msgText(*row.named) : QString::fromLatin1(row.steps));
    m_bitBtnStop->setText(uiText(TextSlot::StopButton));
    m_popupItems[0]->setText(msgText(Msg::SaveAsOpticsPosition));
    m_popupItems[1]->setText(msgText(Msg::SaveAsHeadPosition));
    m_lookMotorCom->setToolTip(plaintext::hint(msgText(Msg::MotorPortChangeHint)));
}

void TFormMotor::changeMask()
{
    // Called once the line is open: enables the connected controls and disables the port group
    // while the line stays open; reject enables the group again.
    setConnectedControls(true);
    m_groupBox4->setEnabled(false);
}

void TFormMotor::ButtonInitClick()
{
    // The controls change only when openLine reports success; a failed open leaves the window in
    // its disconnected state.
    if (m_commands.openLine())
        changeMask();
}

void TFormMotor::ButtonCancelClick()
{
    reject();
}

void TFormMotor::reject()
{
    // Esc and the title bar's close leave the window as its close button does: a motor still
    // moving from a jog or a reference run must not go on once nobody can press Stop.
    m_commands.closeLine();
    // Enables the port group again that changeMask disabled.
    m_groupBox4->setEnabled(true);
    QDialog::reject();
}

void TFormMotor::BitBtnStopClick()
{
    // Stop before any connect connects first: the window shows the connected controls then.
    const bool wasConnected = MotorDlgConnected();
    m_commands.stop();
    // changeMask runs only when the stop itself opened the line, not when the line was already
    // open.
    if (!wasConnected && MotorDlgConnected())
        changeMask();
}

void TFormMotor::jogClick(int number)
{
    // A click that arrives while a jog started here has not yet returned is ignored.
    if (m_jogBusy)
        return;
    const JogRow *row = nullptr;
    for (const JogRow &r : jogRows)
        if (r.number == number)
            row = &r;
    if (!row)
        return;
    m_jogBusy = true;
    QPushButton *button = m_jogButtons[number - 1];
    // The clicked button is hidden for the duration of the jog call and shown again after it
    // returns.
    button->hide();
    m_commands.jog(row->step);
    button->show();
    // For a minus row its plus partner is shown as well.
    if (row->plusPartner > 0)
        m_jogButtons[row->plusPartner - 1]->show();
    m_jogBusy = false;
}

void TFormMotor::ToolBEndPosClick()
{
    m_commands.referenceRun();
}

void TFormMotor::ToolButton2Click()
{
    m_commands.zero();
}

void TFormMotor::ToolButton4Click()
{
    m_commands.initialiseController();
}

void TFormMotor::ToolBExternClick()
{
    const std::optional<QString> reply = m_commands.readSwitchInputs();
    // No reply from the controller means nothing is shown.
    if (!reply)
        return;
    bool ok = false;
    // A reply that is not a whole number is reported with the reply itself in the error text.
    const int state = reply->toInt(&ok);
    if (!ok) {
        showError(msgText(Msg::NotAnInteger).arg(*reply));
        return;
    }
    // The controller's digit indexes switchTexts; e.g. a reply of "5" shows the text for switch 1
    // closed, while any value outside 0..7 leaves the text empty so only the underscores show.
    const QString text = state >= 0 && state <= 7 ? msgText(switchTexts[state]) : QString();
    // The switch text is framed by 20 underscores before and 18 after, between two line breaks.
    showMessage(QStringLiteral("\n") + QString(20, u'_') + text + QString(18, u'_') + QStringLiteral("\n"));
}

void TFormMotor::ToolBKopfPosClick()
{
    m_commands.limitSwitchesOpener();
}

void TFormMotor::ToolBOptikPosClick()
{
    m_commands.limitSwitchesCloser();
}
