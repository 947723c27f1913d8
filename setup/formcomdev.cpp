// TFormComDev: the window stays thin; opening the channels is DeviceSetup, the option
// positions ReserveOptions, the speed measurement SpeedCheck and the sensor copy
// SensorWriteBack. The value loop runs from a timer, one reading per tick; it ends when
// channel 1 is cancelled, the close button sets valueLoopStop, the window closes or hides,
// or the program quits. A reading in progress when the window goes is cancelled.
#include "formcomdev.h"

#include "channelcommands.h"
#include "commap.h"
#include "controlhint.h"
#include "cursorhelpers.h"
#include "devicefacts.h"
#include "fieldbinding.h"
#include "formreadings.h"
#include "formtaster5.h"
#include "globals.h"
#include "heidenhain6.h"
#include "lookupcombobox.h"
#include "messages.h"
#include "motor1.h"
#include "motorini.h"
#include "motorservice.h"
#include "overloadcheck.h"
#include "reserveoptions.h"
#include "sensorwriteback.h"
#include "serialline.h"
#include "stoptime.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"
#include "userdialogs.h"
#include "waitloop.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

ProgramWide<TFormComDev> FormComDev;

namespace {

// Reserve position of the correction-factor option of the options window.
constexpr int CorrectionPosition = 12;
// The highest COM number the port list probes; ports above it are never listed.
constexpr int HighestComInList = 64;
// The pause between value-loop ticks, during which the event loop runs.
constexpr int ValueLoopPauseMs = 20;

Table &setUp()
{
    return *DM->TabSetUp;
}

// Fixed-point, width 10.
QString fixed(double value, int decimals)
{
    // Right-aligned in ten characters; e.g. 3.14159 with 4 decimals gives "    3.1416".
    return QStringLiteral("%1").arg(value, 10, 'f', decimals);
}

QLabel *namedLabel(const char *name, const QString &text = {})
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

TFormComDev::TFormComDev(Parts parts, MotorService *motorService, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint),
      m_parts(parts),
      m_motorService(motorService),
      m_speed(std::make_unique<::SpeedCheck>())
{
    setObjectName(QStringLiteral("FormComDev"));
    // DeviceSetup opens the channels. Its motor port is read anew from the motor settings file at
    // each call, not once here.
    m_setup = std::make_unique<DeviceSetup>(DeviceSetup::Parts{
        .channels = parts.channels, .commands = parts.commands, .drive = parts.drive,
        .setUp = *DM->TabSetUp, .plan = *DM->TabMessArt,
        .motorCom = [] { return MotorIni::read(MotorIni::path()).IniComPort; }, .wait = {}});
    // A cancel inside the setup re-enables channel A, tells the user, drops the record's edits and
    // closes this window through CancelComs().
    m_setup->setCancelComs([this] { CancelComs(); });
    buildWindow();
    m_valueTimer = new QTimer(this);
    // The timer is single-shot, and valueTick() starts it again only after its reading has
    // finished, so ticks never pile up behind a slow device.
    m_valueTimer->setSingleShot(true);
    connect(m_valueTimer, &QTimer::timeout, this, &TFormComDev::valueTick);
    // Quitting ends the loop and cancels any reading still waiting for its device.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TFormComDev::endValueLoop);
}

TFormComDev::~TFormComDev() = default;

void TFormComDev::setSpeedClock(::SpeedCheck::Clock clock)
{
    // The new measurement replaces the old one, so any step state gathered so far is dropped.
    m_speed = std::make_unique<::SpeedCheck>(std::move(clock));
}

void TFormComDev::buildWindow()
{
    Table &record = setUp();

    // Channel A: device, COM number, baud rate, correction factor, sensor.
    m_groupA = new QGroupBox;
    m_groupA->setObjectName(QStringLiteral("GroupBoxA"));
    auto *device = new LookupComboBox(record, QStringLiteral("LookGeraet"), DM->TGeraet);
    device->setObjectName(QStringLiteral("DBLookupComboBox4"));
    m_comEdit = new QLineEdit;
    m_comEdit->setObjectName(QStringLiteral("Edit1"));
    // The edit is read-only, so the COM number changes only through the scroll bar, which stores
    // each step at once.
    m_comEdit->setReadOnly(true);
    m_comEdit->setMaximumWidth(50);
    m_comUpDown = new QScrollBar(Qt::Vertical);
    m_comUpDown->setObjectName(QStringLiteral("UpDown1"));
    // Allows COM 1 to 99, inverted so that the upper arrow raises the number the way a spin box
    // does.
    m_comUpDown->setRange(1, 99);
    m_comUpDown->setInvertedControls(true);
    m_comUpDown->setInvertedAppearance(true);
    // Matched to the edit's height so that the pair reads as one spin control.
    m_comUpDown->setFixedHeight(m_comEdit->sizeHint().height());
    connect(m_comUpDown, &QScrollBar::valueChanged, this, &TFormComDev::comStepped);
    auto *baud = new LookupComboBox(record, QStringLiteral("LookBoud"), DM->Tabbaud);
    baud->setObjectName(QStringLiteral("DBLookupComboBox6"));
    m_factor = new QLineEdit;
    m_factor->setObjectName(QStringLiteral("DBEdit5"));
    // Ties the factor edit to the record's Korrekturfaktor field.
    new FieldBinding(record, QStringLiteral("Korrekturfaktor"), m_factor);
    m_sensor = new LookupComboBox(record, QStringLiteral("LookSensorA"), DM->TabSensor);
    m_sensor->setObjectName(QStringLiteral("DBLookupComboBox3"));
    // Picking a sensor copies it to channel 1 at once, through sensorChosen().
    connect(m_sensor, &LookupComboBox::closeUp, this, &TFormComDev::sensorChosen);

    auto *comRow = new QHBoxLayout;
    comRow->addWidget(m_comEdit);
    comRow->addWidget(m_comUpDown);
    comRow->addStretch();
    auto *form = new QFormLayout(m_groupA);
    m_deviceCaption = namedLabel("Label1");
    form->addRow(m_deviceCaption, device);
    form->addRow(namedLabel("Label2", QStringLiteral("COM")), comRow);
    form->addRow(namedLabel("Label3", QStringLiteral("Baud")), baud);
    m_factorCaption = namedLabel("Label4");
    form->addRow(m_factorCaption, m_factor);
    m_sensorCaption = namedLabel("Label13");
    form->addRow(m_sensorCaption, m_sensor);

    // Live values: channel A's main and second value; the rest belongs to hidden panels.
    auto *values = new QGridLayout;
    const char *valueNames[] = {"ValK1", "ValK2", "ValK3", "ValK4", "ValK5", "ValK6"};
    const char *captionNames[] = {"Kanal1", "Kanal2", "Kanal3", "Kanal4"};
    QFont big = font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    // Builds six value panels in double-size bold type. Indexes 2 to 5 get their texts in
    // valueTick() but stay hidden here; only index 3 is shown again, by ShowValues().
    for (int i = 0; i < 6; ++i) {
        m_valK[i] = namedLabel(valueNames[i], QStringLiteral(" "));
        m_valK[i]->setFont(big);
        m_valK[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_valK[i]->setMinimumWidth(220);
        m_valK[i]->setFrameShape(QFrame::Panel);
        m_valK[i]->setFrameShadow(QFrame::Sunken);
        // Only the first four panels have captions, and only the first two of those are visible.
        if (i < 4) {
            m_channelCaptions[i] = namedLabel(captionNames[i]);
            m_channelCaptions[i]->setVisible(i < 2);
            values->addWidget(m_channelCaptions[i], i, 0);
        }
        values->addWidget(m_valK[i], i, 1);
        m_valK[i]->setVisible(i < 2);
    }

    // Options kept in Reserve: read by other windows, shown in none of this layout's panels.
    auto *options = new QWidget;
    options->setObjectName(QStringLiteral("PanelOptions"));
    m_motorYN = new QCheckBox;
    m_motorYN->setObjectName(QStringLiteral("MotorYN"));
    m_useCom2 = new QCheckBox;
    m_useCom2->setObjectName(QStringLiteral("UseCom2"));
    m_useMotorPos = new QCheckBox;
    m_useMotorPos->setObjectName(QStringLiteral("useMotorPos"));
    auto *mmAngle = new QGroupBox;
    mmAngle->setObjectName(QStringLiteral("LMDRadioGroup1"));
    m_mmAngle = new QButtonGroup(this);
    auto *mmLayout = new QHBoxLayout(mmAngle);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton;
        b->setObjectName(QStringLiteral("LMDRadioGroup1%1").arg(i));
        // Button ids 0 (mm) and 1 (angle) are the digit stored at ReserveOptions::AnglePosition.
        m_mmAngle->addButton(b, i);
        mmLayout->addWidget(b);
        m_mmAngleButtons[i] = b;
    }
    for (QCheckBox *box : {m_motorYN, m_useCom2, m_useMotorPos})
        connect(box, &QCheckBox::clicked, this, &TFormComDev::UseCom2Exit);
    connect(m_mmAngle, &QButtonGroup::idClicked, this, &TFormComDev::LMDRadioGroup1Change);
    auto *optionLayout = new QVBoxLayout(options);
    for (QWidget *w : std::initializer_list<QWidget *>{m_motorYN, m_useCom2, m_useMotorPos, mmAngle})
        optionLayout->addWidget(w);
    m_speedLabel = namedLabel("Label18");
    m_rpmLabel = namedLabel("Label20");
    optionLayout->addWidget(m_speedLabel);
    optionLayout->addWidget(m_rpmLabel);
    options->hide();

    // Tool bar: connection test, port list, close.
    auto *tools = new QToolBar;
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_testButton = new QToolButton;
    m_testButton->setObjectName(QStringLiteral("ToolButton1"));
    connect(m_testButton, &QToolButton::clicked, this, &TFormComDev::Button1Click);
    m_portsButton = new QToolButton;
    m_portsButton->setObjectName(QStringLiteral("ToolButton29"));
    connect(m_portsButton, &QToolButton::clicked, this, &TFormComDev::ToolButton29Click);
    m_closeButton = new QToolButton;
    m_closeButton->setObjectName(QStringLiteral("ToolButton4"));
    connect(m_closeButton, &QToolButton::clicked, this, &TFormComDev::Button2Click);
    // Back and close share Button2Click(), which stops the loop, stores the record, cancels the
    // channels and closes the window.
    m_backButton = new QToolButton;
    m_backButton->setObjectName(QStringLiteral("BtBack"));
    connect(m_backButton, &QToolButton::clicked, this, &TFormComDev::Button2Click);
    for (QToolButton *b : {m_testButton, m_portsButton, m_closeButton, m_backButton})
        tools->addWidget(b);

    m_ports = new QListWidget;
    m_ports->setObjectName(QStringLiteral("ListBox1"));
    m_ports->setMaximumWidth(120);
    // The port list is shown only once ToolButton29Click() fills it.
    m_ports->hide();

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(m_groupA);
    left->addLayout(values);
    left->addStretch();
    middle->addLayout(left);
    middle->addWidget(m_ports);
    m_status = namedLabel("StatusLine");
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);

