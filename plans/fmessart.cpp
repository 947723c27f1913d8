// Test plan editor: layout, loading (Prepare), the option-string writers, field writers
// and links, lookup filters, captions and the ordered close checks.
//
// Loading and editing are kept apart: Prepare sets the option model, whose changes reach
// the controls with their signals blocked, so loading never writes the option string.
// Only a user's click on an option control runs its writer.
#include "fmessart.h"

#include "devicefacts.h"
#include "fieldbinding.h"
#include "globals.h"
#include "lookupcombobox.h"
#include "newplandialog.h"
#include "plancard.h"
#include "planclosecheck.h"
#include "planlistmodel.h"
#include "planrecords.h"
#include "rights.h"
#include "stoptime.h"
#include "table.h"
#include "tdm.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TFMessArt *FMessArt = nullptr;

namespace {

using Option = PlanOptions::Option;
using Writer = PlanOptions::Writer;

QString joined(const QList<int> &slotList)
{
    QStringList parts;
    for (int s : slotList)
        parts.append(globals::dictText(s));
    return parts.join(u'\n');
}

// Captions of the option controls where the window has no UI text for them.
struct DesignCaption {
    Option option;
    const char *text;
};
const DesignCaption kDesignCaptions[] = {
    {Option::WertumwandlungX, "Umwandlung X"}, {Option::WertumwandlungY, "Umwandlung Y"},
    {Option::WertumwandlungY2, "Umwandlung Y2"}, {Option::StartS1, "Start S1"},
    {Option::StartS2, "Start S2"}, {Option::StopS1, "Stopp S1"}, {Option::StopS2, "Stopp S2"},
    {Option::ActiveField, "Hauptergebnis"}, {Option::SaveEachLast, "Zyklen"},
    {Option::OnBlock, "auf Block"}, {Option::CheckMAX, "Max"}, {Option::CheckMid, "Mittelwert"},
    {Option::CheckMin, "Min"}, {Option::CheckEinY, "Ein"}, {Option::CheckEinX, "Einx"},
    {Option::CheckAusY, "Aus"}, {Option::CheckAusX, "Ausx"}, {Option::CheckF1, "Rahmen 1"},
    {Option::CheckF2, "Rahmen 2"}, {Option::CheckF3, "Rahmen 3"}, {Option::CheckF4, "Rahmen 4"},
    {Option::Showhistogram, "Histogramm"},
};

// Item texts of the radio groups.
QStringList radioItems(Option option)
{
    switch (option) {
    case Option::WertumwandlungX:
    case Option::WertumwandlungY:
    case Option::WertumwandlungY2:
        return {"normal", "absolute", "invers"};
    case Option::StartS1:
    case Option::StartS2:
    case Option::StopS1:
    case Option::StopS2:
        return {"offen", "zu"};
    case Option::ActiveField:
        return {"Max", "Mittelwert", "Min", "Ein", "Einx", "Aus", "Ausx"};
    case Option::SaveEachLast:
        return {"jede speichern", "erste und letzte"};
    default:
        return {};
    }
}

// Captions and hints from the UI text table; "+" in a hint is a line break.
struct Caption {
    const char *control;
    QList<int> caption;
    QList<int> hint;
    const char *before = "";
    const char *after = "";
};
const std::vector<Caption> kCaptions = {
    {"GraphSave", {0}, {140, 141, 142}},
    {"WegNullen", {132}, {134, 135}},
    {"ResetKraft", {226}, {227}},
    {"ResetKraft2", {226}, {227}},
    {"KraftFor2", {623}, {624}},
    {"Notest", {429}, {430, 431, 432}},
    {"ToolButton3", {}, {455}},
    {"BitBtn1", {286}, {456}},
    {"Label2", {93}, {}},
    {"Label54", {426}, {}},
    {"Label14", {497}, {}},
    {"Label15", {498}, {}},
    {"Label4", {195}, {}},
    {"SaveEachLast", {}, {194}},
    {"Label8", {79}, {}},
    {"Label10", {200}, {}},
    {"Label29", {200}, {}},
    {"Label12", {275}, {}},
    {"Label30", {291}, {}},
    {"Label32", {423}, {}},
    {"Edit2", {}, {424, 425}},
    {"Label45", {92}, {516}},
    {"Label78", {92}, {}},
    {"Label48", {517}, {518}},
    {"Label63", {517}, {571}},
    {"Label53", {533}, {534}},
    {"Label64", {125}, {}},
    {"StopZyklus", {640}, {639}},
    {"Label68", {620}, {}, "[", "]"},
    {"Label74", {620}, {}, "[", "]"},
    {"Label77", {619}, {}, "[", "]"},
    {"Label119", {696}, {}, "[", "]"},
    {"Label79", {589}, {}},
    {"Label80", {590}, {}},
    {"Label81", {591}, {}},
    {"Label82", {592}, {}},
    {"Label83", {593}, {}},
    {"Label86", {594}, {}},
    {"Label87", {595}, {}},
    {"Label88", {596}, {}},
    {"Label89", {597}, {}},
    {"Label90", {598}, {}},
    {"Label91", {599}, {}},
    {"Label84", {600}, {}},
    {"Label85", {601}, {}},
    {"ReibzahlYN", {602}, {}},
    {"Label92", {586}, {}, "[", "]"},
    {"GroupBox1", {609}, {}},
    {"GroupBox2", {610}, {}},
    {"FSchrauben1", {603}, {}},
    {"DBLookupComboBox15", {}, {603, 612}},
    {"DBLookupComboBox16", {}, {600, 612}},
    {"Label112", {626}, {}},
    {"Label113", {627}, {}},
    {"Label114", {646}, {}},
    {"Label118", {647}, {}, "", " (DIN 50150)"},
    {"ActiveField", {}, {519}},
    {"Grenzwerte", {98}, {}},
    {"DBEdit8", {}, {199, 202}},
    {"DBEdit2", {}, {208, 209, 210, 211}},
    {"DBEdit10", {}, {705}},
    {"DBEditZyklusMax", {}, {196, 297, 203, 204}},
    {"SetLimitsInDevice", {628}, {629}},
    {"EditTextGraphX", {}, {185}},
    {"EditTextGraphY", {}, {185}},
    {"EditTextGraphY2", {}, {185}},
    {"DBLookupComboBox2", {}, {188, 612}},
    {"DBLookupComboBox4", {}, {188, 612}},
    {"DBLookupComboBox9", {}, {188, 612}},
    {"DBLookupComboBox1", {}, {187}},
    {"DBLookupComboBox3", {}, {187}},
    {"DBLookupComboBox10", {}, {631}},
    {"DBLookupComboBox11", {}, {631}},
    {"DBLookupComboBox12", {}, {631}},
    {"Edit1", {}, {205}},
    {"SchalterTesten", {214}, {}},
    {"Schaltkontakt", {513}, {514}},
    {"RadioGroupKurven", {276}, {}},
    {"RadioGroupMessRichtung", {279}, {}},
    {"GroupBoxMotor", {277}, {}},
    {"AutoZeroBack", {441}, {442, 443}},
    {"Edit4", {}, {704}},
    {"Edit5", {}, {446}},
    {"StaticText1", {459}, {}},
    {"UseLimitFrame", {414}, {416}},
    {"DBLookupComboBox5", {}, {460}},
    {"scLinkLabel4", {641}, {}},
    {"Show3s", {535}, {536}},
    {"Showhistogram", {}, {537}},
    {"WertumwandlungX", {}, {583}},
    {"WertumwandlungY", {}, {583}},
    {"WertumwandlungY2", {}, {583}},
    {"Image3", {}, {618}},
    {"EditLabMax", {}, {106}},
    {"EditLabMid", {}, {107}},
    {"EditLabMin", {}, {105}},
    {"scLinkLabel1", {641}, {}},
    {"scLinkLabel2", {641}, {}},
    {"scLinkLabel3", {641}, {}},
    {"scLinkLabel5", {641}, {}},
    {"Einheitenbearbeiten1", {668}, {}},
    {"N661", {668}, {}},
    {"N662", {668}, {}},
    {"SetZoom1", {669}, {}},
    {"Sensoreinstellungen1", {615}, {}},
    {"Toleranzgrenzenbearbeiten1", {334}, {}},
    {"MaxOnOff", {670}, {}},
    {"Max2OnOff", {670}, {}},
    {"Label67", {682}, {}},
    {"ProzentMax1YN", {686}, {585}},
    {"ProzentMax2YN", {686}, {585}},
    {"ShowMaxX", {712}, {711, 425}},
    {"BtBack", {667}, {}},
};

// Pop-up menus on lookup combos: menu items by combo.
struct PopupItem {
    const char *combo;
    const char *item;
};
const PopupItem kPopups[] = {
    {"DBLookupComboBox5", "Toleranzgrenzenbearbeiten1"}, {"DBLookupComboBox4", "Einheitenbearbeiten1"},
    {"DBLookupComboBox2", "N661"}, {"DBLookupComboBox21", "N661"}, {"DBLookupComboBox9", "N662"},
    {"DBLookupComboBox15", "FSchrauben1"}, {"DBLookupComboBox16", "FFestigkeit1"},
    {"DBLookupComboBox8", "Sensoreinstellungen1"}, {"DBLookupComboBox13", "Sensoreinstellungen1"},
    {"DBLookupComboBox17", "SetZoom1"}, {"DBLookupComboBox18", "SchritteHV1"},
};

int deviceCodeA()
{
    return DM && DM->TabSetUp ? DM->TabSetUp->asInt(QStringLiteral("CodeGeraet")) : 0;
}

constexpr int MotorTypeNone = 99;

// The motor controller type of the settings record; an empty field means no motor.
int motorType()
{
    if (!DM || !DM->TabSetUp || !DM->TabSetUp->isOpen())
        return MotorTypeNone;
    const QVariant type = DM->TabSetUp->value(QStringLiteral("MotorTyp"));
    return type.isNull() ? MotorTypeNone : type.toInt();
}

// Speed ranges of the motor types that have their own.
struct SpeedRange {
    int type;
    int minimum;
    int maximum;
    int step;
};
constexpr SpeedRange kSpeedRanges[] = {
    {.type = 1, .minimum = 1, .maximum = 400, .step = 1},
    {.type = 5, .minimum = 10, .maximum = 3600, .step = 10},
    {.type = 6, .minimum = 1, .maximum = 100, .step = 1},
};

QWidget *panel(const QString &name, QLayout *layout)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    w->setLayout(layout);
    layout->setContentsMargins(2, 2, 2, 2);
    return w;
}

