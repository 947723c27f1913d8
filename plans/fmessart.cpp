// Test plan editor: loading (Prepare), the option-string writers, field writers and links,
// lookup filters, captions and the ordered close checks. The layout is built in
// fmessartblocks.cpp and fmessartpages.cpp from the controls of fmessartcontrols.cpp.
//
// Loading and editing are kept apart: Prepare sets the option model, whose changes reach
// the controls with their signals blocked, so loading never writes the option string.
// Only a user's click on an option control runs its writer.
#include "fmessart.h"

#include "controlhint.h"
#include "conversiontable.h"
#include "devicefacts.h"
#include "fieldbinding.h"
#include "globals.h"
#include "lookupcombobox.h"
#include "messages.h"
#include "motorprotocols.h"
#include "motorunittexts.h"
#include "plandisplayformat.h"
#include "newplandialog.h"
#include "plancard.h"
#include "planclosecheck.h"
#include "planfieldcaptions.h"
#include "planrecords.h"
#include "planrow.h"
#include "requiredchild.h"
#include "reserveoptions.h"
#include "rights.h"
#include "stoptime.h"
#include "table.h"
#include "tdm.h"
#include "textslots.h"
#include "typednumber.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <array>

// The editor's single instance, shared by the program.
ProgramWide<TFMessArt> FMessArt;

namespace {

using Option = PlanOptions::Option;
using Writer = PlanOptions::Writer;

// Each slot's text on its own line; an empty list gives an empty string.
QString joined(const QList<TextSlot> &slotList)
{
    QStringList parts;
    for (TextSlot s : slotList)
        parts.append(uiText(s));
    return parts.join(u'\n');
}

// Captions and hints from the UI text table; "+" in a hint is a line break.
struct Caption {
    // Object name, looked up among the editor's actions first and then among its widgets.
    const char *control;
    QList<TextSlot> caption;
    QList<TextSlot> hint;
    // Text put before and after the joined caption, such as brackets around a unit.
    const char *before = "";
    const char *after = "";
};
using S = TextSlot;
// applyCaptions walks this table in order; a name that matches no action or widget is skipped. For
// widgets, an empty caption list leaves the text alone and an empty hint list leaves the tooltip
// alone.
const std::vector<Caption> kCaptions = {
    {"GraphSave", {S::GraphSaveOption}, {S::GraphSaveHint1, S::GraphSaveHint2, S::GraphSaveHint3}},
    {"WegNullen", {S::ZeroTravelOption}, {S::ZeroTravelHint1, S::ZeroTravelHint2}},
    {"ResetKraft", {S::TareForceOption}, {S::TareForceHint}},
    {"ResetKraft2", {S::TareForceOption}, {S::TareForceHint}},
    {"KraftFor2", {S::StopValueReturnOption}, {S::StopValueReturnHint}},
    {"Notest", {S::RecordAtOnceOption}, {S::RecordAtOnceHint1, S::RecordAtOnceHint2, S::RecordAtOnceHint3}},
    {"ToolButton3", {}, {S::DeletePlanHint}},
    {"BitBtn1", {S::NewPlanButton}, {S::NewPlanHint}},
    {"Label2", {S::RunModeCaption}, {}},
    {"Label54", {S::SpeedCaption}, {}},
    {"Label14", {S::QuantityXCaption}, {}},
    {"Label15", {S::QuantityYCaption}, {}},
    {"Label4", {S::CycleCountCaption}, {}},
    {"SaveEachLast", {}, {S::SaveCyclesHint}},
    {"Label8", {S::TimeCaption}, {}},
    {"Label10", {S::SecondsUnit}, {}},
    {"Label29", {S::SecondsUnit}, {}},
    {"Label12", {S::ReversalCaption}, {}},
    {"Label30", {S::LimitCurveCaption}, {}},
    {"Label32", {S::OverlaidCurvesCaption}, {}},
    {"Edit2", {}, {S::OverlaidCurvesHint1, S::OverlaidCurvesHint2}},
    {"Label45", {S::NameCaption}, {S::ColumnTitleHint}},
    {"Label78", {S::NameCaption}, {}},
    {"Label48", {S::LowerUpperLimitCaption}, {S::LowerLimitHint}},
    {"Label63", {S::LowerUpperLimitCaption}, {S::UpperLimitHint}},
    {"Label53", {S::MainResultCaption}, {S::MainResultHint}},
    {"Label64", {S::BlockLengthCaption}, {}},
    {"StopZyklus", {S::EndCyclesOnStopOption}, {S::EndCyclesOnStopHint}},
    {"Label68", {S::ForceUnitN}, {}, "[", "]"},
    {"Label74", {S::ForceUnitN}, {}, "[", "]"},
    {"Label77", {S::SpeedUnitMmPerMin}, {}, "[", "]"},
    {"Label119", {S::MicrometreUnit}, {}, "[", "]"},
    {"Label79", {S::ScrewOuterDiameterCaption}, {}},
    {"Label80", {S::ScrewPitchDiameterCaption}, {}},
    {"Label81", {S::ScrewCoreDiameterCaption}, {}},
    {"Label82", {S::PitchLabel}, {}},
    {"Label83", {S::ScrewOuterBearingCaption}, {}},
    {"Label86", {S::ScrewRemarkLabel}, {}},
    {"Label87", {S::NutRemarkLabel}, {}},
    {"Label88", {S::ScrewCaption}, {}},
    {"Label89", {S::NutCaption}, {}},
    {"Label90", {S::ClampingLengthLabel}, {}},
    {"Label91", {S::MaterialCaption}, {}},
    {"Label84", {S::TensileStrengthLabel}, {}},
    {"Label85", {S::RemarkShortCaption}, {}},
    {"ReibzahlYN", {S::FrictionOption}, {}},
    {"Label92", {S::RotarySpeedUnit}, {}, "[", "]"},
    {"GroupBox1", {S::ScrewGroup}, {}},
    {"GroupBox2", {S::CounterBearingGroup}, {}},
    {"FSchrauben1", {S::EditScrewsCommand}, {}},
    {"DBLookupComboBox15", {}, {S::EditScrewsCommand, S::EditListHint}},
    {"DBLookupComboBox16", {}, {S::TensileStrengthLabel, S::EditListHint}},
    {"Label112", {S::ScrewTypeCaption}, {}},
    {"Label113", {S::StrengthClassCaption}, {}},
    {"Label114", {S::FrictionCaption}, {}},
    {"Label118", {S::ConversionCaption}, {}, "", " (DIN 50150)"},
    {"ActiveField", {}, {S::MainResultChoiceHint}},
    {"Grenzwerte", {S::LimitsCaption}, {}},
    {"DBEdit8", {}, {S::CyclePauseHint1, S::CyclePauseHint2}},
    {"DBEdit2", {}, {S::StepWidthHint1, S::StepWidthHint2, S::StepWidthHint3, S::StepWidthHint4}},
    {"DBEdit10", {}, {S::EndWaitHint}},
    {"DBEditZyklusMax", {}, {S::CycleCountHint1, S::CycleCountHint2, S::CycleCountHint3, S::CycleCountHint4}},
    {"SetLimitsInDevice", {S::LimitsIntoDeviceOption}, {S::LimitsIntoDeviceHint}},
    {"EditTextGraphX", {}, {S::AxisTitleHint}},
    {"EditTextGraphY", {}, {S::AxisTitleHint}},
    {"EditTextGraphY2", {}, {S::AxisTitleHint}},
    {"DBLookupComboBox2", {}, {S::UnitCaption, S::EditListHint}},
    {"DBLookupComboBox4", {}, {S::UnitCaption, S::EditListHint}},
    {"DBLookupComboBox9", {}, {S::UnitCaption, S::EditListHint}},
    {"DBLookupComboBox1", {}, {S::QuantityHint}},
    {"DBLookupComboBox3", {}, {S::QuantityHint}},
    {"DBLookupComboBox10", {}, {S::MeasuringChannelHint}},
    {"DBLookupComboBox11", {}, {S::MeasuringChannelHint}},
    {"DBLookupComboBox12", {}, {S::MeasuringChannelHint}},
    {"Edit1", {}, {S::CycleKeepHint}},
    {"SchalterTesten", {S::TestSwitchesOption}, {}},
    {"Schaltkontakt", {S::SwitchContactOption}, {S::SwitchContactHint}},
    {"RadioGroupKurven", {S::CurvesCaption}, {}},
    {"RadioGroupMessRichtung", {S::MeasuringDirectionCaption}, {}},
    {"GroupBoxMotor", {S::MotorGroup}, {}},
    {"AutoZeroBack", {S::ReturnToZeroOption}, {S::ReturnToZeroHint1, S::ReturnToZeroHint2}},
    {"Edit4", {}, {S::AccelerationHint}},
    {"Edit5", {}, {S::MeasuringSpeedHint}},
    {"StaticText1", {S::PlanOptionsCaption}, {}},
    {"UseLimitFrame", {S::LimitFrameOption}, {S::LimitFrameHint}},
    {"DBLookupComboBox5", {}, {S::PlanLimitCurveHint}},
    {"scLinkLabel4", {S::NoneLink}, {}},
    {"Show3s", {S::Show3sOption}, {S::Show3sHint}},
    {"Showhistogram", {}, {S::HistogramHint}},
    {"WertumwandlungX", {}, {S::ValueConversionHint}},
    {"WertumwandlungY", {}, {S::ValueConversionHint}},
    {"WertumwandlungY2", {}, {S::ValueConversionHint}},
    {"Image3", {}, {S::HelpHint}},
    {"EditLabMax", {}, {S::MaxCaption}},
    {"EditLabMid", {}, {S::MeanCaption}},
    {"EditLabMin", {}, {S::MinCaption}},
    {"scLinkLabel1", {S::NoneLink}, {}},
    {"scLinkLabel2", {S::NoneLink}, {}},
    {"scLinkLabel3", {S::NoneLink}, {}},
    {"scLinkLabel5", {S::NoneLink}, {}},
    {"Einheitenbearbeiten1", {S::EditUnitsCommand}, {}},
    {"N661", {S::EditUnitsCommand}, {}},
    {"N662", {S::EditUnitsCommand}, {}},
    {"SetZoom1", {S::EditZoomCommand}, {}},
    {"Sensoreinstellungen1", {S::EditSensorsCommand}, {}},
    {"Toleranzgrenzenbearbeiten1", {S::EditToleranceLimitsCommand}, {}},
    {"MaxOnOff", {S::PeakValueOption}, {}},
    {"Max2OnOff", {S::PeakValueOption}, {}},
    {"Label67", {S::MotorAccelerationCaption}, {}},
    {"ProzentMax1YN", {S::PercentOfMaxOption}, {S::PercentMissing}},
    {"ProzentMax2YN", {S::PercentOfMaxOption}, {S::PercentMissing}},
    {"ShowMaxX", {S::ShowMaxXOption}, {S::ShowMaxXHint, S::OverlaidCurvesHint2}},
    {"BtBack", {S::BackButton}, {}},
};

int deviceCodeA()
{
    // 0 when the data module or its settings table is missing.
    return DM && DM->TabSetUp ? DM->TabSetUp->asInt(QStringLiteral("CodeGeraet")) : 0;
}

// The motor controller type of the settings record; an empty field means no motor.
int motorType()
{
    // A missing data module, a missing settings table or a closed one also counts as no motor.
    if (!DM || !DM->TabSetUp || !DM->TabSetUp->isOpen())
        return MotorTypNone;
    const QVariant type = DM->TabSetUp->value(QStringLiteral("MotorTyp"));
    return type.isNull() ? MotorTypNone : type.toInt();
}

// The speed range of a motor type that has its own.
std::optional<MotorSpeedRange> speedRange(int type)
{
    const MotorTypeInfo *info = motorprotocols::typeInfo(type);
    // Nothing for an unknown type or a type without a range of its own; callers then keep their
    // current limits.
    return info ? info->speedRange : std::nullopt;
}

// The numbers of the arrow edits that closing stores, and the fields they go to.
struct StoredSpin {
    // Index into m_spins.
    int number;
    const char *field;
};
// FormCloseQuery checks these in this order and stops at the first rejected text, so a bad Speed
// edit is reported before a bad Num1 edit.
constexpr StoredSpin kStoredSpins[] = {{5, "Speed"}, {2, "Num1"}, {4, "MessTakt"}, {1, "Int2"}, {3, "Num4"}};

// How an arrow edit shows a plan's number.
QString spinText(const QVariant &value)
{
    // Twelve significant digits in the shortest form: 2.5 shows as "2.5" and 100 as "100"; a null
    // field shows an empty edit.
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 12);
}

