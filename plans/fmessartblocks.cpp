// The plan editor's window frame and its left blocks: plan, X, Y1, Y2, sensor and time.
#include "fmessart.h"

#include "fieldbinding.h"
#include "lookupcombobox.h"
#include "planlayout.h"
#include "table.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>


namespace {

using Option = PlanOptions::Option;

} // namespace

using namespace planlayout;

// Builds the whole window once: the plan and X blocks in a first column, the Y1, Y2, sensor and
// time blocks in a second, the pages beside them, the right-hand panel beside all that, and the
// plan grid below. Each build call both makes widgets and registers them in the window's tables of
// options, spins, links and captions, so this must run before anything reads those tables.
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
    // The pages take stretch 1, so spare width goes to them and not to the two block columns.
    left->addWidget(buildPages(), 1);

    auto *top = new QHBoxLayout;
    // Panel2 stretches while the right-hand panel keeps its preferred width.
    top->addWidget(panel(QStringLiteral("Panel2"), left), 1);
    top->addWidget(buildRightPanel());

    // Constructing the layout with this installs it as the dialog's own layout.
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addLayout(top);
    // The grid panel gets stretch 1, so extra height goes to the plan grid.
    main->addWidget(buildGridPanel(), 1);
}

QWidget *TFMessArt::buildPlanBlock()
{
    // The plan name is shown in bold; it is a plain label and not an edit.
    m_planName = label(QStringLiteral("DBText1"));
    QFont bold = m_planName->font();
    bold.setBold(true);
    m_planName->setFont(bold);
    auto *key = fieldEdit(QStringLiteral("DBEdit1"), QStringLiteral("Code"));
    // The key edit stays in the form though hidden, so its field binding and its objectName remain
    // available.
    key->hide();
    auto *reversal = fieldEdit(QStringLiteral("EditProzent"), QStringLiteral("Prozent"));
    auto *reversalLabel = label(QStringLiteral("Label12"));
    // The reversal percentage edit and its caption are built and bound but hidden.
    reversal->hide();
    reversalLabel->hide();

    auto *curves = new QHBoxLayout;
    m_curves = new QButtonGroup(this);
    // Two radio buttons captioned 1 and 2 get ids 0 and 1 and objectNames RadioGroupKurven0 and
    // RadioGroupKurven1.
    for (int i = 0; i < 2; ++i) {
        auto *b = new QRadioButton(QString::number(i + 1));
        b->setObjectName(QStringLiteral("RadioGroupKurven%1").arg(i));
        m_curves->addButton(b, i);
        curves->addWidget(b);
    }
    auto *curveGroup = group(QStringLiteral("RadioGroupKurven"), curves);
    // Each click runs RadioGroupKurvenClick and then RadioGroupKurvenExit, in that order;
    // setChecked from code does not emit idClicked, so neither runs then.
    connect(m_curves, &QButtonGroup::idClicked, this, [this] {
        RadioGroupKurvenClick();
        RadioGroupKurvenExit();
    });

    auto *form = new QFormLayout;
    form->addRow(m_planName);
    // DBLookupComboBox7 is on LookAblauf; lookupCombo connects its close-up to
    // DBLookupComboBox7CloseUp.
    form->addRow(label(QStringLiteral("Label2")), lookupCombo(QStringLiteral("DBLookupComboBox7"), QStringLiteral("LookAblauf")));
    form->addRow(key);
    form->addRow(reversalLabel, reversal);
    form->addRow(curveGroup);
    return panel(QStringLiteral("Panel19"), form);
}

