// The plan editor's pages (tolerances, friction, switches, parameters), the right-hand
// panel with the motor and cycle settings, and the plan grid.
#include "fmessart.h"

#include "fieldbinding.h"
#include "lookupcombobox.h"
#include "planlayout.h"
#include "planlistmodel.h"
#include "table.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

using Option = PlanOptions::Option;

} // namespace

using namespace planlayout;

// Builds the tab widget: the remark page first, then tolerances, friction, switches and
// parameters, at indexes 0 to 4.
QWidget *TFMessArt::buildPages()
{
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_remark = new QPlainTextEdit;
    m_remark->setObjectName(QStringLiteral("DBMemo1"));
    // The window filters the remark's events.
    m_remark->installEventFilter(this);
    auto *remark = new QVBoxLayout;
    remark->addWidget(m_remark);
    auto *remarkPage = panel(QStringLiteral("TabSheet2"), remark);
    // The tab titles are set with the captions, in the language of each showing.
    for (QWidget *page : {remarkPage, buildTolerancePage(), buildFrictionPage(), buildSwitchPage(), buildParameterPage()})
        m_pages->addTab(page, QString());
    return m_pages;
}

// Tolerance page: four limit frames, the max, mean, min and entry and exit windows, the step and
// cycle settings, the limit curve, and the step list with its nominal value.
QWidget *TFMessArt::buildTolerancePage()
{
    // Frames 1..4 with their corners x1, x2, y1, y2.
    auto *frames = new QGridLayout;
    const char *const corners[] = {"x1", "x2", "y1", "y2"};
    // Edit names per frame and corner; frame f's corner c is bound to field F, f + 1 and the
    // corner, e.g. frame index 1, corner index 2 is EditFy3 on F2y1.
    const char *const edits[4][4] = {{"EditFx", "EditFx2", "EditFy", "EditFy2"},
                                     {"EditFx3", "EditFx4", "EditFy3", "EditFy4"},
                                     {"EditFx5", "EditFx6", "EditFy5", "EditFy6"},
                                     {"EditFx7", "EditFx8", "EditFy7", "EditFy8"}};
    for (int f = 0; f < 4; ++f) {
        // The cast counts on CheckF1 to CheckF4 being consecutive in the option enum, as
        // kFrameOptions lists them.
        frames->addWidget(optionControl(Option(int(Option::CheckF1) + f)), f, 0);
        for (int c = 0; c < 4; ++c)
            frames->addWidget(fieldEdit(edits[f][c], QStringLiteral("F%1%2").arg(f + 1).arg(corners[c])), f, c + 1);
    }
    // UseLimitFrame spans all five columns under the frames.
    frames->addWidget(optionControl(Option::UseLimitFrame), 4, 0, 1, 5);
    auto *panel13 = panel(QStringLiteral("Panel13"), frames);

    auto *windows = new QGridLayout;
    windows->addWidget(label(QStringLiteral("Label45")), 0, 1);
    windows->addWidget(label(QStringLiteral("Label48")), 0, 2, 1, 2);
    // One window row: check option, caption edit, lower and upper limit edits; for Max these are
    // EditLabMax on LabMax, EditMaxL on MaxL and EditMaxU on MaxU.
    const auto windowRow = [this](QGridLayout *grid, int r, Option check, const QString &name) {
        grid->addWidget(optionControl(check), r, 0);
        grid->addWidget(fieldEdit("EditLab" + name, "Lab" + name), r, 1);
        grid->addWidget(fieldEdit("Edit" + name + "L", name + "L"), r, 2);
        grid->addWidget(fieldEdit("Edit" + name + "U", name + "U"), r, 3);
    };
    windowRow(windows, 1, Option::CheckMAX, QStringLiteral("Max"));
    // The caption edit of the Max row, at row 1, column 1, is filtered by the window.
    windows->itemAtPosition(1, 1)->widget()->installEventFilter(this);
    auto *more = new QGridLayout;
    // Label63 spans the lower and upper columns above the mean and min rows.
    more->addWidget(label(QStringLiteral("Label63")), 0, 2, 1, 2);
    windowRow(more, 1, Option::CheckMid, QStringLiteral("Mid"));
    windowRow(more, 2, Option::CheckMin, QStringLiteral("Min"));
    auto *einAus = new QGridLayout;
    windowRow(einAus, 0, Option::CheckEinY, QStringLiteral("EinY"));
    windowRow(einAus, 1, Option::CheckEinX, QStringLiteral("EinX"));
    windowRow(einAus, 2, Option::CheckAusY, QStringLiteral("AusY"));
    windowRow(einAus, 3, Option::CheckAusX, QStringLiteral("AusX"));
    // The four entry and exit rows sit in Panel30, spanning all four columns of this grid.
    more->addWidget(panel(QStringLiteral("Panel30"), einAus), 3, 0, 1, 4);
    auto *panel28 = panel(QStringLiteral("Panel28"), more);

    auto *block = new QFormLayout;
    // DBEdit17 is bound to Step, the same field as the motor step edit DBEdit2 on the right panel.
    block->addRow(label(QStringLiteral("LabelStep"), Msg::StepWidthCaption), fieldEdit(QStringLiteral("DBEdit17"), QStringLiteral("Step")));
    block->addRow(label(QStringLiteral("Label64")), rowWidget({fieldEdit(QStringLiteral("DBEdit4"), QStringLiteral("Num2")),
                                                              optionControl(Option::OnBlock)}));
    auto *panel14 = panel(QStringLiteral("Panel14"), block);

    // Spin 1 takes 1 to 1000 and sits beside the cycle keep caption.
    const Spin keep = spin(1, 1, 1000);
    auto *cycles = new QFormLayout;
    // The maximum cycle edit is bound to Num3 and filtered by the window.
    auto *cycleMax = fieldEdit(QStringLiteral("DBEditZyklusMax"), QStringLiteral("Num3"));
    cycleMax->installEventFilter(this);
    cycles->addRow(label(QStringLiteral("Label4")), cycleMax);
    cycles->addRow(label(QStringLiteral("Label8")), fieldEdit(QStringLiteral("DBEdit8"), QStringLiteral("Int3")));
    cycles->addRow(label(QStringLiteral("LabelCycleKeep"), Msg::CycleKeepCaption), rowWidget({keep.edit, keep.upDown}));
    cycles->addRow(optionControl(Option::StopZyklus));
    cycles->addRow(optionControl(Option::SaveEachLast));
    auto *panel20 = panel(QStringLiteral("Panel20"), cycles);

    auto *curve = new QFormLayout;
    curve->addRow(label(QStringLiteral("Label30")), lookupCombo(QStringLiteral("DBLookupComboBox5"), QStringLiteral("LookKurve")));
    // The link clears the plan's limit curve code and posts at once through postOrTell, unlike the
    // X limit link, which leaves its change pending.
    curve->addRow(link(QStringLiteral("scLinkLabel4"), [this] {
        m_planView.edit();
        m_planView.setValue(QStringLiteral("KurveCode"), QVariant());
        postOrTell(m_planView);
    }));
    auto *panel6Layout = new QVBoxLayout;
    panel6Layout->addLayout(curve);
    panel6Layout->addLayout(windows);
    // ActiveField offers seven choices: max, mean, min and the four entry and exit values.
    panel6Layout->addWidget(optionControl(Option::ActiveField));
    panel6Layout->addWidget(label(QStringLiteral("Label53")));
    panel6Layout->addWidget(panel14);
    panel6Layout->addWidget(panel20);
    panel6Layout->addWidget(panel28);
    auto *panel6 = panel(QStringLiteral("Panel6"), panel6Layout);

    auto *steps = new QFormLayout;
    // DBLookupComboBox18 offers the SchritteHV1 pop-up item.
    steps->addRow(caption(Msg::StepListCaption), lookupCombo(QStringLiteral("DBLookupComboBox18"), QStringLiteral("LookStepsHV")));
    steps->addRow(caption(Msg::NominalValueCaption), fieldEdit(QStringLiteral("DBEdit28"), QStringLiteral("Sollwert")));
    steps->addRow(QStringLiteral("EHT"), lookupCombo(QStringLiteral("DBLookupComboBox22"), QStringLiteral("LookEHT")));
    auto *panel25 = panel(QStringLiteral("Panel25"), steps);

    auto *page = new QVBoxLayout;
    page->addWidget(panel13);
    page->addWidget(panel6);
    page->addWidget(panel25);
    page->addStretch();
    return panel(QStringLiteral("TabSheet3"), page);
}