    auto *layout = new QVBoxLayout(this);
    setMinimumWidth(560);
    layout->addWidget(tools);
    layout->addLayout(middle);
    layout->addWidget(m_status);
    layout->addWidget(options);
}

// Button1Click() locks channel A's group after a successful opening; a failed opening unlocks it
// here, so the user can change the device or port.
DeviceSetup::Result TFormComDev::InitCom()
{
    const DeviceSetup::Result result = m_setup->InitCom();
    if (result == DeviceSetup::Result::Failed)
        m_groupA->setEnabled(true);
    return result;
}

DeviceSetup::Result TFormComDev::InitCom2()
{
    // Passes the second-port check to the setup, which decides from it about channel B.
    return m_setup->InitCom2(m_useCom2->isChecked());
}

void TFormComDev::SpeedCheck(double position, double distance)
{
    // Device A's facts decide whether the step is taken as an angle through CountsPerDegree.
    const bool rotaryDrive = DeviceFacts::of(DeviceSetup::deviceCodeA(setUp())).speedFromAngle;
    // Only steps that yield a result update the labels; otherwise they keep their last text.
    if (const auto shown = m_speed->step(position, distance, rotaryDrive, globals::CountsPerDegree)) {
        m_speedLabel->setText(shown->speed);
        m_rpmLabel->setText(shown->rpm);
    }
}