QGroupBox *group(const QString &name, QLayout *layout, const QString &title = {})
{
    auto *g = new QGroupBox(title);
    g->setObjectName(name);
    g->setLayout(layout);
    return g;
}

QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *l = new QHBoxLayout;
    l->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        l->addWidget(w);
    l->addStretch();
    return l;
}

QWidget *rowWidget(std::initializer_list<QWidget *> widgets)
{
    auto *w = new QWidget;
    w->setLayout(row(widgets));
    return w;
}

} // namespace

TFMessArt::TFMessArt(QWidget *parent) : QDialog(parent), m_plans(*DM->TabMessArt)
{
    setObjectName(QStringLiteral("FMessArt"));
    setWindowTitle(QStringLiteral("Prüfpläne bearbeiten"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    userforms::readMotorCap();
    userforms::writeMotorCap();
    buildWindow();
    connect(&m_options, &PlanOptions::changed, this, &TFMessArt::showOption);
    connect(&m_options, &PlanOptions::loaded, this, [this] {
        for (const auto &p : PlanOptions::positions())
            showOption(p.option);
    });
    connect(&m_plans, &Table::rowChanged, this, &TFMessArt::keyChanged);
    connect(&m_plans, &Table::viewChanged, this, &TFMessArt::keyChanged);
    const auto selectCurrent = [this] { m_grid->selectRow(m_plans.rowNumber()); };
    connect(&m_plans, &Table::rowChanged, this, selectCurrent);
    connect(&m_plans, &Table::viewChanged, this, selectCurrent);
    FMessArt = this;
}

TFMessArt::~TFMessArt()
{
    if (FMessArt == this)
        FMessArt = nullptr;
}

// --- Layout ---------------------------------------------------------------------------

void TFMessArt::buildWindow()
{
    auto *left = new QHBoxLayout;
    auto *column1 = new QVBoxLayout;
    column1->addWidget(buildPlanBlock());
    column1->addWidget(buildXBlock());
    column1->addStretch();
    auto *column2 = new QVBoxLayout;
    column2->addWidget(buildY1Block());
    column2->addWidget(buildY2Block());
    column2->addWidget(buildSensorBlock());
    column2->addWidget(buildTimeBlock());
    column2->addStretch();
    left->addLayout(column1);
    left->addLayout(column2);
    left->addWidget(buildPages(), 1);

    auto *top = new QHBoxLayout;
    top->addWidget(panel(QStringLiteral("Panel2"), left), 1);
    top->addWidget(buildRightPanel());

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(top);
    main->addWidget(buildGridPanel(), 1);
}

QWidget *TFMessArt::buildPlanBlock()
{
    m_planName = label(QStringLiteral("DBText1"));
    QFont bold = m_planName->font();
    bold.setBold(true);
    m_planName->setFont(bold);
    auto *key = fieldEdit(QStringLiteral("DBEdit1"), QStringLiteral("Code"));
    key->hide();
    auto *reversal = fieldEdit(QStringLiteral("EditProzent"), QStringLiteral("Prozent"));
    auto *reversalLabel = label(QStringLiteral("Label12"));
    reversal->hide();
    reversalLabel->hide();

    auto *curves = new QHBoxLayout;
    m_curves = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(QString::number(i + 1));
        b->setObjectName(QStringLiteral("RadioGroupKurven%1").arg(i));
        m_curves->addButton(b, i);
        curves->addWidget(b);
    }
    auto *curveGroup = group(QStringLiteral("RadioGroupKurven"), curves);
    connect(m_curves, &QButtonGroup::idClicked, this, [this] {
        RadioGroupKurvenClick();
        RadioGroupKurvenExit();
    });

    auto *form = new QFormLayout;
    form->addRow(m_planName);
    form->addRow(label(QStringLiteral("Label2")), lookupCombo(QStringLiteral("DBLookupComboBox7"), QStringLiteral("LookAblauf")));
    form->addRow(key);
    form->addRow(reversalLabel, reversal);
    form->addRow(curveGroup);
    return panel(QStringLiteral("Panel19"), form);
}

QWidget *TFMessArt::buildXBlock()
{
    auto *form = new QFormLayout;
    form->addRow(label(QStringLiteral("Label14"), QStringLiteral("Größe X")),
                 lookupCombo(QStringLiteral("DBLookupComboBox3"), QStringLiteral("LookXType")));
    form->addRow(label(QStringLiteral("LabelXUnit"), QStringLiteral("Einheit X")),
                 lookupCombo(QStringLiteral("DBLookupComboBox4"), QStringLiteral("LookXScale")));
    form->addRow(label(QStringLiteral("LabelXCaption"), QStringLiteral("Beschriftung X")),
                 fieldEdit(QStringLiteral("EditTextGraphX"), QStringLiteral("TextGraphX")));
    form->addRow(label(QStringLiteral("LabelXSource"), QStringLiteral("Quelle X")),
                 lookupCombo(QStringLiteral("DBLookupComboBox12"), QStringLiteral("LookKanalX1")));
    form->addRow(optionControl(Option::WegNullen));
    auto *decimals = fieldEdit(QStringLiteral("DBEdit3"), QStringLiteral("LookScalXDec"));
    decimals->hide();
    form->addRow(decimals);

    m_xStartEdit = fieldEdit(QStringLiteral("EditStartWeg"), QStringLiteral("StartWeg"));
    m_xStopEdit = fieldEdit(QStringLiteral("EditStopWeg"), QStringLiteral("StopWeg"));
    m_xStart = m_xStartEdit->findChild<FieldBinding *>();
    m_xStop = m_xStopEdit->findChild<FieldBinding *>();
    auto *limits = new QFormLayout;
    limits->addRow(QStringLiteral("Start"), rowWidget({m_xStartEdit, label(QStringLiteral("Label11"))}));
    limits->addRow(QStringLiteral("Stopp"), rowWidget({m_xStopEdit, label(QStringLiteral("Label108"))}));
    limits->addRow(link(QStringLiteral("scLinkLabel1"), [this] {
        m_plans.edit();
        m_plans.setValue(m_xStart->fieldName(), 0);
        m_plans.setValue(m_xStop->fieldName(), 10000);
    }));
    limits->addRow(optionControl(Option::WertumwandlungX));
    form->addRow(panel(QStringLiteral("Panel21"), limits));
    form->addRow(optionControl(Option::ShowMaxX));
    return group(QStringLiteral("Panel16"), form, QStringLiteral("X"));
}

QWidget *TFMessArt::buildY1Block()
{
    auto *form = new QFormLayout;
    form->addRow(label(QStringLiteral("Label15"), QStringLiteral("Größe Y")),
                 lookupCombo(QStringLiteral("DBLookupComboBox1"), QStringLiteral("LookYType")));
    form->addRow(label(QStringLiteral("LabelYUnit"), QStringLiteral("Einheit Y")),
                 lookupCombo(QStringLiteral("DBLookupComboBox2"), QStringLiteral("LookYScale")));
    form->addRow(label(QStringLiteral("LabelYCaption"), QStringLiteral("Beschriftung Y")),
                 fieldEdit(QStringLiteral("EditTextGraphY"), QStringLiteral("TextGraphY")));
    form->addRow(label(QStringLiteral("LabelYSource"), QStringLiteral("Quelle Y")),
                 lookupCombo(QStringLiteral("DBLookupComboBox11"), QStringLiteral("LookKanalY1")));
    form->addRow(optionControl(Option::ResetKraft));
    const Spin percent1 = spin(7, 1, 100);
    auto *percentRow = rowWidget({optionControl(Option::ProzentMax1YN), percent1.edit, percent1.upDown});
    percentRow->hide();
    form->addRow(percentRow);
    auto *decimals = fieldEdit(QStringLiteral("DBEdit5"), QStringLiteral("LookScalY1Dec"));
    decimals->hide();
    form->addRow(decimals);
    form->addRow(optionControl(Option::KraftFor2));

    auto *limits = new QFormLayout;
    limits->addRow(QStringLiteral("Start"), rowWidget({fieldEdit(QStringLiteral("EditStartKraft"), QStringLiteral("StartKraft")),
                                                       label(QStringLiteral("Label25"))}));
    limits->addRow(QStringLiteral("Stopp"), rowWidget({fieldEdit(QStringLiteral("EditStopKraft"), QStringLiteral("StopKraft")),
                                                       label(QStringLiteral("Label109"))}));
    limits->addRow(link(QStringLiteral("scLinkLabel2"), [this] { setPair(QStringLiteral("StartKraft"), QStringLiteral("StopKraft")); }));
    limits->addRow(optionControl(Option::WertumwandlungY));
    form->addRow(panel(QStringLiteral("Panel22"), limits));
    return group(QStringLiteral("Panel15"), form, QStringLiteral("Y"));
}

QWidget *TFMessArt::buildY2Block()
{
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Größe Y2"), lookupCombo(QStringLiteral("DBLookupComboBox6"), QStringLiteral("LookY2Type")));
    form->addRow(QStringLiteral("Einheit Y2"), lookupCombo(QStringLiteral("DBLookupComboBox9"), QStringLiteral("LookY2Scale")));
    form->addRow(optionControl(Option::ResetKraft2));
    form->addRow(QStringLiteral("Quelle Y2"), lookupCombo(QStringLiteral("DBLookupComboBox10"), QStringLiteral("LookKanalY2")));
    form->addRow(QStringLiteral("Start"), rowWidget({fieldEdit(QStringLiteral("EditY2Start"), QStringLiteral("Y2Start")),
                                                     label(QStringLiteral("Label107"))}));
    form->addRow(QStringLiteral("Stopp"), rowWidget({fieldEdit(QStringLiteral("EditY2Stop"), QStringLiteral("Y2Stop")),
                                                     label(QStringLiteral("Label13"))}));
    const Spin percent2 = spin(8, 1, 100);
    form->addRow(rowWidget({optionControl(Option::ProzentMax2YN), percent2.edit, percent2.upDown}));
    form->addRow(QStringLiteral("Beschriftung Y2"), fieldEdit(QStringLiteral("EditTextGraphY2"), QStringLiteral("TextGraphY2")));
    auto *decimals = fieldEdit(QStringLiteral("DBEdit6"), QStringLiteral("LookScalY2Dec"));
    decimals->hide();
    form->addRow(decimals);
    form->addRow(optionControl(Option::WertumwandlungY2));
    form->addRow(link(QStringLiteral("scLinkLabel3"), [this] { setPair(QStringLiteral("Y2Start"), QStringLiteral("Y2Stop")); }));
    auto *block = group(QStringLiteral("Panel17"), form, QStringLiteral("Y2"));
    block->hide();
    return block;
}

QWidget *TFMessArt::buildSensorBlock()
{
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Sensor"), lookupCombo(QStringLiteral("DBLookupComboBox8"), QStringLiteral("Sensor")));
    form->addRow(QStringLiteral("Hz"), lookupCombo(QStringLiteral("DBLookupComboBox141"), QStringLiteral("LookFreq")));
    form->addRow(optionControl(Option::MaxOnOff));
    auto *second = new QFormLayout;
    second->addRow(QStringLiteral("Sensor 2"), lookupCombo(QStringLiteral("DBLookupComboBox13"), QStringLiteral("Sensor2")));
    second->addRow(QStringLiteral("Hz"), lookupCombo(QStringLiteral("DBLookupComboBox14"), QStringLiteral("Lookfreq2")));
    second->addRow(optionControl(Option::Max2OnOff));
    auto *panel27 = panel(QStringLiteral("Panel27"), second);
    panel27->hide();
    form->addRow(panel27);
    auto *block = panel(QStringLiteral("Panel3"), form);
    block->hide();
    return block;
}

QWidget *TFMessArt::buildTimeBlock()
{
    const Spin curves = spin(2, 1, 40);
    auto *form = new QFormLayout;
    form->addRow(optionControl(Option::GraphSave));
    form->addRow(label(QStringLiteral("Label32")), rowWidget({curves.edit, curves.upDown}));
    auto *limits = new QFormLayout;
    limits->addRow(QStringLiteral("Start"), rowWidget({fieldEdit(QStringLiteral("EditStartZeit"), QStringLiteral("StartZeit")),
                                                       label(QStringLiteral("Label10"))}));
    limits->addRow(QStringLiteral("Stopp"), rowWidget({fieldEdit(QStringLiteral("EditStopZeit"), QStringLiteral("StopZeit")),
                                                       label(QStringLiteral("Label29"))}));
    limits->addRow(link(QStringLiteral("scLinkLabel5"), [this] { setPair(QStringLiteral("StartZeit"), QStringLiteral("StopZeit")); }));
    form->addRow(group(QStringLiteral("Grenzwerte"), limits));
    return panel(QStringLiteral("Panel29"), form);
}

QWidget *TFMessArt::buildPages()
{
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    m_remark = new QPlainTextEdit;
    m_remark->setObjectName(QStringLiteral("DBMemo1"));
    m_remark->installEventFilter(this);
    auto *remark = new QVBoxLayout;
    remark->addWidget(m_remark);
    auto *remarkPage = panel(QStringLiteral("TabSheet2"), remark);
    m_pages->addTab(remarkPage, QStringLiteral("Bemerkung"));
    m_pages->addTab(buildTolerancePage(), QStringLiteral("Toleranzen"));
    m_pages->addTab(buildFrictionPage(), QStringLiteral("Reibzahl"));
    m_pages->addTab(buildSwitchPage(), QStringLiteral("Schalter"));
    m_pages->addTab(buildParameterPage(), QStringLiteral("Parameter"));
    return m_pages;
}

QWidget *TFMessArt::buildTolerancePage()
{
    // Frames 1..4 with their corners x1, x2, y1, y2.
    auto *frames = new QGridLayout;
    const char *const corners[] = {"x1", "x2", "y1", "y2"};
    const char *const edits[4][4] = {{"EditFx", "EditFx2", "EditFy", "EditFy2"},
                                     {"EditFx3", "EditFx4", "EditFy3", "EditFy4"},
                                     {"EditFx5", "EditFx6", "EditFy5", "EditFy6"},
                                     {"EditFx7", "EditFx8", "EditFy7", "EditFy8"}};
    for (int f = 0; f < 4; ++f) {
        frames->addWidget(optionControl(Option(int(Option::CheckF1) + f)), f, 0);
        for (int c = 0; c < 4; ++c)
            frames->addWidget(fieldEdit(edits[f][c], QStringLiteral("F%1%2").arg(f + 1).arg(corners[c])), f, c + 1);
    }
    frames->addWidget(optionControl(Option::UseLimitFrame), 4, 0, 1, 5);
    auto *panel13 = panel(QStringLiteral("Panel13"), frames);

    auto *windows = new QGridLayout;
    windows->addWidget(label(QStringLiteral("Label45")), 0, 1);
    windows->addWidget(label(QStringLiteral("Label48")), 0, 2, 1, 2);
    const auto windowRow = [this](QGridLayout *grid, int r, Option check, const QString &name) {
        grid->addWidget(optionControl(check), r, 0);
        grid->addWidget(fieldEdit("EditLab" + name, "Lab" + name), r, 1);
        grid->addWidget(fieldEdit("Edit" + name + "L", name + "L"), r, 2);
        grid->addWidget(fieldEdit("Edit" + name + "U", name + "U"), r, 3);
    };
    windowRow(windows, 1, Option::CheckMAX, QStringLiteral("Max"));
    windows->itemAtPosition(1, 1)->widget()->installEventFilter(this);
    auto *more = new QGridLayout;
    more->addWidget(label(QStringLiteral("Label63")), 0, 2, 1, 2);
    windowRow(more, 1, Option::CheckMid, QStringLiteral("Mid"));
    windowRow(more, 2, Option::CheckMin, QStringLiteral("Min"));
    auto *einAus = new QGridLayout;
    windowRow(einAus, 0, Option::CheckEinY, QStringLiteral("EinY"));
    windowRow(einAus, 1, Option::CheckEinX, QStringLiteral("EinX"));
    windowRow(einAus, 2, Option::CheckAusY, QStringLiteral("AusY"));
    windowRow(einAus, 3, Option::CheckAusX, QStringLiteral("AusX"));
    more->addWidget(panel(QStringLiteral("Panel30"), einAus), 3, 0, 1, 4);
    auto *panel28 = panel(QStringLiteral("Panel28"), more);

    auto *block = new QFormLayout;
    block->addRow(label(QStringLiteral("Label54")), fieldEdit(QStringLiteral("DBEdit17"), QStringLiteral("Step")));
    block->addRow(label(QStringLiteral("Label64")), rowWidget({fieldEdit(QStringLiteral("DBEdit4"), QStringLiteral("Num2")),
                                                              optionControl(Option::OnBlock)}));
    auto *panel14 = panel(QStringLiteral("Panel14"), block);

    const Spin keep = spin(1, 1, 1000);
    auto *cycles = new QFormLayout;
    auto *cycleMax = fieldEdit(QStringLiteral("DBEditZyklusMax"), QStringLiteral("Num3"));
    cycleMax->installEventFilter(this);
    cycles->addRow(label(QStringLiteral("Label4")), cycleMax);
    cycles->addRow(label(QStringLiteral("Label8")), fieldEdit(QStringLiteral("DBEdit8"), QStringLiteral("Int3")));
    cycles->addRow(label(QStringLiteral("Label1"), QStringLiteral("Messung im Zyklus")), rowWidget({keep.edit, keep.upDown}));
    cycles->addRow(optionControl(Option::StopZyklus));
    cycles->addRow(optionControl(Option::SaveEachLast));
    auto *panel20 = panel(QStringLiteral("Panel20"), cycles);

    auto *curve = new QFormLayout;
    curve->addRow(label(QStringLiteral("Label30")), lookupCombo(QStringLiteral("DBLookupComboBox5"), QStringLiteral("LookKurve")));
    curve->addRow(link(QStringLiteral("scLinkLabel4"), [this] {
        m_plans.edit();
        m_plans.setValue(QStringLiteral("KurveCode"), QVariant());
        m_plans.post();
    }));
    auto *panel6Layout = new QVBoxLayout;
    panel6Layout->addLayout(curve);
    panel6Layout->addLayout(windows);
    panel6Layout->addWidget(optionControl(Option::ActiveField));
    panel6Layout->addWidget(label(QStringLiteral("Label53")));
    panel6Layout->addWidget(panel14);
    panel6Layout->addWidget(panel20);
    panel6Layout->addWidget(panel28);
    auto *panel6 = panel(QStringLiteral("Panel6"), panel6Layout);

    auto *steps = new QFormLayout;
    steps->addRow(QStringLiteral("Schrittliste"), lookupCombo(QStringLiteral("DBLookupComboBox18"), QStringLiteral("LookStepsHV")));
    steps->addRow(QStringLiteral("Sollwert"), fieldEdit(QStringLiteral("DBEdit28"), QStringLiteral("Sollwert")));
    steps->addRow(QStringLiteral("EHT"), lookupCombo(QStringLiteral("DBLookupComboBox22"), QStringLiteral("LookEHT")));
    auto *panel25 = panel(QStringLiteral("Panel25"), steps);

    auto *page = new QVBoxLayout;
    page->addWidget(panel13);
    page->addWidget(panel6);
    page->addWidget(panel25);
    page->addStretch();
    return panel(QStringLiteral("TabSheet3"), page);
}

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

QWidget *TFMessArt::buildSwitchPage()
{
    auto *grid = new QGridLayout;
    grid->addWidget(optionControl(Option::StartS1), 0, 0);
    grid->addWidget(optionControl(Option::StartS2), 0, 1);
    grid->addWidget(optionControl(Option::StopS1), 1, 0);
    grid->addWidget(optionControl(Option::StopS2), 1, 1);
    grid->addWidget(optionControl(Option::SchalterTesten), 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
    return panel(QStringLiteral("TabSheet5"), grid);
}

QWidget *TFMessArt::buildParameterPage()
{
    auto *params = new QFormLayout;
    params->addRow(QStringLiteral("Zoom"), lookupCombo(QStringLiteral("DBLookupComboBox17"), QStringLiteral("LookZoom")));
    auto *runMode = lookupCombo(QStringLiteral("DBLookupComboBox19"), QStringLiteral("LookAblauf"));
    connect(runMode, &LookupComboBox::dropDown, this, [this] { filterYUnits(true); });
    params->addRow(QStringLiteral("Ablauf"), runMode);
    auto *yUnit = lookupCombo(QStringLiteral("DBLookupComboBox21"), QStringLiteral("LookYScale"));
    connect(yUnit, &LookupComboBox::dropDown, this, [this] { filterYUnits(false); });
    params->addRow(QStringLiteral("Einheit Y"), rowWidget({yUnit, label(QStringLiteral("Label115"))}));
    m_testForce = label(QStringLiteral("DBText2"));
    params->addRow(QStringLiteral("Prüfkraft"), m_testForce);
    auto *panel23 = panel(QStringLiteral("Panel23"), params);

    auto *max = new QFormLayout;
    auto *maxCaption = fieldEdit(QStringLiteral("DBEdit13"), QStringLiteral("LabMax"));
    maxCaption->installEventFilter(this);
    max->addRow(label(QStringLiteral("Label78")), maxCaption);
    max->addRow(QStringLiteral("unten"), rowWidget({fieldEdit(QStringLiteral("DBEdit15"), QStringLiteral("MaxL")), label(QStringLiteral("Label106"))}));
    max->addRow(QStringLiteral("oben"), fieldEdit(QStringLiteral("DBEdit16"), QStringLiteral("MaxU")));
    auto *panel32 = panel(QStringLiteral("Panel32"), max);
    auto *panel24Layout = new QVBoxLayout;
    panel24Layout->addWidget(panel32);

    auto *conversion = new QFormLayout;
    conversion->addRow(QStringLiteral("Umwertung"), lookupCombo(QStringLiteral("DBLookupComboBox20"), QStringLiteral("LookY3Type")));
    conversion->addRow(link(QStringLiteral("scLinkLabel6"), [this] {
        m_plans.edit();
        for (const char *f : {"YaxTypeCode", "MidL", "MidU"})
            m_plans.setValue(QString::fromLatin1(f), QVariant());
        m_plans.post();
    }));
    conversion->addRow(QStringLiteral("oben"), fieldEdit(QStringLiteral("DBEdit11"), QStringLiteral("MidU")));
    conversion->addRow(QStringLiteral("unten"), fieldEdit(QStringLiteral("DBEdit12"), QStringLiteral("MidL")));

    auto *page = new QVBoxLayout;
    page->addWidget(panel23);
    page->addWidget(panel(QStringLiteral("Panel24"), panel24Layout));
    page->addWidget(panel(QStringLiteral("Panel33"), conversion));
    page->addStretch();
    return panel(QStringLiteral("TabSheet1"), page);
}

QWidget *TFMessArt::buildRightPanel()
{
    const Spin handling = spin(3, 1, 5);
    const Spin speed = spin(5, 1, 100);
    const Spin program = spin(6, 1, 2);
    const Spin acceleration = spin(4, 1, 5);

    auto *panel9 = panel(QStringLiteral("Panel9"), row({optionControl(Option::AutoZeroBack), handling.edit, handling.upDown}));
    m_motorStepEdit = fieldEdit(QStringLiteral("DBEdit2"), QStringLiteral("Step"));
    m_motorStep = m_motorStepEdit->findChild<FieldBinding *>();
    auto *direction = new QHBoxLayout;
    m_direction = new QButtonGroup(this);
    const int values[] = {1, -1};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(QString::number(values[i]));
        b->setObjectName(QStringLiteral("RadioGroupMessRichtung%1").arg(i));
        m_direction->addButton(b, values[i]);
        direction->addWidget(b);
    }
    connect(m_direction, &QButtonGroup::idClicked, this, [this](int value) {
        m_plans.edit();
        m_plans.setValue(QStringLiteral("MessRichtung"), value);
    });
    connect(&m_plans, &Table::rowChanged, this, [this] {
        const QVariant v = m_plans.value(QStringLiteral("MessRichtung"));
        QSignalBlocker block(m_direction);
        if (auto *b = m_direction->button(v.isNull() ? 0 : v.toInt()))
            b->setChecked(true);
    });
    auto *motorForm = new QFormLayout;
    motorForm->addRow(label(QStringLiteral("Label27")), rowWidget({speed.edit, speed.upDown}));
    motorForm->addRow(label(QStringLiteral("Label54b"), QStringLiteral("Schritt")), m_motorStepEdit);
    motorForm->addRow(QStringLiteral("Wartezeit"), fieldEdit(QStringLiteral("DBEdit10"), QStringLiteral("Int4")));
    motorForm->addRow(group(QStringLiteral("RadioGroupMessRichtung"), direction));
    auto *motorMM = panel(QStringLiteral("MotorMM"), motorForm);
    auto *berger = panel(QStringLiteral("Panel3Berger"), row({label(QStringLiteral("LabelProgram"), QStringLiteral("Programm")),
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
    for (const char *image : {"Image3", "Image5", "Image4"}) {
        auto *button = new QToolButton;
        button->setObjectName(QString::fromLatin1(image));
        button->setText(QStringLiteral("?"));
        const int page = image == QByteArray("Image3") ? 1 : image == QByteArray("Image5") ? 2 : 3;
        connect(button, &QToolButton::clicked, this, [this, page] { emit helpRequested(page); });
        help->addWidget(button);
    }
    help->addStretch();
    right->addLayout(help);
    right->addStretch();
    return panel(QStringLiteral("Panel1"), right);
}

QWidget *TFMessArt::buildGridPanel()
{
    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(new PlanListModel(m_plans, m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->setColumnWidth(PlanListModel::Name, 260);
    m_grid->setColumnWidth(PlanListModel::RunMode, 200);
    m_grid->setMinimumHeight(120);
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex &index) { gridRowChosen(index.row()); });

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
        tool(QStringLiteral("NavFirst"), QStringLiteral("|<"), [this] { if (FormCloseQuery()) m_plans.first(); }),
        tool(QStringLiteral("NavLast"), QStringLiteral(">|"), [this] { if (FormCloseQuery()) m_plans.last(); }),
        tool(QStringLiteral("NavCancel"), QStringLiteral("X"), [this] { m_plans.cancel(); })})
        buttons->addWidget(b);
    auto *bar = row({tool(QStringLiteral("BitBtn1"), QStringLiteral("neu"), [this] { BitBtn1Click(); }), navigator,
                     tool(QStringLiteral("ToolButton3"), QStringLiteral("löschen"), [this] { ToolButton3Click(); }),
                     tool(QStringLiteral("ToolButton2"), QStringLiteral("drucken"), [this] { ToolButton2Click(); }),
                     tool(QStringLiteral("BtBack"), QStringLiteral("zurück"), [this] { ToolButton1Click(); })});
    auto *layout = new QVBoxLayout;
    layout->addLayout(bar);
    layout->addWidget(m_grid);
    return panel(QStringLiteral("Panel4"), layout);
}

QWidget *TFMessArt::optionControl(Option option)
{
    const PlanOptions::Position &p = PlanOptions::position(option);
    QWidget *control = nullptr;
    if (p.kind == PlanOptions::Kind::Check) {
        auto *box = new QCheckBox;
        connect(box, &QCheckBox::clicked, this, [this, option](bool on) { optionClicked(option, on ? 1 : 0); });
        control = box;
    } else {
        auto *buttons = new QButtonGroup(this);
        auto *layout = new QVBoxLayout;
        const QStringList items = radioItems(option);
        for (int i = 0; i < items.size(); ++i) {
            auto *b = new QRadioButton(items[i]);
            b->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(p.name)).arg(i));
            buttons->addButton(b, i);
            layout->addWidget(b);
        }
        connect(buttons, &QButtonGroup::idClicked, this, [this, option](int id) { optionClicked(option, id); });
        m_radioGroups.insert(option, buttons);
        control = group(QString(), layout);
    }
    control->setObjectName(QString::fromLatin1(p.name));
    for (const DesignCaption &c : kDesignCaptions) {
        if (c.option != option)
            continue;
        if (auto *box = qobject_cast<QCheckBox *>(control))
            box->setText(QString::fromUtf8(c.text));
        else if (auto *g = qobject_cast<QGroupBox *>(control))
            g->setTitle(QString::fromUtf8(c.text));
    }
    m_optionControls.insert(option, control);
    return control;
}