// Friction page: screw and strength combos with pop-up items FSchrauben1 and FFestigkeit1, the
// ReibzahlYN option, and two groups of named labels that get no caption here.
QWidget *TFMessArt::buildFrictionPage()
{
    auto *choice = new QFormLayout;
    choice->addRow(label(QStringLiteral("Label112")), lookupCombo(QStringLiteral("DBLookupComboBox15"), QStringLiteral("LookReibzahl")));
    choice->addRow(label(QStringLiteral("Label113")), lookupCombo(QStringLiteral("DBLookupComboBox16"), QStringLiteral("LookFestigkeit")));
    choice->addRow(optionControl(Option::ReibzahlYN));
    auto *geometry = new QFormLayout;
    for (const char *name : {"Label79", "Label80", "Label81", "Label82", "Label83", "Label86", "Label87"})
        geometry->addRow(label(QString::fromLatin1(name)));
    auto *bearing = new QFormLayout;
    for (const char *name : {"Label88", "Label89", "Label90", "Label91", "Label84", "Label85", "Label114", "Label118"})
        bearing->addRow(label(QString::fromLatin1(name)));
    auto *page = new QVBoxLayout;
    page->addLayout(choice);
    page->addWidget(group(QStringLiteral("GroupBox1"), geometry));
    page->addWidget(group(QStringLiteral("GroupBox2"), bearing));
    page->addStretch();
    return panel(QStringLiteral("TabSheet4"), page);
}