// The X block: quantity, unit, axis caption and source combos, zeroing and conversion options, and
// the start and stop limits. DBLookupComboBox4 is on LookXScale, so its close-up runs unitLabels,
// and DBLookupComboBox12's close-up runs DBLookupComboBox12CloseUp.
QWidget *TFMessArt::buildXBlock()
{
    auto *form = new QFormLayout;
    form->addRow(label(QStringLiteral("Label14")),
                 lookupCombo(QStringLiteral("DBLookupComboBox3"), QStringLiteral("LookXType")));
    form->addRow(label(QStringLiteral("LabelXUnit"), Msg::UnitXCaption),
                 lookupCombo(QStringLiteral("DBLookupComboBox4"), QStringLiteral("LookXScale")));
    form->addRow(label(QStringLiteral("LabelXCaption"), Msg::AxisTitleXCaption),
                 fieldEdit(QStringLiteral("EditTextGraphX"), QStringLiteral("TextGraphX")));
    form->addRow(label(QStringLiteral("LabelXSource"), Msg::SourceXCaption),
                 lookupCombo(QStringLiteral("DBLookupComboBox12"), QStringLiteral("LookKanalX1")));
    form->addRow(optionControl(Option::WegNullen));
    // The decimals edit is bound to LookScalXDec but hidden.
    auto *decimals = fieldEdit(QStringLiteral("DBEdit3"), QStringLiteral("LookScalXDec"));
    decimals->hide();
    form->addRow(decimals);

    // The start and stop edits are kept along with their bindings, which fieldEdit creates as
    // children of each edit, so findChild returns them; the QPointer members turn null if a
    // binding is destroyed.
    m_xStartEdit = fieldEdit(QStringLiteral("EditStartWeg"), QStringLiteral("StartWeg"));
    m_xStopEdit = fieldEdit(QStringLiteral("EditStopWeg"), QStringLiteral("StopWeg"));
    m_xStart = m_xStartEdit->findChild<FieldBinding *>();
    m_xStop = m_xStopEdit->findChild<FieldBinding *>();
    auto *limits = new QFormLayout;
    limits->addRow(caption(Msg::StartCaption), rowWidget({m_xStartEdit, label(QStringLiteral("Label11"))}));
    limits->addRow(caption(Msg::StopCaption), rowWidget({m_xStopEdit, label(QStringLiteral("Label108"))}));
    // The link puts the plan row into edit and sets start to 0 and stop to 10000 on whatever
    // fields the two bindings name; it does not post, so the change stays pending like a typed
    // edit.
    limits->addRow(link(QStringLiteral("scLinkLabel1"), [this] {
        m_planView.edit();
        m_planView.setValue(m_xStart->fieldName(), 0);
        m_planView.setValue(m_xStop->fieldName(), 10000);
    }));
    // WertumwandlungX is a radio group with three items: normal, absolute and inverse conversion.
    limits->addRow(optionControl(Option::WertumwandlungX));
    form->addRow(panel(QStringLiteral("Panel21"), limits));
    form->addRow(optionControl(Option::ShowMaxX));
    return group(QStringLiteral("Panel16"), form, QStringLiteral("X"));
}

// The Y1 block follows the X block's pattern; DBLookupComboBox2 on LookYScale runs unitLabels on
// close-up and offers the N661 pop-up item.
QWidget *TFMessArt::buildY1Block()
{
    auto *form = new QFormLayout;
    form->addRow(label(QStringLiteral("Label15")),
                 lookupCombo(QStringLiteral("DBLookupComboBox1"), QStringLiteral("LookYType")));
    form->addRow(label(QStringLiteral("LabelYUnit"), Msg::UnitYCaption),
                 lookupCombo(QStringLiteral("DBLookupComboBox2"), QStringLiteral("LookYScale")));
    form->addRow(label(QStringLiteral("LabelYCaption"), Msg::AxisTitleYCaption),
                 fieldEdit(QStringLiteral("EditTextGraphY"), QStringLiteral("TextGraphY")));
    form->addRow(label(QStringLiteral("LabelYSource"), Msg::SourceYCaption),
                 lookupCombo(QStringLiteral("DBLookupComboBox11"), QStringLiteral("LookKanalY1")));
    form->addRow(optionControl(Option::ResetKraft));
    // Spin 7, range 1 to 100, is registered under number 7 as Edit7 and UpDown7; its whole row,
    // with ProzentMax1YN, is hidden.
    const Spin percent1 = spin(7, 1, 100);
    auto *percentRow = rowWidget({optionControl(Option::ProzentMax1YN), percent1.edit, percent1.upDown});
    percentRow->hide();
    form->addRow(percentRow);
    auto *decimals = fieldEdit(QStringLiteral("DBEdit5"), QStringLiteral("LookScalY1Dec"));
    decimals->hide();
    form->addRow(decimals);
    form->addRow(optionControl(Option::KraftFor2));

    auto *limits = new QFormLayout;
    limits->addRow(caption(Msg::StartCaption), rowWidget({fieldEdit(QStringLiteral("EditStartKraft"), QStringLiteral("StartKraft")),
                                                       label(QStringLiteral("Label25"))}));
    limits->addRow(caption(Msg::StopCaption), rowWidget({fieldEdit(QStringLiteral("EditStopKraft"), QStringLiteral("StopKraft")),
                                                       label(QStringLiteral("Label109"))}));
    // setPair gets the field names directly, unlike the X link, which reads them from the
    // bindings.
    limits->addRow(link(QStringLiteral("scLinkLabel2"), [this] { setPair(QStringLiteral("StartKraft"), QStringLiteral("StopKraft")); }));
    limits->addRow(optionControl(Option::WertumwandlungY));
    form->addRow(panel(QStringLiteral("Panel22"), limits));
    return group(QStringLiteral("Panel15"), form, QStringLiteral("Y"));
}