QLineEdit *TFMessArt::fieldEdit(const QString &name, const QString &field)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaximumWidth(field.startsWith(QStringLiteral("TextGraph")) ? 160 : 90);
    new FieldBinding(m_plans, field, edit);
    return edit;
}

LookupComboBox *TFMessArt::lookupCombo(const QString &name, const QString &lookup)
{
    QString listTable;
    for (const LookupDef &def : m_plans.definition().lookups) {
        if (def.name == lookup)
            listTable = def.listTable;
    }
    auto *combo = new LookupComboBox(m_plans, lookup, DM->table(listTable));
    combo->setObjectName(name);
    for (const PopupItem &p : kPopups) {
        if (name != QLatin1String(p.combo))
            continue;
        combo->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *action = new QAction(combo);
        action->setObjectName(QString::fromLatin1(p.item));
        connect(action, &QAction::triggered, this, [this, item = action->objectName()] { emit editorRequested(item); });
        combo->addAction(action);
    }
    if (name == QLatin1String("DBLookupComboBox7"))
        connect(combo, &LookupComboBox::closeUp, this, &TFMessArt::DBLookupComboBox7CloseUp);
    else if (name == QLatin1String("DBLookupComboBox12"))
        connect(combo, &LookupComboBox::closeUp, this, &TFMessArt::DBLookupComboBox12CloseUp);
    else if (lookup.contains(QStringLiteral("Scale")))
        connect(combo, &LookupComboBox::closeUp, this, &TFMessArt::unitLabels);
    return combo;
}