// Switch page: start and stop conditions for switches 1 and 2, each an open or shut radio group,
// and the switch test option across both columns.
QWidget *TFMessArt::buildSwitchPage()
{
    auto *grid = new QGridLayout;
    grid->addWidget(optionControl(Option::StartS1), 0, 0);
    grid->addWidget(optionControl(Option::StartS2), 0, 1);
    grid->addWidget(optionControl(Option::StopS1), 1, 0);
    grid->addWidget(optionControl(Option::StopS2), 1, 1);
    grid->addWidget(optionControl(Option::SchalterTesten), 2, 0, 1, 2);
    // The stretch on row 3 keeps the rows at the top.
    grid->setRowStretch(3, 1);
    return panel(QStringLiteral("TabSheet5"), grid);
}

// Parameter page: zoom, run mode, Y unit and test force, the max window, and the Y3 conversion
// with its limits.
QWidget *TFMessArt::buildParameterPage()
{
    auto *params = new QFormLayout;
    params->addRow(QStringLiteral("Zoom"), lookupCombo(QStringLiteral("DBLookupComboBox17"), QStringLiteral("LookZoom")));
    // A second combo on LookAblauf besides DBLookupComboBox7; opening its list runs filterYUnits
    // with true, while the Y unit combo's runs it with false.
    auto *runMode = lookupCombo(QStringLiteral("DBLookupComboBox19"), QStringLiteral("LookAblauf"));
    connect(runMode, &LookupComboBox::dropDown, this, [this] { filterYUnits(true); });
    params->addRow(caption(TextSlot::RunModeCaption), runMode);
    // Being on LookYScale, this combo also refreshes the unit labels on close-up and offers the
    // N661 item.
    auto *yUnit = lookupCombo(QStringLiteral("DBLookupComboBox21"), QStringLiteral("LookYScale"));
    connect(yUnit, &LookupComboBox::dropDown, this, [this] { filterYUnits(false); });
    params->addRow(caption(Msg::UnitYCaption), rowWidget({yUnit, label(QStringLiteral("Label115"))}));
    m_testForce = label(QStringLiteral("DBText2"));
    params->addRow(caption(Msg::TestForceCaption), m_testForce);
    auto *panel23 = panel(QStringLiteral("Panel23"), params);

    auto *max = new QFormLayout;
    // DBEdit13 is bound to LabMax, the same field as EditLabMax on the tolerance page, and is
    // filtered by the window.
    auto *maxCaption = fieldEdit(QStringLiteral("DBEdit13"), QStringLiteral("LabMax"));
    maxCaption->installEventFilter(this);
    max->addRow(label(QStringLiteral("Label78")), maxCaption);
    max->addRow(caption(Msg::LowerCaption), rowWidget({fieldEdit(QStringLiteral("DBEdit15"), QStringLiteral("MaxL")), label(QStringLiteral("Label106"))}));
    max->addRow(caption(Msg::UpperCaption), fieldEdit(QStringLiteral("DBEdit16"), QStringLiteral("MaxU")));
    auto *panel32 = panel(QStringLiteral("Panel32"), max);
    auto *panel24Layout = new QVBoxLayout;
    panel24Layout->addWidget(panel32);

    auto *conversion = new QFormLayout;
    conversion->addRow(caption(TextSlot::ConversionCaption), lookupCombo(QStringLiteral("DBLookupComboBox20"), QStringLiteral("LookY3Type")));
    // The link clears YaxTypeCode, MidL and MidU and posts at once.
    conversion->addRow(link(QStringLiteral("scLinkLabel6"), [this] {
        m_planView.edit();
        for (const char *f : {"YaxTypeCode", "MidL", "MidU"})
            m_planView.setValue(QString::fromLatin1(f), QVariant());
        postOrTell(m_planView);
    }));
    // MidU and MidL are the same fields as the mean window's EditMidU and EditMidL on the
    // tolerance page.
    conversion->addRow(caption(Msg::UpperCaption), fieldEdit(QStringLiteral("DBEdit11"), QStringLiteral("MidU")));
    conversion->addRow(caption(Msg::LowerCaption), fieldEdit(QStringLiteral("DBEdit12"), QStringLiteral("MidL")));

    auto *page = new QVBoxLayout;
    page->addWidget(panel23);
    page->addWidget(panel(QStringLiteral("Panel24"), panel24Layout));
    page->addWidget(panel(QStringLiteral("Panel33"), conversion));
    page->addStretch();
    return panel(QStringLiteral("TabSheet1"), page);
}