// The text of an arrow edit that closing stores: as loaded from `stored`, or a whole number
// within the arrows' range; anything else is told, naming the edit's field and the range.
bool spinTextAccepted(const QLineEdit &edit, const QScrollBar &upDown, const QVariant &stored)
{
    // Unchanged text passes even if it is not whole or lies out of range: a stored 2.5 shown as
    // "2.5" is accepted, while a typed "2.5" is refused with a message.
    return edit.text() == spinText(stored)
        || typedWholeNumberOrTell(planfieldcaptions::of(edit.objectName()), edit.text(), upDown.minimum(), upDown.maximum());
}

} // namespace

// The controls the editor shows, hides, enables or labels after building it.
struct TFMessArt::NamedControls {
    // Built once after buildWindow; every control is looked up by object name, so renaming a
    // control in the builders needs the same change here.
    explicit NamedControls(const TFMessArt &editor);

    // Hidden on every FormShow, whatever the plan.
    std::array<QWidget *, 13> hiddenAtShow;
    QWidget &checkMax;
    QWidget &resultsPanel;  // Panel30
    QWidget &parametersPage;
    QWidget &remarkPage;
    QWidget &tolerancesPage;
    QWidget &frictionPage;
    QWidget &switchesPage;
    QWidget &zeroTravel;
    QWidget &tareForce;
    QWidget &tareForce2;
    std::array<QWidget *, 4> editing;  // enabled with the right to edit plans
    // Re-enabled when the editor closes.
    std::array<QWidget *, 2> editPanels;
    QGroupBox &motorGroup;
    QWidget &motorMM;
    // Hidden when the motor is type 0, the rotary drive.
    std::array<QWidget *, 4> notForRotaryDrive;
    QLabel &motorSpeedUnit;
    QAbstractButton &newPlan;
    QAbstractButton &navFirst;
    QAbstractButton &navLast;
    QAbstractButton &navCancel;
    QAbstractButton &deletePlan;
    QAbstractButton &printPlan;
    QAbstractButton &back;
    QWidget &curveGroup;
    QWidget &returnStop;
    QWidget &reversal;
    QWidget &reversalLabel;
    QWidget &autoZeroBackPanel;  // Panel9
    std::array<QLabel *, 2> xUnitLabels;
    std::array<QLabel *, 4> yUnitLabels;
    std::array<QLabel *, 2> y2UnitLabels;
    QLineEdit &cycleMax;
};