TFMessArt::Spin TFMessArt::spin(int number, int minimum, int maximum)
{
    Spin s;
    s.edit = new QLineEdit;
    s.edit->setObjectName(QStringLiteral("Edit%1").arg(number));
    s.edit->setMaximumWidth(60);
    s.upDown = new QScrollBar(Qt::Vertical);
    s.upDown->setObjectName(QStringLiteral("UpDown%1").arg(number));
    s.upDown->setRange(minimum, maximum);
    s.upDown->setInvertedAppearance(true);
    s.upDown->setInvertedControls(false);
    s.upDown->setFixedSize(16, s.edit->sizeHint().height());
    connect(s.upDown, &QScrollBar::valueChanged, this, [this, number](int v) { spinMoved(number, v); });
    connect(s.edit, &QLineEdit::editingFinished, this, [this, number] {
        const Spin &own = m_spins[number];
        bool ok = false;
        const int v = own.edit->text().toInt(&ok);
        if (ok) {
            QSignalBlocker block(own.upDown);
            own.upDown->setValue(v);
        }
    });
    m_spins.insert(number, s);
    return s;
}

QLabel *TFMessArt::label(const QString &name, const QString &text)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

QLabel *TFMessArt::link(const QString &name, const std::function<void()> &action)
{
    auto *l = label(name, QStringLiteral("keine"));
    l->setCursor(Qt::PointingHandCursor);
    QFont underlined = l->font();
    underlined.setUnderline(true);
    l->setFont(underlined);
    QPalette linkColour = l->palette();
    linkColour.setColor(QPalette::WindowText, palette().color(QPalette::Link));
    l->setPalette(linkColour);
    l->installEventFilter(this);
    m_links.insert(l, action);
    return l;
}