// Loads the window from the record: the COM number into edit and scroll bar, and the Reserve
// options into the hidden checks. ChangeMMWinkel() then sets the angle mode and jog distance from
// the radio choice.
void TFormComDev::Prepare()
{
    Table &record = setUp();
    m_comEdit->setText(record.asText(QStringLiteral("CodeCOM")));
    {
        // Blocked so that setting the value does not run comStepped() and edit the record.
        const QSignalBlocker block(m_comUpDown);
        m_comUpDown->setValue(record.asInt(QStringLiteral("CodeCOM")));
    }
    const ReserveOptions::Options options = ReserveOptions::read(record.asText(QStringLiteral("Reserve")));
    m_motorYN->setChecked(options.motor);
    m_useCom2->setChecked(options.useCom2);
    m_useMotorPos->setChecked(options.useMotorPos);
    // An angle index that has no button leaves the previous choice checked.
    if (QAbstractButton *item = m_mmAngle->button(options.angleIndex))
        item->setChecked(true);
    ChangeMMWinkel();
}

// Copies the current sensor row to `channel` through SensorWriteBack, naming it by the combo's
// text, and passes the second-port check along.
void TFormComDev::WriteSensor(int channel)
{
    SensorWriteBack(setUp(), *DM->TabSensor, m_parts.commands)
        .WriteSensor(channel, m_sensor->currentText(), m_useCom2->isChecked());
}