// Each member is looked up by object name among the editor's children; the names listed here must
// match those the builders give.
TFMessArt::NamedControls::NamedControls(const TFMessArt &editor)
    : hiddenAtShow(requiredChildren<QWidget>(editor, {"DBLookupComboBox5", "Panel20", "scLinkLabel4", "Label30", "Panel13",
                                                      "Edit2", "UpDown2", "Label32", "Panel28", "Label53", "ActiveField",
                                                      "Schaltkontakt", "Panel17"})),
      checkMax(requiredChild<QWidget>(editor, QStringLiteral("CheckMAX"))),
      resultsPanel(requiredChild<QWidget>(editor, QStringLiteral("Panel30"))),
      parametersPage(requiredChild<QWidget>(editor, QStringLiteral("TabSheet1"))),
      remarkPage(requiredChild<QWidget>(editor, QStringLiteral("TabSheet2"))),
      tolerancesPage(requiredChild<QWidget>(editor, QStringLiteral("TabSheet3"))),
      frictionPage(requiredChild<QWidget>(editor, QStringLiteral("TabSheet4"))),
      switchesPage(requiredChild<QWidget>(editor, QStringLiteral("TabSheet5"))),
      zeroTravel(requiredChild<QWidget>(editor, QStringLiteral("WegNullen"))),
      tareForce(requiredChild<QWidget>(editor, QStringLiteral("ResetKraft"))),
      tareForce2(requiredChild<QWidget>(editor, QStringLiteral("ResetKraft2"))),
      editing(requiredChildren<QWidget>(editor, {"Panel1", "Panel2", "DBNavigator", "BitBtn1"})),
      editPanels(requiredChildren<QWidget>(editor, {"Panel1", "Panel2"})),
      motorGroup(requiredChild<QGroupBox>(editor, QStringLiteral("GroupBoxMotor"))),
      motorMM(requiredChild<QWidget>(editor, QStringLiteral("MotorMM"))),
      notForRotaryDrive(requiredChildren<QWidget>(editor, {"DBEdit2", "Label54", "Edit5", "UpDown5"})),
      motorSpeedUnit(requiredChild<QLabel>(editor, QStringLiteral("Label27"))),
      newPlan(requiredChild<QAbstractButton>(editor, QStringLiteral("BitBtn1"))),
      navFirst(requiredChild<QAbstractButton>(editor, QStringLiteral("NavFirst"))),
      navLast(requiredChild<QAbstractButton>(editor, QStringLiteral("NavLast"))),
      navCancel(requiredChild<QAbstractButton>(editor, QStringLiteral("NavCancel"))),
      deletePlan(requiredChild<QAbstractButton>(editor, QStringLiteral("ToolButton3"))),
      printPlan(requiredChild<QAbstractButton>(editor, QStringLiteral("ToolButton2"))),
      back(requiredChild<QAbstractButton>(editor, QStringLiteral("BtBack"))),
      curveGroup(requiredChild<QWidget>(editor, QStringLiteral("RadioGroupKurven"))),
      returnStop(requiredChild<QWidget>(editor, QStringLiteral("KraftFor2"))),
      reversal(requiredChild<QWidget>(editor, QStringLiteral("EditProzent"))),
      reversalLabel(requiredChild<QWidget>(editor, QStringLiteral("Label12"))),
      autoZeroBackPanel(requiredChild<QWidget>(editor, QStringLiteral("Panel9"))),
      xUnitLabels(requiredChildren<QLabel>(editor, {"Label11", "Label108"})),
      yUnitLabels(requiredChildren<QLabel>(editor, {"Label25", "Label109", "Label106", "Label115"})),
      y2UnitLabels(requiredChildren<QLabel>(editor, {"Label107", "Label13"})),
      cycleMax(requiredChild<QLineEdit>(editor, QStringLiteral("DBEditZyklusMax")))
{
}

TFMessArt::TFMessArt(QWidget *parent)
    : QDialog(parent), m_planView(*new Table(DM->a5, DM->TabMessArt->definition()))
{
    setObjectName(QStringLiteral("FMessArt"));
    m_planView.setObjectName(QStringLiteral("PlanView"));
    m_planView.onNewRow(&TDM::setNewPlanDefaults);
    // After the editor's view changes, the shared table is refreshed from the database.
    connect(&m_planView, &Table::viewChanged, this, &TFMessArt::shareStoredPlans);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    userforms::readMotorCap();
    userforms::writeMotorCap();
    // The controls must exist before NamedControls looks them up by name.
    buildWindow();
    m_named = std::make_unique<const NamedControls>(*this);
    connect(&m_options, &PlanOptions::changed, this, &TFMessArt::showOption);
    // A whole new option string shows every position; a single change shows only its option.
    connect(&m_options, &PlanOptions::loaded, this, [this] {
        for (const auto &p : PlanOptions::positions())
            showOption(p.option);
    });
    // Any move of the view goes through keyChanged, which reloads only for another plan key.
    connect(&m_planView, &Table::rowChanged, this, &TFMessArt::keyChanged);
    connect(&m_planView, &Table::viewChanged, this, &TFMessArt::keyChanged);
    // The grid selection follows the view's current row.
    const auto selectCurrent = [this] { m_grid->selectRow(m_planView.rowNumber()); };
    connect(&m_planView, &Table::rowChanged, this, selectCurrent);
    connect(&m_planView, &Table::viewChanged, this, selectCurrent);
    // The window's last child, deleted after the controls bound to it.
    m_planView.setParent(this);
    // The editor starts on the plan current in the shared table.
    showSharedPlan();
}

TFMessArt::~TFMessArt() = default;

// --- Showing and captions ---------------------------------------------------------------