// --- Showing and captions ---------------------------------------------------------------

void TFMessArt::FormShow()
{
    for (const char *name : {"DBLookupComboBox5", "Panel20", "scLinkLabel4", "Label30", "Panel13", "Edit2", "UpDown2",
                             "Label32", "Panel28", "Label53", "ActiveField", "Schaltkontakt", "Panel17"}) {
        if (auto *w = findChild<QWidget *>(QString::fromLatin1(name)))
            w->hide();
    }
    findChild<QWidget *>(QStringLiteral("CheckMAX"))->setEnabled(false);
    AutoZeroBackOnOff();
    findChild<QWidget *>(QStringLiteral("Panel30"))->show();
    for (const char *page : {"TabSheet1", "TabSheet4", "TabSheet5"}) {
        // A page without its tab must not size the page control.
        auto *hidden = findChild<QWidget *>(QString::fromLatin1(page));
        hidden->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        m_pages->setTabVisible(m_pages->indexOf(hidden), false);
    }
    applyCaptions();

    const int device = deviceCodeA();
    const DeviceFacts &facts = DeviceFacts::of(device);
    findChild<QWidget *>(QStringLiteral("WegNullen"))->setVisible(facts.offersZeroX);
    findChild<QWidget *>(QStringLiteral("ResetKraft"))->setVisible(facts.offersTare);
    findChild<QWidget *>(QStringLiteral("ResetKraft2"))->setVisible(facts.offersTare);

    if (DM->TabAlauf)
        DM->TabAlauf->setFilter(Predicate().in(QStringLiteral("Code"), {1, 3, 9}));
    if (DM->TabKanalX)
        DM->TabKanalX->setFilter(Predicate().in(QStringLiteral("Code"), {2, 5, 6}));
    if (DM->TabKanalY)
        DM->TabKanalY->setFilter(Predicate().equal(QStringLiteral("Code"), 1));

    const bool mayEdit = CheckRight(4);
    for (const char *name : {"Panel1", "Panel2", "DBNavigator", "BitBtn1"})
        findChild<QWidget *>(QString::fromLatin1(name))->setEnabled(mayEdit);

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
        findChild<QWidget *>(QStringLiteral("GroupBoxMotor"))->show();
        findChild<QWidget *>(QStringLiteral("MotorMM"))->show();
        const bool type0 = motorType() == 0;
        for (const char *name : {"DBEdit2", "Label54b", "Edit5", "UpDown5"})
            findChild<QWidget *>(QString::fromLatin1(name))->setVisible(!type0);
        if (type0) {
            findChild<QGroupBox *>(QStringLiteral("GroupBoxMotor"))->setTitle(globals::dictText(582));
            findChild<QLabel *>(QStringLiteral("Label27"))->setText("[" + globals::dictText(586) + "]");
        }
    }
    for (auto *b : findChild<QWidget *>(QStringLiteral("DBNavigator"))->findChildren<QToolButton *>())
        b->setToolTip(b->objectName() == QLatin1String("NavFirst") ? globals::dictText(403)
                      : b->objectName() == QLatin1String("NavLast") ? globals::dictText(406) : globals::dictText(411));
}