// Right panel: the motor group, hidden at build, the display options, the acceleration spin and
// the help buttons.
QWidget *TFMessArt::buildRightPanel()
{
    // Four spins with their ranges: handling 3 takes 1 to 5, speed 5 takes 1 to 100, program 6
    // takes 1 to 2 and acceleration 4 takes 1 to 5.
    const Spin handling = spin(3, 1, 5);
    const Spin speed = spin(5, 1, 100);
    const Spin program = spin(6, 1, 2);
    const Spin acceleration = spin(4, 1, 5);

    // Panel9 holds AutoZeroBack with the handling spin; AutoZeroBackOnOff shows or hides this
    // panel.
    auto *panel9 = panel(QStringLiteral("Panel9"), row({optionControl(Option::AutoZeroBack), handling.edit, handling.upDown}));
    m_motorStepEdit = fieldEdit(QStringLiteral("DBEdit2"), QStringLiteral("Step"));
    // The step edit is kept with its binding, found as the edit's child like the X limits.
    m_motorStep = m_motorStepEdit->findChild<FieldBinding *>();
    auto *direction = new QHBoxLayout;
    m_direction = new QButtonGroup(this);
    // The direction buttons use the stored values 1 and -1 as both their ids and their captions.
    const int values[] = {1, -1};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(QString::number(values[i]));
        b->setObjectName(QStringLiteral("RadioGroupMessRichtung%1").arg(i));
        m_direction->addButton(b, values[i]);
        direction->addWidget(b);
    }
    // A click puts the row in edit and writes the id, 1 or -1, to MessRichtung without posting.
    connect(m_direction, &QButtonGroup::idClicked, this, [this](int value) {
        m_planView.edit();
        m_planView.setValue(QStringLiteral("MessRichtung"), value);
    });
    // On each row change the buttons follow the stored direction. A null value asks for id 0,
    // which no button has, so like any value but 1 or -1 it leaves the check unchanged; the
    // blocker keeps the group's signals quiet meanwhile.
    connect(&m_planView, &Table::rowChanged, this, [this] {
        const QVariant v = m_planView.value(QStringLiteral("MessRichtung"));
        QSignalBlocker block(m_direction);
        if (auto *b = m_direction->button(v.isNull() ? 0 : v.toInt()))
            b->setChecked(true);
    });
    auto *motorForm = new QFormLayout;
    motorForm->addRow(label(QStringLiteral("Label54")), rowWidget({speed.edit, speed.upDown, label(QStringLiteral("Label27"))}));
    motorForm->addRow(label(QStringLiteral("Label1")), m_motorStepEdit);
    motorForm->addRow(caption(TextSlot::WaitingTime), fieldEdit(QStringLiteral("DBEdit10"), QStringLiteral("Int4")));
    motorForm->addRow(group(QStringLiteral("RadioGroupMessRichtung"), direction));
    auto *motorMM = panel(QStringLiteral("MotorMM"), motorForm);
    // Panel3Berger holds the program spin, 1 or 2.
    auto *berger = panel(QStringLiteral("Panel3Berger"), row({label(QStringLiteral("LabelProgram"), Msg::ProgramCaption),
                                                               program.edit, program.upDown}));
    auto *motor = new QVBoxLayout;
    motor->addWidget(panel(QStringLiteral("Panel8"), row({optionControl(Option::SetLimitsInDevice)})));
    motor->addWidget(panel9);
    motor->addWidget(motorMM);
    motor->addWidget(berger);
    motor->addWidget(label(QStringLiteral("Label92")));
    auto *motorGroup = group(QStringLiteral("GroupBoxMotor"), motor);
    motorGroup->hide();
    auto *panel3Motor = panel(QStringLiteral("Panel3Motor"), new QVBoxLayout);
    panel3Motor->layout()->addWidget(motorGroup);

    auto *right = new QVBoxLayout;
    right->addWidget(label(QStringLiteral("StaticText1")));
    right->addWidget(panel3Motor);
    right->addWidget(optionControl(Option::Show3s));
    right->addWidget(optionControl(Option::Showhistogram));
    right->addWidget(optionControl(Option::Notest));
    right->addWidget(panel(QStringLiteral("Panel34"), row({optionControl(Option::Schaltkontakt)})));
    right->addWidget(panel(QStringLiteral("Panel35"), row({label(QStringLiteral("Label67")), acceleration.edit, acceleration.upDown})));
    auto *help = new QHBoxLayout;
    // Image3, Image5 and Image4 open help pages 1, 2 and 3 and are kept in m_helpButtons in that
    // order.
    for (const char *image : {"Image3", "Image5", "Image4"}) {
        auto *button = new QToolButton;
        button->setObjectName(QString::fromLatin1(image));
        button->setText(QStringLiteral("?"));
        m_helpButtons.push_back(button);
        // Comparing through QByteArray compares the texts, not the pointers.
        const int page = image == QByteArray("Image3") ? 1 : image == QByteArray("Image5") ? 2 : 3;
        connect(button, &QToolButton::clicked, this, [this, page] { emit helpRequested(page); });
        help->addWidget(button);
    }
    help->addStretch();
    // F1 opens the first page, as the first button does.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this, [this] { emit helpRequested(1); });
    right->addLayout(help);
    right->addStretch();
    return panel(QStringLiteral("Panel1"), right);
}