void TFMessArt::FormShow()
{
    // Each show hides these again and disables CheckMAX, whatever the previous showing changed.
    for (QWidget *w : m_named->hiddenAtShow)
        w->hide();
    m_named->checkMax.setEnabled(false);
    // Hides the return-to-zero panel while two curves are chosen.
    AutoZeroBackOnOff();
    m_named->resultsPanel.show();
    for (QWidget *hidden : {&m_named->parametersPage, &m_named->frictionPage, &m_named->switchesPage}) {
        // A page without its tab must not size the page control.
        hidden->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        m_pages->setTabVisible(m_pages->indexOf(hidden), false);
    }
    applyCaptions();

    // The device of the settings record decides whether the zero-travel and tare options appear;
    // code 0 is used without a data module.
    const int device = deviceCodeA();
    const DeviceFacts &facts = DeviceFacts::of(device);
    m_named->zeroTravel.setVisible(facts.offersZeroX);
    m_named->tareForce.setVisible(facts.offersTare);
    m_named->tareForce2.setVisible(facts.offersTare);

    // Lookups of run mode and of the X and Y channels are narrowed to the listed codes; the
    // filters are set on the data module's tables.
    if (DM->TabAlauf)
        DM->TabAlauf->setFilter(Predicate().in(QStringLiteral("Code"), {1, 3, 9}));
    if (DM->TabKanalX)
        DM->TabKanalX->setFilter(Predicate().in(QStringLiteral("Code"), {2, 5, 6}));
    if (DM->TabKanalY)
        DM->TabKanalY->setFilter(Predicate().equal(QStringLiteral("Code"), 1));

    // Without right 4 the editor is view-only: editing panels, navigator and new-plan button are
    // disabled, and closing stores nothing.
    const bool mayEdit = CheckRight(4);
    m_viewOnly = !mayEdit;
    for (QWidget *w : m_named->editing)
        w->setEnabled(mayEdit);

    // Colours from the settings apply only when they are valid; every line edit gets the field
    // colour.
    QPalette form = palette();
    if (globals::FormColor.isValid())
        form.setColor(QPalette::Window, globals::FormColor);
    setPalette(form);
    if (globals::FieldColor.isValid()) {
        for (auto *edit : findChildren<QLineEdit *>()) {
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, globals::FieldColor);
            edit->setPalette(p);
        }
    }

    if (globals::isSet(globals::MotorConnected)) {
        m_named->motorGroup.show();
        m_named->motorMM.show();
        // The rotary drive hides the speed controls and gets its own group title.
        const bool type0 = motorType() == MotorTyp0;
        for (QWidget *w : m_named->notForRotaryDrive)
            w->setVisible(!type0);
        if (type0)
            m_named->motorGroup.setTitle(uiText(TextSlot::RotaryMotorGroup));
    }
}

void TFMessArt::applyCaptions()
{
    // The table entries below are set after applyDesignTexts, so where both set a text, the
    // table's text is the one shown.
    applyDesignTexts();
    setWindowTitle(uiText(TextSlot::PlanEditorTitle));
    // The data module's label; the editor's view takes it with the formats.
    DM->TabMessArt->setLabel(QStringLiteral("LookAblauf"), uiText(TextSlot::RunModeCaption));
    planfieldcaptions::nameEdits(*this);
    for (const Caption &c : kCaptions) {
        const QString name = QString::fromLatin1(c.control);
        QString text = QString::fromUtf8(c.before) + joined(c.caption) + QString::fromUtf8(c.after);
        QString hint = joined(c.hint);
        // The record-at-once hint gets an ending appended after its joined lines.
        if (name == QLatin1String("Notest"))
            hint += uiText(TextSlot::RecordAtOnceHintEnd);
        const auto actions = findChildren<QAction *>(name);
        for (auto *a : actions)
            a->setText(text);
        // When any action has the name, the widget of that name is not looked at; an empty caption
        // list still sets the action's text, to the before and after texts alone.
        if (!actions.isEmpty())
            continue;
        QWidget *w = findChild<QWidget *>(name);
        if (!w)
            continue;
        // Only labels, buttons and group boxes take a caption; other widgets get just the hint.
        if (!c.caption.isEmpty()) {
            if (auto *l = qobject_cast<QLabel *>(w))
                l->setText(text);
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                b->setText(text);
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                g->setTitle(text);
        }
        if (!c.hint.isEmpty())
            w->setToolTip(hint);
    }
    const std::pair<QWidget *, TextRef> pages[] = {
        {&m_named->remarkPage, TextSlot::RemarkCaption}, {&m_named->tolerancesPage, TextSlot::TolerancesCaption},
        {&m_named->frictionPage, TextSlot::FrictionCaption}, {&m_named->switchesPage, Msg::SwitchesTab},
        {&m_named->parametersPage, Msg::ParametersTab}};
    // Tab texts are set by page, so the hidden tabs keep their text too.
    for (const auto &[page, text] : pages)
        m_pages->setTabText(m_pages->indexOf(page), text.text());
    // Pop-up items the dictionary has no slot for.
    const std::pair<const char *, Msg> popupItems[] = {{"FFestigkeit1", Msg::EditStrengthClassesItem},
                                                      {"SchritteHV1", Msg::EditStepListsItem}};
    for (const auto &[item, text] : popupItems)
        for (QAction *a : findChildren<QAction *>(QString::fromLatin1(item)))
            a->setText(msgText(text));
    // These run after the table, so their texts are the ones shown wherever they touch the same
    // controls.
    applyMotorUnitTexts();
    applyToolTexts();
}

void TFMessArt::applyMotorUnitTexts()
{
    // Without a motor only the millimetre captions apply, which leave every control shown.
    const bool connected = globals::isSet(globals::MotorConnected);
    MotorUnitTexts::Mode mode{.angle = connected && globals::isSet(globals::AngleMode),
                              .motorType = connected ? motorType() : MotorTyp0};
    // For a type without its own range, the speed limits stay at the mode's defaults.
    if (const auto range = speedRange(mode.motorType)) {
        mode.speedMin = range->minimum;
        mode.speedMax = range->maximum;
    }
    MotorUnitTexts::SetWinklelMM(*this, mode, globals::AppDir);
    // A type-0 motor is the rotary drive, with its own speed unit.
    if (connected && mode.motorType == MotorTyp0)
        m_named->motorSpeedUnit.setText("[" + uiText(TextSlot::RotarySpeedUnit) + "]");
}

void TFMessArt::applyToolTexts()
{
    // A missing caption leaves the button's text as set elsewhere; the hint goes through
    // setHintAndName for every button.
    struct ToolText {
        QAbstractButton &button;
        std::optional<TextRef> caption;  // none: a symbol, or set by the caption table
        TextRef hint;
    };
    const ToolText tools[] = {
        {m_named->newPlan, {}, TextSlot::NewPlanHint},
        {m_named->navFirst, {}, TextSlot::NavigatorFirstHint},
        {m_named->navLast, {}, TextSlot::NavigatorLastHint},
        {m_named->navCancel, {}, TextSlot::NavigatorCancelHint},
        {m_named->deletePlan, Msg::DeleteCaption, TextSlot::DeletePlanHint},
        {m_named->printPlan, Msg::PrintCaption, Msg::PrintPlanCardHint},
        {m_named->back, {}, TextSlot::BackButton},
    };
    // Only delete and print get a caption here; the other buttons keep their symbols or their
    // table captions.
    for (const ToolText &tool : tools) {
        if (tool.caption)
            tool.button.setText(tool.caption->text());
        setHintAndName(&tool.button, tool.hint.text());
    }
    // The three help buttons open pages 1, 2 and 3; the first has the window's help hint.
    for (std::size_t i = 0; i < m_helpButtons.size(); ++i) {
        // Page numbers count from 1, so i = 0 is page 1; the first button's hint is the window's
        // help hint, the others show their page name.
        const QString name = msgText(Msg::HelpPageName).arg(i + 1);
        setHintAndName(m_helpButtons[i], i == 0 ? uiText(TextSlot::HelpHint) : name, name);
    }
}