void TFMessArt::applyCaptions()
{
    setWindowTitle(globals::dictText(40));
    m_plans.setLabel(QStringLiteral("LookAblauf"), globals::dictText(93));
    for (const Caption &c : kCaptions) {
        const QString name = QString::fromLatin1(c.control);
        QString text = QString::fromUtf8(c.before) + joined(c.caption) + QString::fromUtf8(c.after);
        QString hint = joined(c.hint);
        if (name == QLatin1String("Notest"))
            hint += globals::dictText(433);
        const auto actions = findChildren<QAction *>(name);
        for (auto *a : actions)
            a->setText(text);
        if (!actions.isEmpty())
            continue;
        QWidget *w = findChild<QWidget *>(name);
        if (!w)
            continue;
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
    const auto pageText = [this](const char *page, int slot) {
        m_pages->setTabText(m_pages->indexOf(findChild<QWidget *>(QString::fromLatin1(page))), globals::dictText(slot));
    };
    pageText("TabSheet2", 288);
    pageText("TabSheet3", 684);
    if (auto *save = m_radioGroups.value(Option::SaveEachLast)) {
        save->button(0)->setText(globals::dictText(192));
        save->button(1)->setText(globals::dictText(193));
    }
}

void TFMessArt::showEvent(QShowEvent *event)
{
    FormShow();
    // Pages that are not current keep the sizes they had before FormShow hid their parts.
    for (QWidget *w : findChildren<QWidget *>())
        w->updateGeometry();
    for (QLayout *l : findChildren<QLayout *>())
        l->invalidate();
    layout()->activate();
    if (!m_sized) {
        m_sized = true;
        resize(QSize(1100, 760).expandedTo(minimumSizeHint()));
    }
    QDialog::showEvent(event);
    m_shownKey = m_plans.currentKey();
    Prepare();
}

void TFMessArt::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Prepare();
}

void TFMessArt::closeEvent(QCloseEvent *event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    for (const char *name : {"Panel1", "Panel2"})
        findChild<QWidget *>(QString::fromLatin1(name))->setEnabled(true);
    emit closed();
    QDialog::closeEvent(event);
}

void TFMessArt::reject()
{
    if (FormCloseQuery())
        QDialog::reject();
}

bool TFMessArt::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && m_links.contains(watched)) {
        m_links.value(watched)();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        const QString name = watched->objectName();
        if (name == QLatin1String("DBEditZyklusMax")) {
            DBEditZyklusMaxDblClick();
            return true;
        }
        if (name == QLatin1String("EditLabMax") || name == QLatin1String("DBEdit13")) {
            EditLabMaxDblClick(static_cast<QWidget *>(watched));
            return true;
        }
    }
    if (watched == m_remark && event->type() == QEvent::FocusOut
        && m_remark->toPlainText() != m_plans.asText(QStringLiteral("Bemerkung"))) {
        m_plans.edit();
        m_plans.setValue(QStringLiteral("Bemerkung"), m_remark->toPlainText());
    }
    return QDialog::eventFilter(watched, event);
}