void TFormComDev::sensorChosen()
{
    // The chosen sensor becomes the current row of the sensor table, which is copied.
    DM->TabSensor->locate(QStringLiteral("Code"), setUp().value(QStringLiteral("CodeSkala")));
    WriteSensor(1);
}

void TFormComDev::comStepped(int value)
{
    // Each scroll step is stored in the record at once and then mirrored in the read-only edit.
    Table &record = setUp();
    record.edit();
    record.setValue(QStringLiteral("CodeCOM"), value);
    postOrTell(record);
    m_comEdit->setText(QString::number(value));
}

bool TFormComDev::correctionShown() const
{
    // The factor edit is offered only when the Reserve digit at CorrectionPosition is non-zero;
    // FormShow() and FormCloseQuery() both ask this.
    return ReserveOptions::digitAt(setUp().asText(QStringLiteral("Reserve")), CorrectionPosition) != 0;
}

void TFormComDev::resetMotorPosition()
{
    // Starts the motor's turn count at zero before a test or a value loop, but only when a motor
    // part exists.
    if (m_parts.motor)
        m_parts.motor->MotorTurns = 0;
}

// Runs the connection test. It refuses while the loop runs or while no maximum force is set. With
// a motor connected, it opens the motor line first, then channels A and B. The value loop starts
// only when A opened and B did not collide.
void TFormComDev::Button1Click()
{
    if (m_loopRunning)
        return;
    m_testButton->setEnabled(false);
    resetMotorPosition();
    m_valueLoopStop = false;
    m_status->clear();
    // A missing MaxKraft stops the test before any port is touched.
    if (setUp().asText(QStringLiteral("MaxKraft")).trimmed().isEmpty()) {
        showMessage(uiText(TextSlot::MaxForceMissing));
        m_testButton->setEnabled(true);
        return;
    }
    m_parts.overload.GetKraftMAx();
    const QString channel = channelADescription();
    showTestState(TestState::Trying, channel);
    bool opened = false;
    {
        // Opening a port whose device does not answer blocks until the device's time-outs
        // have passed: the wait cursor and the status line say meanwhile what is tried.
        const BusyCursor busy;
        // The motor line opens before the channels, and a ComError set by that opening ends the
        // test with the test button enabled again.
        if (globals::isSet(globals::MotorConnected) && m_motorService && m_parts.motor) {
            m_motorService->readSettings();
            (void)m_motorService->openLine();   // a failed opening has told the user and set ComError
            // CurHandlingSpeed is taken from the motor list's current row, and only while the
            // window is visible and the motor list exists.
            if (isVisible() && DM->TMotlist)
                MotorSettings.CurHandlingSpeed = quint16(DM->TMotlist->asInt(QStringLiteral("HandlingSpeed")));
            if (globals::isSet(globals::ComError)) {
                // The motor's own message has said what failed.
                m_status->clear();
                m_testButton->setEnabled(true);
                return;
            }
            if (m_motorService->lineOpen()) {
                m_parts.motor->setFAbort(false);
                m_parts.motor->setFOnline(true);
            }
        }
        // A channel that did not open has nothing to show: no value loop on it.
        opened = InitCom() == DeviceSetup::Result::Opened && InitCom2() != DeviceSetup::Result::Collision;
    }
    if (!opened) {
        showTestState(TestState::Failed, channel);
        m_testButton->setEnabled(true);
        return;
    }
    showTestState(TestState::Connected, channel);
    // Channel A's settings stay locked while connected; InitCom() failing, CancelComs() or
    // FormClose() unlock them.
    m_groupA->setEnabled(false);
    ShowValues();
}