void TFMessArt::showEvent(QShowEvent *event)
{
    // FormShow runs before the dialog appears, so hidden parts and captions are in place for the
    // first paint.
    FormShow();
    // Pages that are not current keep the sizes they had before FormShow hid their parts.
    for (QWidget *w : findChildren<QWidget *>())
        w->updateGeometry();
    for (QLayout *l : findChildren<QLayout *>())
        l->invalidate();
    // Layouts are redone before sizing, so the minimum size hint reflects FormShow's changes.
    layout()->activate();
    // Only the first show sets the size, 1100 by 760 or the minimum size hint where that is
    // larger; later shows keep the user's size.
    if (!m_sized) {
        m_sized = true;
        resize(QSize(1100, 760).expandedTo(minimumSizeHint()));
    }
    QDialog::showEvent(event);
    // After showing: follow the shared plan, remember its key so keyChanged does not load it
    // twice, then load.
    showSharedPlan();
    m_shownKey = m_planView.currentKey();
    Prepare();
}

void TFMessArt::showSharedPlan()
{
    const Table &shared = *DM->TabMessArt;
    // While set, viewChanged from this view's own open or refresh neither refreshes the shared
    // table back nor reloads through keyChanged; the rollback clears it on every return.
    const QScopedValueRollback following(m_followingShared, true);
    takeDisplayOf(shared, m_planView);
    // A closed shared table closes the view too, and nothing is located.
    if (!shared.isOpen()) {
        if (!m_planView.close())
            showError(DM->a5.lastError());
        return;
    }
    if (!m_planView.isOpen()) {
        // A closed view is opened and an open one refreshed; a failed refresh stops before
        // locating.
        m_planView.open();
    } else if (!m_planView.refresh()) {
        showError(DM->a5.lastError());
        return;
    }
    // The view moves to the shared table's plan by its Code.
    m_planView.locate(QStringLiteral("Code"), shared.value(QStringLiteral("Code")));
}

void TFMessArt::shareStoredPlans()
{
    Table &shared = *DM->TabMessArt;
    // Skipped while the view is following the shared table, since the change came from there.
    if (m_followingShared || !shared.isOpen())
        return;
    if (!shared.refresh())
        showError(DM->a5.lastError());
}

void TFMessArt::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Each activation reloads the current plan, so changes made in other windows are shown.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Prepare();
}

void TFMessArt::closeEvent(QCloseEvent *event)
{
    // A failed close check keeps the window open.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // The edit panels are re-enabled before closed is emitted.
    for (QWidget *w : m_named->editPanels)
        w->setEnabled(true);
    emit closed();
    QDialog::closeEvent(event);
}

void TFMessArt::reject()
{
    // Escape goes through the same close checks as closing the window.
    if (FormCloseQuery())
        QDialog::reject();
}

bool TFMessArt::eventFilter(QObject *watched, QEvent *event)
{
    // Controls registered in m_links run their action on a mouse release, and the event goes no
    // further.
    if (event->type() == QEvent::MouseButtonRelease && m_links.contains(watched)) {
        m_links.value(watched)();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QString name = watched->objectName();
        // Double-clicking the cycle count resets the cycle fields.
        if (name == QLatin1String("DBEditZyklusMax")) {
            DBEditZyklusMaxDblClick();
            return true;
        }
        // DBEdit13 double-clicks toggle the same marker colour as EditLabMax.
        if (name == QLatin1String("EditLabMax") || name == QLatin1String("DBEdit13")) {
            EditLabMaxDblClick(static_cast<QWidget *>(watched));
            return true;
        }
    }
    // The remark goes into the edit buffer when focus leaves it and it differs; it is posted with
    // the next post, not here.
    if (watched == m_remark && event->type() == QEvent::FocusOut
        && m_remark->toPlainText() != m_planView.asText(QStringLiteral("Bemerkung"))) {
        m_planView.edit();
        m_planView.setValue(QStringLiteral("Bemerkung"), m_remark->toPlainText());
    }
    return QDialog::eventFilter(watched, event);
}

// --- Loading ----------------------------------------------------------------------------

void TFMessArt::Prepare()
{
    // Prepare triggers signals that lead back here; m_loading makes those calls return at once.
    if (m_loading)
        return;
    // A hidden editor follows the shared plan here; a visible one was synced by showEvent.
    if (!isVisible())
        showSharedPlan();
    if (!m_planView.isOpen())
        return;
    m_loading = true;

    // Loading the model shows the controls with their signals blocked; only a changed, normalized
    // string is written back, and only when the view has a row.
    const auto loaded = m_options.load(m_planView.asText(QStringLiteral("KurveNach")));
    if (loaded.changed && !m_planView.isEmpty()) {
        m_planView.edit();
        m_planView.setValue(QStringLiteral("KurveNach"), loaded.normalized);
        postOrTell(m_planView);
    }

    // These reactions also check visibility themselves; a hidden editor skips them.
    if (isVisible()) {
        rebindXLimits();
        DBLookupComboBox12CloseUp();
        DBLookupComboBox7CloseUp();
    }
    unitLabels();
    // The motor window and the protocols read these texts without the editor showing.
    applyMotorUnitTexts();

    if (globals::isSet(globals::MotorConnected)) {
        if (const auto r = speedRange(motorType())) {
            // Spins 5 and 3 take the motor's speed range and step and spin 4 a maximum of 20;
            // StopWeg is then shown disabled through its own binding, which is replaced on each
            // load.
            for (int n : {5, 3}) {
                m_spins[n].upDown->setRange(r->minimum, r->maximum);
                m_spins[n].upDown->setSingleStep(r->step);
            }
            m_spins[4].upDown->setMaximum(20);
            delete m_motorStep;
            m_motorStep = new FieldBinding(m_planView, QStringLiteral("StopWeg"), m_motorStepEdit);
            m_motorStepEdit->setEnabled(false);
        }
        m_named->motorGroup.show();
    }

    {
        QSignalBlocker block(m_curves);
        const QVariant curves = m_planView.value(QStringLiteral("Reihen"));
        // Reihen 1 checks button 0 and 2 checks button 1; the clamp maps 0 or less to button 0 and
        // more than 2 to button 1, and a null field checks button 0. Signals are blocked so no
        // writer runs.
        m_curves->button(curves.isNull() ? 0 : std::clamp(curves.toInt() - 1, 0, 1))->setChecked(true);
    }
    // A damaged option string is reported once per plan, not on every load.
    const QString reported = QString::number(m_planView.currentKey()) + u':' + loaded.normalized;
    // The report key joins plan key and normalized string, so reloading the same plan with the
    // same string stays silent; positions count from 1, so mid(first - 1, 1) is the bad character.
    if (!loaded.badPositions.isEmpty() && reported != m_reportedBadString) {
        m_reportedBadString = reported;
        const int first = loaded.badPositions.first();
        showError(PlanCloseCheck::conversionErrorText(loaded.normalized.mid(first - 1, 1)));
    }

    setSpinText(m_spins[3], m_planView.value(QStringLiteral("Num4")));
    setSpinText(m_spins[4], m_planView.value(QStringLiteral("MessTakt")));
    setSpinText(m_spins[5], m_planView.value(QStringLiteral("Speed")));
    // Spins 5 and 6 both show Speed.
    setSpinText(m_spins[6], m_planView.value(QStringLiteral("Speed")));
    setSpinText(m_spins[7], m_planView.value(QStringLiteral("ProzentMax1")));
    setSpinText(m_spins[8], m_planView.value(QStringLiteral("ProzentMax2")));
    const double curvesShown = m_planView.asDouble(QStringLiteral("Num1"));
    // A curve count below 1 shows 1 without storing it.
    setSpinText(m_spins[2], curvesShown < 1 ? QVariant(1) : m_planView.value(QStringLiteral("Num1")));

    // A cycle count below 1 is repaired and stored: Int2 and Num3 become 1, Int3 becomes 0, and
    // the keep spin shows 1.
    if (!m_planView.isEmpty() && m_planView.asDouble(QStringLiteral("Num3")) < 1) {
        m_planView.edit();
        m_planView.setValue(QStringLiteral("Int2"), 1);
        m_planView.setValue(QStringLiteral("Num3"), 1);
        m_planView.setValue(QStringLiteral("Int3"), 0);
        postOrTell(m_planView);
        setSpinText(m_spins[1], 1);
    } else {
        setSpinText(m_spins[1], m_planView.value(QStringLiteral("Int2")));
    }

    const int device = deviceCodeA();
    // A single-curve device hides the curve choice and stores Reihen 1 when the plan says
    // otherwise.
    if (DeviceFacts::of(device).singleCurve) {
        m_named->curveGroup.hide();
        if (!m_planView.isEmpty() && m_planView.asInt(QStringLiteral("Reihen")) != 1) {
            m_planView.edit();
            m_planView.setValue(QStringLiteral("Reihen"), 1);
            postOrTell(m_planView);
        }
    } else {
        prepareRadioGroupKurven();
    }
    // Plan name and test force are refreshed on each load.
    m_planName->setText(m_planView.asText(QStringLiteral("Bezeichnung")));
    m_testForce->setText(m_planView.asText(QStringLiteral("LookPKraft")));
    // The remark is replaced only when it differs, so an unchanged load leaves the cursor where it
    // was.
    if (m_remark->toPlainText() != m_planView.asText(QStringLiteral("Bemerkung")))
        m_remark->setPlainText(m_planView.asText(QStringLiteral("Bemerkung")));
    m_loading = false;
}