// --- Loading ----------------------------------------------------------------------------

void TFMessArt::Prepare()
{
    if (!m_plans.isOpen() || m_loading)
        return;
    m_loading = true;

    const auto loaded = m_options.load(m_plans.asText(QStringLiteral("KurveNach")));
    if (loaded.changed && !m_plans.isEmpty()) {
        m_plans.edit();
        m_plans.setValue(QStringLiteral("KurveNach"), loaded.normalized);
        m_plans.post();
    }

    if (isVisible()) {
        rebindXLimits();
        DBLookupComboBox12CloseUp();
        DBLookupComboBox7CloseUp();
    }
    unitLabels();

    if (globals::isSet(globals::MotorConnected)) {
        const int type = motorType();
        for (const SpeedRange &r : kSpeedRanges) {
            if (r.type != type)
                continue;
            for (int n : {5, 3}) {
                m_spins[n].upDown->setRange(r.minimum, r.maximum);
                m_spins[n].upDown->setSingleStep(r.step);
            }
            m_spins[4].upDown->setMaximum(20);
            delete m_motorStep;
            m_motorStep = new FieldBinding(m_plans, QStringLiteral("StopWeg"), m_motorStepEdit);
            m_motorStepEdit->setEnabled(false);
        }
        findChild<QWidget *>(QStringLiteral("GroupBoxMotor"))->show();
    }

    {
        QSignalBlocker block(m_curves);
        const QVariant curves = m_plans.value(QStringLiteral("Reihen"));
        m_curves->button(curves.isNull() ? 0 : std::clamp(curves.toInt() - 1, 0, 1))->setChecked(true);
    }
    // A damaged option string is reported once per plan, not on every load.
    const QString reported = QString::number(m_plans.currentKey()) + u':' + loaded.normalized;
    if (!loaded.badPositions.isEmpty() && reported != m_reportedBadString) {
        m_reportedBadString = reported;
        const int first = loaded.badPositions.first();
        showError(PlanCloseCheck::conversionErrorText(loaded.normalized.mid(first - 1, 1)));
    }

    setSpinText(m_spins[3], m_plans.value(QStringLiteral("Num4")));
    setSpinText(m_spins[4], m_plans.value(QStringLiteral("MessTakt")));
    setSpinText(m_spins[5], m_plans.value(QStringLiteral("Speed")));
    setSpinText(m_spins[6], m_plans.value(QStringLiteral("Speed")));
    setSpinText(m_spins[7], m_plans.value(QStringLiteral("ProzentMax1")));
    setSpinText(m_spins[8], m_plans.value(QStringLiteral("ProzentMax2")));
    const double curvesShown = m_plans.asDouble(QStringLiteral("Num1"));
    setSpinText(m_spins[2], curvesShown < 1 ? QVariant(1) : m_plans.value(QStringLiteral("Num1")));

    if (!m_plans.isEmpty() && m_plans.asDouble(QStringLiteral("Num3")) < 1) {
        m_plans.edit();
        m_plans.setValue(QStringLiteral("Int2"), 1);
        m_plans.setValue(QStringLiteral("Num3"), 1);
        m_plans.setValue(QStringLiteral("Int3"), 0);
        m_plans.post();
        setSpinText(m_spins[1], 1);
    } else {
        setSpinText(m_spins[1], m_plans.value(QStringLiteral("Int2")));
    }

    const int device = deviceCodeA();
    auto *curveGroup = findChild<QWidget *>(QStringLiteral("RadioGroupKurven"));
    if (DeviceFacts::of(device).singleCurve) {
        curveGroup->hide();
        if (!m_plans.isEmpty() && m_plans.asInt(QStringLiteral("Reihen")) != 1) {
            m_plans.edit();
            m_plans.setValue(QStringLiteral("Reihen"), 1);
            m_plans.post();
        }
    } else {
        prepareRadioGroupKurven();
    }
    m_planName->setText(m_plans.asText(QStringLiteral("Bezeichnung")));
    m_testForce->setText(m_plans.asText(QStringLiteral("LookPKraft")));
    if (m_remark->toPlainText() != m_plans.asText(QStringLiteral("Bemerkung")))
        m_remark->setPlainText(m_plans.asText(QStringLiteral("Bemerkung")));
    m_loading = false;
}

void TFMessArt::showOption(Option option)
{
    QWidget *control = m_optionControls.value(option);
    if (!control)
        return;
    const int value = m_options.value(option);
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        QSignalBlocker block(box);
        box->setChecked(value != 0);
    } else if (auto *buttons = m_radioGroups.value(option)) {
        QSignalBlocker block(buttons);
        if (auto *b = buttons->button(value))
            b->setChecked(true);
    }
}

void TFMessArt::setSpinText(const Spin &s, const QVariant &value)
{
    s.edit->setText(value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 12));
    QSignalBlocker block(s.upDown);
    s.upDown->setValue(value.toInt());
}

void TFMessArt::keyChanged()
{
    if (!isVisible() || globals::isSet(globals::AppClosing) || m_loading || m_checking)
        return;
    const qint64 key = m_plans.currentKey();
    if (key == m_shownKey)
        return;
    m_shownKey = key;
    if (DM->TabScaleY)
        DM->TabScaleY->clearFilter();
    Prepare();
}

void TFMessArt::rebindXLimits()
{
    const int source = m_plans.asInt(QStringLiteral("X1kanalCode"));
    const QString start = source == 5 ? QStringLiteral("StartZeit") : source == 6 ? QStringLiteral("MinWerte") : QStringLiteral("StartWeg");
    const QString stop = source == 5 ? QStringLiteral("StopZeit") : source == 6 ? QStringLiteral("MaxWerte") : QStringLiteral("StopWeg");
    if (m_xStart && m_xStart->fieldName() == start && m_xStop && m_xStop->fieldName() == stop)
        return;
    delete m_xStart;
    delete m_xStop;
    m_xStart = new FieldBinding(m_plans, start, m_xStartEdit);
    m_xStop = new FieldBinding(m_plans, stop, m_xStopEdit);
}

void TFMessArt::unitLabels()
{
    const auto bracket = [this](const char *lookup) {
        const QString text = m_plans.asText(QString::fromLatin1(lookup));
        return QStringLiteral("[%1]").arg(text);
    };
    for (const char *name : {"Label11", "Label108"})
        findChild<QLabel *>(QString::fromLatin1(name))->setText(bracket("LookXScale"));
    for (const char *name : {"Label25", "Label109", "Label106", "Label115"})
        findChild<QLabel *>(QString::fromLatin1(name))->setText(bracket("LookYScale"));
    for (const char *name : {"Label107", "Label13"})
        findChild<QLabel *>(QString::fromLatin1(name))->setText(bracket("LookY2Scale"));
}

// --- Reactions and writers ----------------------------------------------------------------

void TFMessArt::prepareRadioGroupKurven()
{
    auto *curveGroup = findChild<QWidget *>(QStringLiteral("RadioGroupKurven"));
    auto *returnStop = findChild<QWidget *>(QStringLiteral("KraftFor2"));
    curveGroup->show();
    const int mode = m_plans.asInt(QStringLiteral("KraftModus"));
    QSignalBlocker block(m_curves);
    if (mode == 2 || mode == 3) {
        m_curves->button(1)->setChecked(true);
        curveGroup->setEnabled(true);
        returnStop->setEnabled(true);
    } else if (mode == 1 || mode == 9 || mode == 10) {
        m_curves->button(0)->setChecked(true);
        curveGroup->setEnabled(false);
        m_options.setChecked(Option::KraftFor2, false);
        returnStop->setEnabled(false);
        findChild<QWidget *>(QStringLiteral("EditProzent"))->hide();
        findChild<QWidget *>(QStringLiteral("Label12"))->hide();
    } else {
        curveGroup->setEnabled(true);
    }
}