// Describes channel A for the status line: the device's lookup text, the COM number, and the
// system path it maps to, or the unmapped note when that path is empty.
QString TFormComDev::channelADescription()
{
    Table &record = setUp();
    const int com = record.asInt(QStringLiteral("CodeCOM"));
    const QString path = QString::fromStdString(commap::devicePath(com));
    return msgText(Msg::ConnectionChannel)
        .arg(QStringLiteral("A"), record.asText(QStringLiteral("LookGeraet")), QString::number(com),
             path.isEmpty() ? msgText(Msg::ComUnmapped) : path);
}

void TFormComDev::showTestState(TestState state, const QString &channel)
{
    const Msg text = state == TestState::Trying ? Msg::ConnectionTesting
        : state == TestState::Connected         ? Msg::ConnectionOpened
                                                : Msg::ConnectionFailed;
    m_status->setText(msgText(text).arg(channel));
    QPalette palette = m_status->palette();
    // Only Failed turns the text red; the other states restore the window's normal colour, so a
    // later success clears an earlier red.
    palette.setColor(QPalette::WindowText, state == TestState::Failed ? QColor(Qt::red) : this->palette().color(QPalette::WindowText));
    m_status->setPalette(palette);
    // Painted now: what follows may block the event loop for seconds.
    m_status->repaint();
}

// Starts the timer-driven value loop, and a second call while it runs does nothing. The pass
// counter restarts at 0, and the test button stays disabled until endValueLoop().
void TFormComDev::ShowValues()
{
    if (m_loopRunning)
        return;
    resetMotorPosition();
    m_valK[3]->setVisible(DeviceFacts::of(globals::DeviceCodeB).speedFromAngle);
    m_passes = 0;
    m_loopRunning = true;
    m_testButton->setEnabled(false);
    emit valueLoopRunningChanged(true);
    // A zero delay means the first reading runs as soon as the event loop is back.
    m_valueTimer->start(0);
}

// The loop goes on only while it runs, the close button has not been pressed, channel 1 is not
// cancelled, the window is visible and no quit was asked for; this is checked before and after
// each reading.
bool TFormComDev::valueLoopGoesOn() const
{
    return m_loopRunning && !m_valueLoopStop && !m_parts.channels.Heidenhain1->CancelJob() && isVisible()
        && !WaitLoop::quitRequested();
}