void TFMessArt::showOption(Option option)
{
    QWidget *control = m_optionControls.value(option);
    // An option without a control is kept only in the model.
    if (!control)
        return;
    const int value = m_options.value(option);
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        // Blocking signals keeps the control from running optionClicked, so showing an option
        // never writes the string.
        QSignalBlocker block(box);
        box->setChecked(value != 0);
    } else if (auto *buttons = m_radioGroups.value(option)) {
        QSignalBlocker block(buttons);
        // The value is the button id; a value with no button leaves the selection unchanged.
        if (auto *b = buttons->button(value))
            b->setChecked(true);
    }
}

void TFMessArt::setSpinText(const Spin &s, const QVariant &value)
{
    // The edit shows the number as spinText formats it and the arrows take value.toInt(), with
    // signals blocked so spinMoved neither runs nor writes.
    s.edit->setText(spinText(value));
    QSignalBlocker block(s.upDown);
    s.upDown->setValue(value.toInt());
}

void TFMessArt::keyChanged()
{
    // Moves during loading, close checks or shared-following are ignored; those paths load or
    // check by themselves.
    if (!isVisible() || globals::isSet(globals::AppClosing) || m_loading || m_checking || m_followingShared)
        return;
    const qint64 key = m_planView.currentKey();
    // The same key means an edit within the plan, not another plan, so nothing reloads.
    if (key == m_shownKey)
        return;
    m_shownKey = key;
    // The Y-unit filter of the previous plan is cleared before another plan is loaded.
    if (DM->TabScaleY)
        DM->TabScaleY->clearFilter();
    Prepare();
}

void TFMessArt::rebindXLimits()
{
    const int source = m_planView.asInt(QStringLiteral("X1kanalCode"));
    // X source 5 binds StartZeit and StopZeit, 6 binds MinWerte and MaxWerte, and any other source
    // binds StartWeg and StopWeg.
    const QString start = source == 5 ? QStringLiteral("StartZeit") : source == 6 ? QStringLiteral("MinWerte") : QStringLiteral("StartWeg");
    const QString stop = source == 5 ? QStringLiteral("StopZeit") : source == 6 ? QStringLiteral("MaxWerte") : QStringLiteral("StopWeg");
    // Bindings are replaced only when their fields change, so reloads do not rebind edits that
    // already show the right fields.
    if (m_xStart && m_xStart->fieldName() == start && m_xStop && m_xStop->fieldName() == stop)
        return;
    delete m_xStart;
    delete m_xStop;
    m_xStart = new FieldBinding(m_planView, start, m_xStartEdit);
    m_xStop = new FieldBinding(m_planView, stop, m_xStopEdit);
}

void TFMessArt::unitLabels()
{
    applyDisplayFormats();
    // Each unit label shows its lookup text in brackets, e.g. "[mm]" for "mm"; an empty lookup
    // gives "[]".
    const auto bracket = [this](const char *lookup) {
        const QString text = m_planView.asText(QString::fromLatin1(lookup));
        return QStringLiteral("[%1]").arg(text);
    };
    for (QLabel *l : m_named->xUnitLabels)
        l->setText(bracket("LookXScale"));
    for (QLabel *l : m_named->yUnitLabels)
        l->setText(bracket("LookYScale"));
    for (QLabel *l : m_named->y2UnitLabels)
        l->setText(bracket("LookY2Scale"));
}

void TFMessArt::applyDisplayFormats()
{
    const Table *setup = DM->TabSetUp;
    // The COM2 choice comes from the settings record's Reserve string; without an open settings
    // table it is false.
    const bool useCom2 = setup && setup->isOpen() && ReserveOptions::read(setup->asText(QStringLiteral("Reserve"))).useCom2;
    PlanDisplayFormat::ChangeDispFormat(*this, *DM, useCom2);
    // The shared table's new formats are copied to the editor's view.
    takeDisplayOf(*DM->TabMessArt, m_planView);
    // Grids over the tables show the new formats at once, not at their next repaint.
    for (QWidget *widget : QApplication::topLevelWidgets())
        for (QAbstractItemView *view : widget->findChildren<QAbstractItemView *>())
            view->viewport()->update();
}

// --- Reactions and writers ----------------------------------------------------------------