// Builds the plan grid over a PlanListModel of the editor's own plan view, with the navigation and
// tool buttons above it.
QWidget *TFMessArt::buildGridPanel()
{
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(new PlanListModel(m_planView, m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is read-only and picks one whole row; a click passes the row number to
    // gridRowChosen.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->setColumnWidth(PlanListModel::Name, 260);
    m_grid->setColumnWidth(PlanListModel::RunMode, 200);
    m_grid->setMinimumHeight(120);
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &index) { gridRowChosen(index.row()); });

    // Makes a text-only tool button with the given name and text that runs the action on click.
    const auto tool = [this](const QString &name, const QString &text, const std::function<void()> &action) {
        auto *b = new QToolButton;
        b->setObjectName(name);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(b, &QToolButton::clicked, this, action);
        return b;
    };
    auto *buttons = new QHBoxLayout;
    auto *navigator = panel(QStringLiteral("DBNavigator"), buttons);
    for (QWidget *b : {
        // First and last move the view only after FormCloseQuery passes; a failed check leaves the
        // row where it is.
        tool(QStringLiteral("NavFirst"), QStringLiteral("|<"), [this] { if (FormCloseQuery()) m_planView.first(); }),
        tool(QStringLiteral("NavLast"), QStringLiteral(">|"), [this] { if (FormCloseQuery()) m_planView.last(); }),
        // Dropping the edits shows the stored plan again, in the arrows and options as well.
        tool(QStringLiteral("NavCancel"), QStringLiteral("X"), [this] {
            m_planView.cancel();
            Prepare();
        })})
        buttons->addWidget(b);
    // The tool buttons get no text here; BtBack runs ToolButton1Click.
    auto *bar = row({tool(QStringLiteral("BitBtn1"), QString(), [this] { BitBtn1Click(); }), navigator,
                     tool(QStringLiteral("ToolButton3"), QString(), [this] { ToolButton3Click(); }),
                     tool(QStringLiteral("ToolButton2"), QString(), [this] { ToolButton2Click(); }),
                     tool(QStringLiteral("BtBack"), QString(), [this] { ToolButton1Click(); })});
    auto *layout = new QVBoxLayout;
    layout->addLayout(bar);
    layout->addWidget(m_grid);
    return panel(QStringLiteral("Panel4"), layout);
}