void TFMessArt::AutoZeroBackOnOff()
{
    auto *panel9 = findChild<QWidget *>(QStringLiteral("Panel9"));
    if (m_curves->checkedId() == 1) {
        m_options.setChecked(Option::AutoZeroBack, false);
        panel9->hide();
    } else {
        panel9->show();
    }
}

void TFMessArt::DBLookupComboBox7CloseUp()
{
    if (!isVisible())
        return;
    prepareRadioGroupKurven();
    if (m_plans.isNull(QStringLiteral("LookAblauf")) || m_plans.asInt(QStringLiteral("KraftModus")) != 10)
        return;
    m_plans.edit();
    m_plans.setValue(QStringLiteral("X1kanalCode"), 6);
    m_plans.setValue(QStringLiteral("XaxTypeCode"), 3);
    m_plans.setValue(QStringLiteral("XaxScaleCode"), 4);
    m_options.setValue(Option::WertumwandlungY, int(PlanOptions::Conversion::Absolute));
    rebindXLimits();
}

void TFMessArt::DBLookupComboBox12CloseUp()
{
    if (!isVisible() || m_plans.asText(QStringLiteral("LookKanalX1")).isEmpty())
        return;
    rebindXLimits();
    const int source = m_plans.asInt(QStringLiteral("X1kanalCode"));
    if (source == 5 || source == 6) {
        m_plans.edit();
        m_plans.setValue(QStringLiteral("StartWeg"), 0);
        m_plans.setValue(QStringLiteral("StopWeg"), 10000);
    }
}

void TFMessArt::RadioGroupKurvenClick()
{
    prepareRadioGroupKurven();
    AutoZeroBackOnOff();
}

void TFMessArt::RadioGroupKurvenExit()
{
    m_plans.edit();
    m_plans.setValue(QStringLiteral("Reihen"), m_curves->checkedId() + 1);
    m_plans.post();
    AutoZeroBackOnOff();
}

void TFMessArt::optionClicked(Option option, int value)
{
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
        writeOptions(Writer::SaveEachLast, false);
        break;
    default:
        if (PlanOptions::positionsOf(Writer::Windows).end()
            != std::find(PlanOptions::positionsOf(Writer::Windows).begin(), PlanOptions::positionsOf(Writer::Windows).end(), option))
            writeOptions(Writer::Windows);
        else
            writeOptions(Writer::CheckBoxes);
    }
}

void TFMessArt::writeOptions(Writer writer, bool post)
{
    if (m_plans.isEmpty() && m_plans.state() == Table::State::Browse)
        return;
    m_plans.edit();
    m_plans.setValue(QStringLiteral("KurveNach"), m_options.write(m_plans.asText(QStringLiteral("KurveNach")), writer));
    if (post)
        m_plans.post();
}

void TFMessArt::spinMoved(int number, int value)
{
    const Spin &s = m_spins[number];
    s.edit->setText(QString::number(value));
    const char *field = number == 5 || number == 6 ? "Speed" : number == 7 ? "ProzentMax1" : number == 8 ? "ProzentMax2" : nullptr;
    if (!field || m_loading)
        return;
    m_plans.edit();
    m_plans.setValue(QString::fromLatin1(field), value);
    m_plans.post();
}

void TFMessArt::setPair(const QString &first, const QString &second)
{
    m_plans.edit();
    m_plans.setValue(first, 0);
    m_plans.setValue(second, 10000);
}

void TFMessArt::DBEditZyklusMaxDblClick()
{
    m_plans.edit();
    m_plans.setValue(QStringLiteral("Num3"), 1);
    m_plans.setValue(QStringLiteral("Int3"), 0);
    setSpinText(m_spins[1], 1);
}

void TFMessArt::EditLabMaxDblClick(QWidget *edit)
{
    const QColor inactiveBorder = palette().color(QPalette::Inactive, QPalette::Mid);
    const QColor field = globals::FieldColor.isValid() ? globals::FieldColor : palette().color(QPalette::Base);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Base) == inactiveBorder ? field : inactiveBorder);
    edit->setPalette(p);
}

void TFMessArt::filterYUnits(bool clearUnit)
{
    if (clearUnit) {
        m_plans.edit();
        m_plans.setValue(QStringLiteral("YaxScaleCode"), QVariant());
    }
    if (DM->TabScaleY && !m_plans.isNull(QStringLiteral("Sensor1Code")))
        DM->TabScaleY->setFilter(Predicate().equal(QStringLiteral("ScaleType"), m_plans.value(QStringLiteral("Sensor1Code"))));
}

QStringList TFMessArt::directionTexts() const
{
    QStringList texts;
    for (const QAbstractButton *button : m_direction->buttons())
        texts.append(button->text());
    return texts;
}

void TFMessArt::EmptyFieldLabel()
{
    if (m_plans.isEmpty())
        return;
    m_plans.edit();
    for (const char *field : {"LabEinY", "LabAusY", "LabEinX", "LabAusX"}) {
        if (m_plans.asText(QString::fromLatin1(field)).isEmpty())
            m_plans.setValue(QString::fromLatin1(field), globals::dictText(538));
    }
    m_plans.post();
}

// --- Close checks ---------------------------------------------------------------------------

void TFMessArt::flash(QWidget *control, int times)
{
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
    if (m_checking || !m_plans.isOpen() || (m_plans.isEmpty() && m_plans.state() == Table::State::Browse))
        return true;
    m_checking = true;
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        if (edit->hasFocus())
            emit edit->editingFinished();
    }
    const auto result = PlanCloseCheck::run({
        .field = [this](const QString &f) { return m_plans.value(f); },
        .options = &m_options,
        .motorConnected = globals::isSet(globals::MotorConnected),
        .cycleKeepText = m_spins[1].edit->text(),
        .cycleMaxText = findChild<QLineEdit *>(QStringLiteral("DBEditZyklusMax"))->text(),
    });
    if (result.setCyclesToOne) {
        m_plans.edit();
        m_plans.setValue(QStringLiteral("Num3"), 1);
    }
    if (result.failure) {
        const auto &f = *result.failure;
        showMessage(f.message());
        if (auto *control = f.control.isEmpty() ? nullptr : findChild<QWidget *>(f.control)) {
            flash(control, f.flashes);
            control->setFocus();
        }
        m_checking = false;
        return false;
    }

    writeOptions(Writer::Switches);
    globals::LastMotorPlanCode = globals::NoMotorPlan;
    m_plans.edit();
    const auto number = [](const QLineEdit *edit) {
        bool ok = false;
        const double v = edit->text().toDouble(&ok);
        return ok ? QVariant(v) : QVariant();
    };
    m_plans.setValue(QStringLiteral("Speed"), number(m_spins[5].edit));
    m_plans.setValue(QStringLiteral("Num1"), number(m_spins[2].edit));
    m_plans.setValue(QStringLiteral("MessTakt"), number(m_spins[4].edit));
    m_plans.setValue(QStringLiteral("Int2"), number(m_spins[1].edit));
    m_plans.post();
    if (!findChild<QWidget *>(QStringLiteral("Panel9"))->isHidden()) {
        m_plans.edit();
        m_plans.setValue(QStringLiteral("Num4"), number(m_spins[3].edit));
        m_plans.post();
    }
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
    if (row == m_plans.rowNumber())
        return;
    if (FormCloseQuery())
        m_plans.moveToRow(row);
    m_grid->selectRow(m_plans.rowNumber());
}

void TFMessArt::BitBtn1Click()
{
    if (!CheckRight(5))
        return;
    NewPlanDialog dialog(m_plans, this);
    dialog.exec();
    if (dialog.created()) {
        m_shownKey = m_plans.currentKey();
        Prepare();
    }
}

void TFMessArt::ToolButton3Click()
{
    if (!CheckRight(9))
        return;
    PlanRecords::deleteCurrentPlan(m_plans);
}

void TFMessArt::ToolButton2Click()
{
    PlanCard::preview(PlanCard::fromPlan([this](const QString &f) { return m_plans.value(f); }, m_options), this);
}

void TFMessArt::ToolButton1Click()
{
    writeOptions(Writer::CheckBoxes);
    close();
}