void TFMessArt::prepareRadioGroupKurven()
{
    QWidget &curveGroup = m_named->curveGroup;
    QWidget &returnStop = m_named->returnStop;
    curveGroup.show();
    const int mode = m_planView.asInt(QStringLiteral("KraftModus"));
    // Blocked so setting a button does not emit from the group.
    QSignalBlocker block(m_curves);
    // KraftModus 2 or 3 selects two curves; 1, 9 or 10 fixes one curve, disables the choice,
    // clears KraftFor2 and hides the reversal; any other mode only enables the choice.
    if (mode == 2 || mode == 3) {
        m_curves->button(1)->setChecked(true);
        curveGroup.setEnabled(true);
        returnStop.setEnabled(true);
    } else if (mode == 1 || mode == 9 || mode == 10) {
        m_curves->button(0)->setChecked(true);
        curveGroup.setEnabled(false);
        // The model change is shown at once; it reaches the stored string only when a writer next
        // runs.
        m_options.setChecked(Option::KraftFor2, false);
        returnStop.setEnabled(false);
        m_named->reversal.hide();
        m_named->reversalLabel.hide();
    } else {
        curveGroup.setEnabled(true);
    }
}

void TFMessArt::AutoZeroBackOnOff()
{
    // Button 1 is two curves; return to zero is then cleared and its panel hidden, which also
    // drops Num4 from the close checks and from storing.
    if (m_curves->checkedId() == 1) {
        m_options.setChecked(Option::AutoZeroBack, false);
        m_named->autoZeroBackPanel.hide();
    } else {
        m_named->autoZeroBackPanel.show();
    }
}

void TFMessArt::DBLookupComboBox20CloseUp()
{
    // The mean limits are the maximum limits converted to the chosen conversion type.
    const int type = m_planView.asInt(QStringLiteral("YaxTypeCode"));
    const auto converted = [this, type](const char *field) {
        return ConversionTable::Umwertung(DM->a5, type, m_planView.asDouble(QString::fromLatin1(field)));
    };
    m_planView.edit();
    m_planView.setValue(QStringLiteral("MidL"), converted("MaxL"));
    m_planView.setValue(QStringLiteral("MidU"), converted("MaxU"));
    postOrTell(m_planView);
}

void TFMessArt::DBLookupComboBox7CloseUp()
{
    if (!isVisible())
        return;
    prepareRadioGroupKurven();
    // Only run mode 10, with a run mode chosen, sets the X channel, axis type and scale and an
    // absolute Y conversion; these stay in the edit buffer unposted.
    if (m_planView.isNull(QStringLiteral("LookAblauf")) || m_planView.asInt(QStringLiteral("KraftModus")) != 10)
        return;
    m_planView.edit();
    m_planView.setValue(QStringLiteral("X1kanalCode"), 6);
    m_planView.setValue(QStringLiteral("XaxTypeCode"), 3);
    m_planView.setValue(QStringLiteral("XaxScaleCode"), 4);
    m_options.setValue(Option::WertumwandlungY, int(PlanOptions::Conversion::Absolute));
    // The X limit edits then bind to MinWerte and MaxWerte for channel 6.
    rebindXLimits();
}

void TFMessArt::DBLookupComboBox12CloseUp()
{
    if (!isVisible() || m_planView.asText(QStringLiteral("LookKanalX1")).isEmpty())
        return;
    rebindXLimits();
    const int source = m_planView.asInt(QStringLiteral("X1kanalCode"));
    // Channel 5 or 6 sets the travel limits to 0 and 10000, unposted.
    if (source == 5 || source == 6) {
        m_planView.edit();
        m_planView.setValue(QStringLiteral("StartWeg"), 0);
        m_planView.setValue(QStringLiteral("StopWeg"), 10000);
    }
}

void TFMessArt::RadioGroupKurvenClick()
{
    // A click only updates the display; RadioGroupKurvenExit stores the choice.
    prepareRadioGroupKurven();
    AutoZeroBackOnOff();
}

void TFMessArt::RadioGroupKurvenExit()
{
    m_planView.edit();
    // Button 0 stores Reihen 1, button 1 stores 2.
    m_planView.setValue(QStringLiteral("Reihen"), m_curves->checkedId() + 1);
    postOrTell(m_planView);
    AutoZeroBackOnOff();
}

void TFMessArt::optionClicked(Option option, int value)
{
    // The model takes the value first, so the writer below writes it.
    m_options.setValue(option, value);
    switch (option) {
    case Option::StartS1:
    case Option::StartS2:
    case Option::StopS1:
    case Option::StopS2:
        writeOptions(Writer::Switches);
        break;
    case Option::WertumwandlungX:
    case Option::WertumwandlungY:
    case Option::WertumwandlungY2:
        writeOptions(Writer::Conversions);
        break;
    case Option::ActiveField:
        writeOptions(Writer::ActiveField);
        break;
    case Option::SaveEachLast:
        // SaveEachLast is written without posting.
        writeOptions(Writer::SaveEachLast, false);
        break;
    default:
        // Options among the Windows writer's positions go through that writer; every other option
        // goes through the check-box writer.
        if (PlanOptions::positionsOf(Writer::Windows).end()
            != std::find(PlanOptions::positionsOf(Writer::Windows).begin(), PlanOptions::positionsOf(Writer::Windows).end(), option))
            writeOptions(Writer::Windows);
        else
            writeOptions(Writer::CheckBoxes);
    }
}

void TFMessArt::writeOptions(Writer writer, bool post)
{
    // An empty view in browse state has no row to write.
    if (m_planView.isEmpty() && m_planView.state() == Table::State::Browse)
        return;
    m_planView.edit();
    // m_options.write gets the stored string and the writer and returns the string to store.
    m_planView.setValue(QStringLiteral("KurveNach"), m_options.write(m_planView.asText(QStringLiteral("KurveNach")), writer));
    if (post)
        postOrTell(m_planView);
}

void TFMessArt::spinMoved(int number, int value)
{
    const Spin &s = m_spins[number];
    s.edit->setText(QString::number(value));
    // Only spins 5 and 6 (Speed) and 7 and 8 store at once; the others are stored by the close
    // checks. While loading, only the edit text changes.
    const char *field = number == 5 || number == 6 ? "Speed" : number == 7 ? "ProzentMax1" : number == 8 ? "ProzentMax2" : nullptr;
    if (!field || m_loading)
        return;
    m_planView.edit();
    m_planView.setValue(QString::fromLatin1(field), value);
    postOrTell(m_planView);
}

void TFMessArt::setPair(const QString &first, const QString &second)
{
    m_planView.edit();
    // Left in the edit buffer, posted with the next post.
    m_planView.setValue(first, 0);
    m_planView.setValue(second, 10000);
}

void TFMessArt::DBEditZyklusMaxDblClick()
{
    m_planView.edit();
    // Resets the cycle fields in the edit buffer and shows 1 in the keep spin, as Prepare does for
    // a count below 1, but without posting.
    m_planView.setValue(QStringLiteral("Num3"), 1);
    m_planView.setValue(QStringLiteral("Int3"), 0);
    setSpinText(m_spins[1], 1);
}

void TFMessArt::EditLabMaxDblClick(QWidget *edit)
{
    const QColor inactiveBorder = palette().color(QPalette::Inactive, QPalette::Mid);
    const QColor field = globals::FieldColor.isValid() ? globals::FieldColor : palette().color(QPalette::Base);
    QPalette p = edit->palette();
    // Toggles the background between the inactive mid colour and the field colour, used as a
    // visual mark.
    p.setColor(QPalette::Base, p.color(QPalette::Base) == inactiveBorder ? field : inactiveBorder);
    edit->setPalette(p);
}