void TFormComDev::valueTick()
{
    if (!valueLoopGoesOn()) {
        endValueLoop();
        return;
    }
    THeidenhain6 &reader1 = *m_parts.channels.Heidenhain1;
    THeidenhain6 &reader2 = *m_parts.channels.Heidenhain2;
    const int codeA = DeviceSetup::deviceCodeA(setUp());
    double main = 0.0;
    double second = 0.0;
    const ReadResult read = m_parts.readings.TT1GetVal(codeA, globals::ComPortA, main, second, 0);
    // The window closed, hid or the program quits while the reading waited.
    if (!m_loopRunning)
        return;
    // A failed reading or an overload cancels channel 1, so the check at the end of this tick ends
    // the loop; this tick's values are still shown.
    if (read.status == ReadStatus::Failed) {
        showMessage(read.message);
        reader1.setCancelJob(true);
    } else if (m_parts.overload.TestOverLoad(main)) {
        reader1.setCancelJob(true);
    }
    // Channel B is read only with the second port checked and not cancelled. Its value is
    // multiplied by SensorKalibrierwert2 for calibrated devices, else shown as read.
    if (m_useCom2->isChecked() && !reader2.CancelJob()) {
        double value2 = 0.0;
        double second2 = 0.0;
        m_parts.readings.TT2GetVal(globals::DeviceCodeB, globals::ComPortB, value2, second2, 0);
        const DeviceFacts &deviceB = DeviceFacts::of(globals::DeviceCodeB);
        const double calibration2 = deviceB.calibrated ? setUp().asDouble(QStringLiteral("SensorKalibrierwert2")) : 1.0;
        m_valK[2]->setText(fixed(value2 * calibration2, deviceB.channelBDecimals));
    }
    const DeviceFacts &deviceA = DeviceFacts::of(codeA);
    // E.g. a calibrated device reading 2.0 with SensorKalibrierwert1 = 0.5 shows "    1.0000".
    const double shownMain = deviceA.calibrated ? main * setUp().asDouble(QStringLiteral("SensorKalibrierwert1")) : main;
    m_valK[0]->setText(fixed(shownMain, 4));
    // By the device's kind, the second value is shown in degrees (counts divided by
    // CountsPerDegree), shown as read, or left untouched.
    if (deviceA.second == SecondValue::Degrees)
        m_valK[1]->setText(fixed(second / globals::CountsPerDegree, 4));
    else if (deviceA.second == SecondValue::Shown)
        m_valK[1]->setText(fixed(second, 4));

    const bool motorOn = globals::isSet(globals::MotorConnected) && m_parts.motor;
    double motorPosition = 0.0;
    // The motor position is read only with the motor connected and the motor-position check on;
    // otherwise 0 goes to SpeedCheck().
    if (motorOn && m_useMotorPos->isChecked()) {
        bool changed = false;
        m_parts.motor->TT3GetVal(setUp().asInt(QStringLiteral("MotorTyp")), motorPosition, changed);
        m_valK[4]->setText(fixed(motorPosition, 4));
    }
    // Speed follows the angle on speedFromAngle devices, else the motor position when a motor is
    // on, and is not measured otherwise.
    if (deviceA.speedFromAngle)
        SpeedCheck(second, m_jogDistance);
    else if (motorOn)
        SpeedCheck(motorPosition, m_jogDistance);
    // Counts the passes of this loop, shown without decimals.
    m_valK[5]->setText(fixed(++m_passes, 0));
    // A stop that arrived during this tick ends the loop now rather than at the next tick.
    if (valueLoopGoesOn())
        m_valueTimer->start(ValueLoopPauseMs);
    else
        endValueLoop();
}

// Stops the timer even when no loop runs. The rest happens once per loop, so the hide, close and
// quit paths may all call it.
void TFormComDev::endValueLoop()
{
    m_valueTimer->stop();
    if (!m_loopRunning)
        return;
    // Cleared first, so that a reading still waiting returns into valueTick() and sees that the
    // loop has ended.
    m_loopRunning = false;
    // A reading that waits for its device would outlive the window: it is cancelled.
    m_parts.channels.Heidenhain1->setCancelJob(true);
    m_parts.channels.Heidenhain2->setCancelJob(true);
    m_testButton->setEnabled(true);
    emit valueLoopRunningChanged(false);
}

// Close and back: marks the loop to stop and ends port listening. It stores the record and cancels
// channel A, and channel B when open and not yet cancelled. It stops the motor, then closes the
// window through closeEvent().
void TFormComDev::Button2Click()
{
    m_valueLoopStop = true;
    TFormTaster5 &channels = m_parts.channels;
    channels.Port1.Listening = false;
    channels.Port2.Listening = false;
    m_testButton->setEnabled(true);
    m_ports->hide();
    saveSetUp();
    // An amplifier holds its connection in the library, not on the channel's port.
    const int codeA = DeviceSetup::deviceCodeA(setUp());
    if (channels.ApdComPort1->isOpen() || DeviceFacts::of(codeA).isAmplifier())
        m_parts.commands.ONECancel5(codeA, globals::ComPortA);
    if (!channels.Heidenhain2->CancelJob() && channels.ApdComPort2->isOpen())
        m_parts.commands.TWOCancel5(globals::DeviceCodeB, globals::ComPortB);
    if (globals::isSet(globals::MotorConnected) && m_parts.motor) {
        m_parts.motor->setFAbort(true);
        if (m_motorService)
            m_motorService->stop();
        m_parts.motor->Motormodus(6);
    }
    close();
}