// The Y2 block is built complete but hidden; DBLookupComboBox9 offers the N662 pop-up item and
// refreshes unit labels on close-up.
QWidget *TFMessArt::buildY2Block()
{
    auto *form = new QFormLayout;
    form->addRow(caption(Msg::QuantityY2Caption), lookupCombo(QStringLiteral("DBLookupComboBox6"), QStringLiteral("LookY2Type")));
    form->addRow(caption(Msg::UnitY2Caption), lookupCombo(QStringLiteral("DBLookupComboBox9"), QStringLiteral("LookY2Scale")));
    form->addRow(optionControl(Option::ResetKraft2));
    form->addRow(caption(Msg::SourceY2Caption), lookupCombo(QStringLiteral("DBLookupComboBox10"), QStringLiteral("LookKanalY2")));
    form->addRow(caption(Msg::StartCaption), rowWidget({fieldEdit(QStringLiteral("EditY2Start"), QStringLiteral("Y2Start")),
                                                     label(QStringLiteral("Label107"))}));
    form->addRow(caption(Msg::StopCaption), rowWidget({fieldEdit(QStringLiteral("EditY2Stop"), QStringLiteral("Y2Stop")),
                                                     label(QStringLiteral("Label13"))}));
    // Spin 8 has the same range as spin 7, but its row stays visible inside the hidden block.
    const Spin percent2 = spin(8, 1, 100);
    form->addRow(rowWidget({optionControl(Option::ProzentMax2YN), percent2.edit, percent2.upDown}));
    form->addRow(caption(Msg::AxisTitleY2Caption), fieldEdit(QStringLiteral("EditTextGraphY2"), QStringLiteral("TextGraphY2")));
    auto *decimals = fieldEdit(QStringLiteral("DBEdit6"), QStringLiteral("LookScalY2Dec"));
    decimals->hide();
    form->addRow(decimals);
    form->addRow(optionControl(Option::WertumwandlungY2));
    form->addRow(link(QStringLiteral("scLinkLabel3"), [this] { setPair(QStringLiteral("Y2Start"), QStringLiteral("Y2Stop")); }));
    auto *block = group(QStringLiteral("Panel17"), form, QStringLiteral("Y2"));
    block->hide();
    return block;
}

// The sensor block holds the first sensor with its frequency and maximum option, and a second
// sensor panel, Panel27; both Panel27 and the whole block start hidden. DBLookupComboBox8 and
// DBLookupComboBox13 both offer the Sensoreinstellungen1 pop-up item.
QWidget *TFMessArt::buildSensorBlock()
{
    auto *form = new QFormLayout;
    form->addRow(caption(TextSlot::SensorCaption), lookupCombo(QStringLiteral("DBLookupComboBox8"), QStringLiteral("Sensor")));
    form->addRow(QStringLiteral("Hz"), lookupCombo(QStringLiteral("DBLookupComboBox141"), QStringLiteral("LookFreq")));
    form->addRow(optionControl(Option::MaxOnOff));
    auto *second = new QFormLayout;
    second->addRow(caption(Msg::Sensor2Caption), lookupCombo(QStringLiteral("DBLookupComboBox13"), QStringLiteral("Sensor2")));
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
    // Spin 2 takes 1 to 40 and sits beside Label32.
    const Spin curves = spin(2, 1, 40);
    auto *form = new QFormLayout;
    form->addRow(optionControl(Option::GraphSave));
    form->addRow(label(QStringLiteral("Label32")), rowWidget({curves.edit, curves.upDown}));
    auto *limits = new QFormLayout;
    limits->addRow(caption(Msg::StartCaption), rowWidget({fieldEdit(QStringLiteral("EditStartZeit"), QStringLiteral("StartZeit")),
                                                       label(QStringLiteral("Label10"))}));
    limits->addRow(caption(Msg::StopCaption), rowWidget({fieldEdit(QStringLiteral("EditStopZeit"), QStringLiteral("StopZeit")),
                                                       label(QStringLiteral("Label29"))}));
    // The link passes the StartZeit and StopZeit field names to setPair.
    limits->addRow(link(QStringLiteral("scLinkLabel5"), [this] { setPair(QStringLiteral("StartZeit"), QStringLiteral("StopZeit")); }));
    form->addRow(group(QStringLiteral("Grenzwerte"), limits));
    return panel(QStringLiteral("Panel29"), form);
}