void TFMessArt::filterYUnits(bool clearUnit)
{
    if (clearUnit) {
        m_planView.edit();
        // Clearing the unit is left unposted.
        m_planView.setValue(QStringLiteral("YaxScaleCode"), QVariant());
    }
    // Y units are narrowed to the type of Sensor1Code; a null sensor leaves the filter as it was.
    if (DM->TabScaleY && !m_planView.isNull(QStringLiteral("Sensor1Code")))
        DM->TabScaleY->setFilter(Predicate().equal(QStringLiteral("ScaleType"), m_planView.value(QStringLiteral("Sensor1Code"))));
}

QStringList TFMessArt::directionTexts() const
{
    QStringList texts;
    // In the button group's order.
    for (const QAbstractButton *button : m_direction->buttons())
        texts.append(button->text());
    return texts;
}

void TFMessArt::EmptyFieldLabel()
{
    if (m_planView.isEmpty())
        return;
    m_planView.edit();
    // Empty result names get the empty-result caption; filled ones stay.
    for (const char *field : {"LabEinY", "LabAusY", "LabEinX", "LabAusX"}) {
        if (m_planView.asText(QString::fromLatin1(field)).isEmpty())
            m_planView.setValue(QString::fromLatin1(field), uiText(TextSlot::EmptyResultCaption));
    }
    postOrTell(m_planView);
}

// --- Close checks ---------------------------------------------------------------------------

void TFMessArt::flash(QWidget *control, int times)
{
    // Each pass hides and then shows the control for 100 ms each through StopTime, so 3 passes
    // take about 600 ms; the hidden state is restored at the end.
    const bool hidden = control->isHidden();
    for (int i = 0; i < times; ++i) {
        control->hide();
        StopTime(100);
        control->show();
        StopTime(100);
    }
    control->setHidden(hidden);
}

bool TFMessArt::FormCloseQuery()
{
    // A tester who may not edit plans only looks: nothing to check, nothing to store.
    if (m_viewOnly) {
        // Pending edits are dropped.
        if (m_planView.isOpen() && m_planView.state() != Table::State::Browse)
            m_planView.cancel();
        return true;
    }
    // m_checking stops the checks from running again from events they cause; a closed view, or an
    // empty one in browse state, has nothing to check.
    if (m_checking || !m_planView.isOpen() || (m_planView.isEmpty() && m_planView.state() == Table::State::Browse))
        return true;
    m_checking = true;
    // A focused edit emits editingFinished so its text reaches its field before the checks read
    // the fields.
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (edit->hasFocus())
            emit edit->editingFinished();
    }
    // PlanCloseCheck gets field access, the option model and the texts of the cycle edits, and
    // returns a repair flag and at most one failure.
    const auto result = PlanCloseCheck::run({
        .field = [this](const QString &f) { return m_planView.value(f); },
        .options = &m_options,
        .motorConnected = globals::isSet(globals::MotorConnected),
        .cycleKeepText = m_spins[1].edit->text(),
        .cycleMaxText = m_named->cycleMax.text(),
    });
    // Set before the failure test, so the edit buffer holds Num3 1 even when closing is refused.
    if (result.setCyclesToOne) {
        m_planView.edit();
        m_planView.setValue(QStringLiteral("Num3"), 1);
    }
    if (result.failure) {
        const auto &f = *result.failure;
        showMessage(f.message());
        // The failing control flashes and takes focus; a failure without a control name only shows
        // its message.
        if (auto *control = f.control.isEmpty() ? nullptr : findChild<QWidget *>(f.control)) {
            flash(control, f.flashes);
            control->setFocus();
        }
        m_checking = false;
        return false;
    }

    const bool panel9Shown = !m_named->autoZeroBackPanel.isHidden();
    for (const StoredSpin &stored : kStoredSpins) {
        const Spin &s = m_spins[stored.number];
        // Spin 3 is checked only while the return-to-zero panel shows.
        if ((stored.number != 3 || panel9Shown) && !spinTextAccepted(*s.edit, *s.upDown, m_planView.value(QLatin1String(stored.field)))) {
            s.edit->setFocus();
            m_checking = false;
            return false;
        }
    }

    writeOptions(Writer::Switches);
    // Every successful check resets LastMotorPlanCode to NoMotorPlan before storing.
    globals::LastMotorPlanCode = globals::NoMotorPlan;
    m_planView.edit();
    // Unparsable text stores null.
    const auto number = [](const QLineEdit *edit) {
        bool ok = false;
        const double v = edit->text().toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    };
    // Spin 5 stores Speed, 2 Num1, 4 MessTakt and 1 Int2, as kStoredSpins names them.
    m_planView.setValue(QStringLiteral("Speed"), number(m_spins[5].edit));
    m_planView.setValue(QStringLiteral("Num1"), number(m_spins[2].edit));
    m_planView.setValue(QStringLiteral("MessTakt"), number(m_spins[4].edit));
    m_planView.setValue(QStringLiteral("Int2"), number(m_spins[1].edit));
    postOrTell(m_planView);
    if (panel9Shown) {
        m_planView.edit();
        m_planView.setValue(QStringLiteral("Num4"), number(m_spins[3].edit));
        postOrTell(m_planView);
    }
    // Then the curves, the remaining option writers and the empty result names are stored, in this
    // order.
    RadioGroupKurvenExit();
    writeOptions(Writer::Conversions);
    writeOptions(Writer::Windows);
    writeOptions(Writer::ActiveField);
    EmptyFieldLabel();
    m_checking = false;
    return true;
}

// --- Plan list commands ---------------------------------------------------------------------

void TFMessArt::gridRowChosen(int row)
{
    // A click on the current row does nothing; another row must first pass the close checks.
    if (row == m_planView.rowNumber())
        return;
    if (FormCloseQuery())
        m_planView.moveToRow(row);
    // The grid returns to the view's row, which is still the old one when the checks failed.
    m_grid->selectRow(m_planView.rowNumber());
}

void TFMessArt::BitBtn1Click()
{
    if (!CheckRight(5))
        return;
    NewPlanDialog dialog(m_planView, this);
    dialog.exec();
    if (dialog.created()) {
        // A created plan becomes the shown key before loading, so keyChanged does not load it
        // twice.
        m_shownKey = m_planView.currentKey();
        Prepare();
    }
}

void TFMessArt::ToolButton3Click()
{
    if (!CheckRight(9))
        return;
    // Without right 9 nothing is deleted.
    PlanRecords::deleteCurrentPlan(m_planView);
}

void TFMessArt::ToolButton2Click()
{
    // The card is built from the view's current field values and the option model.
    PlanCard::preview(PlanCard::fromPlan([this](const QString &f) { return m_planView.value(f); }, m_options), this);
}

void TFMessArt::ToolButton1Click()
{
    // The check boxes are stored with the rest once the close checks pass, never before them.
    if (!m_viewOnly)
        writeOptions(Writer::CheckBoxes, false);
    // close runs closeEvent and its checks; the check boxes stay unposted until those checks pass.
    close();
}