void TFormComDev::ToolButton29Click()
{
    // The list is cleared first, then refilled with each COM number from 1 to 64 that the system
    // reports as available.
    m_ports->show();
    m_ports->clear();
    for (int com = 1; com <= HighestComInList; ++com) {
        if (SerialLine::isPortAvailable(com))
            m_ports->addItem(QStringLiteral("COM%1").arg(com));
    }
}

void TFormComDev::UseCom2Exit()
{
    Table &record = setUp();
    record.edit();
    // Only these three checks change; withChecks keeps the other positions of the Reserve string.
    const ReserveOptions::Options checks{.motor = m_motorYN->isChecked(), .useCom2 = m_useCom2->isChecked(),
                                         .useMotorPos = m_useMotorPos->isChecked()};
    record.setValue(QStringLiteral("Reserve"),
                    ReserveOptions::withChecks(record.asText(QStringLiteral("Reserve")), checks));
    postOrTell(record);
}

void TFormComDev::LMDRadioGroup1Change()
{
    Table &record = setUp();
    record.edit();
    // An unchecked group gives id -1, which is stored as 0 (mm).
    record.setValue(QStringLiteral("Reserve"),
                    ReserveOptions::withDigit(record.asText(QStringLiteral("Reserve")), ReserveOptions::AnglePosition,
                                              std::max(0, m_mmAngle->checkedId())));
    ChangeMMWinkel();
}

void TFormComDev::ChangeMMWinkel()
{
    // Angle mode sets the program's AngleMode flag and a jog distance of 360 for the speed
    // measurement; mm mode uses 10.
    const bool angle = m_mmAngle->checkedId() == 1;
    globals::deviceWindow.write().AngleMode = globals::toFlag(angle);
    m_jogDistance = angle ? 360.0 : 10.0;
}

// Called by the setup on a cancel: it unlocks channel A, tells the user, drops the record's
// pending edits, then closes as the close button does.
void TFormComDev::CancelComs()
{
    m_groupA->setEnabled(true);
    showMessage(uiText(TextSlot::ConnectionCancelled));
    setUp().cancel();
    Button2Click();
}

void TFormComDev::saveSetUp()
{
    Table &record = setUp();
    record.edit();
    // A failed post is reported to the user, but the callers go on; Button2Click() still closes
    // the window.
    if (!record.post())
        showMessage(uiText(TextSlot::SettingsNotSaved));
}

void TFormComDev::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow() runs after Qt's own handling, on every show.
    FormShow();
}

void TFormComDev::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Each time the window becomes active, the value panels are blanked and the controls reload
    // from the record.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TFormComDev::FormShow()
{
    const QVariant code = setUp().value(QStringLiteral("CodeGeraet"));
    // Everything below runs only when the record's device code is found in the device table, which
    // also moves that table's current row to it.
    if (!DM->TGeraet || !DM->TGeraet->locate(QStringLiteral("Code"), code))
        return;
    m_speedLabel->clear();
    m_rpmLabel->clear();
    m_testButton->setEnabled(true);
    // The factor edit and its caption follow the Reserve correction digit.
    m_factor->setVisible(correctionShown());
    m_factorCaption->setVisible(correctionShown());
    const std::pair<QLabel *, QString> captions[] = {
        {m_channelCaptions[0], "[1] " + uiText(TextSlot::ForceChannelCaption)},
        {m_channelCaptions[1], "[2] " + uiText(TextSlot::TravelChannelCaption)},
        {m_channelCaptions[2], "[3] " + uiText(TextSlot::SensorChannelLabel)},
        {m_channelCaptions[3], "[4] " + uiText(TextSlot::SensorChannelLabel)},
        {m_deviceCaption, uiText(TextSlot::DeviceCaption)},
        {m_sensorCaption, uiText(TextSlot::SensorCaption)},
    };
    for (const auto &[label, text] : captions)
        label->setText(text);
    setWindowTitle(uiText(TextSlot::DeviceSetupTitle));
    struct ToolText {
        QToolButton *button;
        TextRef caption;
        TextRef hint;
    };
    const ToolText tools[] = {
        {m_testButton, TextSlot::TestConnectionButton, Msg::TestConnectionHint},
        {m_portsButton, Msg::ComPortsTestCaption, Msg::ComPortsTestHint},
        {m_closeButton, TextSlot::CloseButton, Msg::CloseSetupHint},
        {m_backButton, TextSlot::BackButton, Msg::CloseSetupHint},
    };
    // Each button takes its caption and hint from a text slot or a message through TextRef.
    for (const ToolText &tool : tools) {
        tool.button->setText(tool.caption.text());
        setHintAndName(tool.button, tool.hint.text());
    }
    m_factorCaption->setText(msgText(Msg::CorrectionFactorCaption));
    m_mmAngleButtons[0]->setText(QStringLiteral("mm"));
    m_mmAngleButtons[1]->setText(uiText(TextSlot::AngleCaption));
    m_motorYN->setText(uiText(TextSlot::MotorConnectedOption));
    m_useMotorPos->setText(uiText(TextSlot::MotorPositionOption));
    m_useMotorPos->setToolTip(uiText(TextSlot::MotorPositionHint));
    m_useCom2->setText(uiText(TextSlot::SecondPortOption));
    m_groupA->setTitle(uiText(TextSlot::InstrumentCaption) + QStringLiteral("A"));
    // The program's form colour fills the background only when it is set.
    if (globals::FormColor.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, globals::FormColor);
        setPalette(p);
        setAutoFillBackground(true);
    }
    // The channel-B panel is not offered here, but the station's second instrument stays
    // in use: looking at this window must not take channel B (the travel sensor) from the
    // next run.
    ChangeMMWinkel();
}

void TFormComDev::FormActivate()
{
    // Blanks the first five panels only; the pass counter in the sixth keeps its count.
    for (int i = 0; i < 5; ++i)
        m_valK[i]->setText(QStringLiteral(" "));
    Prepare();
}

bool TFormComDev::FormCloseQuery()
{
    // Runs only when the correction factor is offered: an empty or non-positive factor is set to
    // 1.0 before the window may close.
    if (!correctionShown())
        return true;
    Table &record = setUp();
    const QVariant factor = record.value(QStringLiteral("Korrekturfaktor"));
    // E.g. a factor of -2, or none at all, is set to 1.0, while 0.5 stays.
    if (factor.isNull() || !(factor.toDouble() > 0)) {
        record.edit();
        record.setValue(QStringLiteral("Korrekturfaktor"), 1.0);
    }
    if (record.asDouble(QStringLiteral("Korrekturfaktor")) == 0.0) {
        showMessage(msgText(Msg::FactorMustBePositive));
        return false;
    }
    return true;
}

void TFormComDev::FormClose()
{
    // Brakes the motor on every close that a motor part is present for, even without a maximum
    // force.
    if (globals::isSet(globals::MotorConnected) && m_parts.motor)
        m_parts.motor->motorBreak();
    // Without a maximum force nothing is stored, just as the test refuses to start without one.
    if (setUp().asText(QStringLiteral("MaxKraft")).trimmed().isEmpty())
        return;
    m_groupA->setEnabled(true);
    UseCom2Exit();
    saveSetUp();
}

void TFormComDev::closeEvent(QCloseEvent *event)
{
    // A refused close keeps the window and its value loop; otherwise the loop ends before the
    // record is stored.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    endValueLoop();
    FormClose();
    event->accept();
}

void TFormComDev::hideEvent(QHideEvent *event)
{
    // Hiding ends the loop too, because valueLoopGoesOn() also needs the window visible.
    endValueLoop();
    QWidget::hideEvent(event);
}
