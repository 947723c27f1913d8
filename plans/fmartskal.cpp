// Per-sample plan limits dialog over MArtSkal.
#include "fmartskal.h"

#include "fieldbinding.h"
#include "globals.h"
#include "lookupcombobox.h"
#include "messages.h"
#include "planrow.h"
#include "samplelimits.h"
#include "table.h"
#include "tdm.h"
#include "userformssettings.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The one instance shared by the program, declared extern in the header.
ProgramWide<TFMArtSkal> FMArtSkal;

namespace {

// One bound edit: its object name, its MArtSkal field and the message of its row caption.
struct FieldEdit {
    const char *name;
    const char *field;
    Msg caption;
};
// The constructor also connects these edits to sampleChanged when editing finishes.
constexpr FieldEdit kTolerances[] = {
    {"DBEdit3", "Sollwert", Msg::NominalValueCaption}, {"DBEdit4", "UTolA", Msg::LowerToleranceA},
    {"DBEdit5", "OTolA", Msg::UpperToleranceA},        {"DBEdit7", "UTolB", Msg::LowerToleranceB},
    {"DBEdit6", "OTolB", Msg::UpperToleranceB},
};
// Limit edits are bound without the change signal; their values reach the table through the
// binding only.
constexpr FieldEdit kLimits[] = {
    {"DBEdit15", "StartZeit", Msg::StartTime},   {"DBEdit16", "StartWeg", Msg::StartTravel},
    {"DBEdit17", "StartKraft", Msg::StartForce}, {"DBEdit18", "MinWerte", Msg::MinValues},
    {"DBEdit19", "MaxWerte", Msg::MaxValues},    {"DBEdit20", "StopKraft", Msg::StopForce},
    {"DBEdit21", "StopWeg", Msg::StopTravel},    {"DBEdit22", "StopZeit", Msg::StopTime},
};

QLineEdit *boundEdit(Table &table, const char *name, const char *field)
{
    // Unlike the shared boundEdit, this one has no parent until the layout takes it, a fixed width
    // of 100 and no length limit.
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaximumWidth(100);
    new FieldBinding(table, QString::fromLatin1(field), edit);
    return edit;
}

// A read-only text of the current row that follows every move.
QLabel *boundText(Table &table, const QString &name, const QString &field, QObject *context)
{
    auto *label = new QLabel;
    label->setObjectName(name);
    // The label holds the table by reference and the field by copy; both signals redraw it with
    // context as receiver, so the connections end with context, and one call fills it at once.
    const auto show = [label, &table, field] { label->setText(table.asText(field)); };
    QObject::connect(&table, &Table::rowChanged, context, show);
    QObject::connect(&table, &Table::viewChanged, context, show);
    show();
    return label;
}

} // namespace

TFMArtSkal::TFMArtSkal(QWidget *parent)
    : QDialog(parent), m_samples(*DM->Table1), m_limits(*DM->TabMArtSkal), m_plans(*DM->TabMessArt)
{
    setObjectName(QStringLiteral("FMArtSkal"));

    auto *plan = new LookupComboBox(m_samples, QStringLiteral("LookMessArt"), &m_plans);
    plan->setObjectName(QStringLiteral("DBLookupComboBox4"));
    // Closing the plan list, not each change of the choice, copies the chosen plan's limits.
    connect(plan, &LookupComboBox::closeUp, this, &TFMArtSkal::DBLookupComboBox4CloseUp);
    m_editPlan = new QAction(plan);
    m_editPlan->setObjectName(QStringLiteral("Messartbearbeiten1"));
    connect(m_editPlan, &QAction::triggered, this, &TFMArtSkal::planEditorRequested);
    // The edit-plan action appears in the combo box's right-click menu; its text is set on each
    // activation.
    plan->setContextMenuPolicy(Qt::ActionsContextMenu);
    plan->addAction(m_editPlan);

    auto *code = boundEdit(m_limits, "DBEdit1", "CodeMArt");
    code->hide();
    // Each change of the current limits row runs the start-time repair, whether or not the dialog
    // is shown.
    connect(&m_limits, &Table::rowChanged, this, &TFMArtSkal::DBEdit1Change);

    auto *tolerances = new QFormLayout;
    for (const FieldEdit &e : kTolerances) {
        QLineEdit *edit = boundEdit(m_limits, e.name, e.field);
        connect(edit, &QLineEdit::editingFinished, this, &TFMArtSkal::sampleChanged);
        tolerances->addRow(caption(e.caption), edit);
    }
    auto *toleranceGroup = new QGroupBox;
    // Group boxes and caption labels are kept with their texts so showEvent can set them in the
    // current language.
    m_captions.emplace_back(toleranceGroup, Msg::ToleranceLimitsGroup);
    toleranceGroup->setObjectName(QStringLiteral("Toleranzgrenzen"));
    toleranceGroup->setLayout(tolerances);

    auto *limits = new QFormLayout;
    for (const FieldEdit &e : kLimits)
        limits->addRow(caption(e.caption), boundEdit(m_limits, e.name, e.field));
    limits->addRow(caption(Msg::UnitYCaption), boundText(m_plans, QStringLiteral("DBText2"), QStringLiteral("LookYScale"), this));
    auto *limitGroup = new QGroupBox;
    m_captions.emplace_back(limitGroup, TextSlot::LimitsCaption);
    limitGroup->setObjectName(QStringLiteral("Grenzwerte"));
    limitGroup->setLayout(limits);

    auto *planFields = new QFormLayout;
    planFields->addRow(caption(TextSlot::TestPlanCaption), plan);
    planFields->addRow(caption(Msg::StepWidthCaption), boundText(m_plans, QStringLiteral("DBEdit2"), QStringLiteral("Step"), this));
    planFields->addRow(caption(TextSlot::LimitCurveCaption), boundText(m_plans, QStringLiteral("DBLookupComboBox5"), QStringLiteral("LookKurve"), this));
    planFields->addRow(caption(TextSlot::RunModeCaption), boundText(m_plans, QStringLiteral("DBLookupComboBox7"), QStringLiteral("LookAblauf"), this));
    planFields->addRow(code);

    auto *groups = new QHBoxLayout;
    groups->addWidget(toleranceGroup);
    groups->addWidget(limitGroup);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(planFields);
    layout->addLayout(groups);

    const userforms::Geometry g = userforms::readGeometry(userforms::Window::MAS);
    // Missing saved sizes fall back to 585 by 220; the position comes from the saved geometry.
    setGeometry(g.left, g.top, g.width.value_or(585), g.height.value_or(220));
}

QLabel *TFMArtSkal::caption(TextRef text)
{
    // The label starts without text; showEvent fills it.
    auto *label = new QLabel;
    m_captions.emplace_back(label, text);
    return label;
}

void TFMArtSkal::showEvent(QShowEvent *event)
{
    setWindowTitle(msgText(Msg::SampleLimitsTitle));
    // Only labels and group boxes are listed, and each gets its text according to its type.
    for (const auto &[control, text] : m_captions) {
        if (auto *label = qobject_cast<QLabel *>(control))
            label->setText(text.text());
        else if (auto *group = qobject_cast<QGroupBox *>(control))
            group->setTitle(text.text());
    }
    QDialog::showEvent(event);
}

TFMArtSkal::~TFMArtSkal()
{
    // Geometry and the maximized state are stored when the dialog is destroyed, not when it
    // closes.
    userforms::writeGeometry(userforms::Window::MAS,
                             {.height = height(), .top = y(), .width = width(), .left = x()}, isMaximized());
}

void TFMArtSkal::DBLookupComboBox4CloseUp()
{
    PlanRow chosen(*DM);
    // When PlanRow cannot show the sample's plan code, nothing is copied and no signal is sent.
    if (!chosen.show(m_samples.value(QStringLiteral("MessArtCode"))))
        return;
    SampleLimits::copyFromPlan(m_limits, chosen.row());
    emit sampleChanged();
}

void TFMArtSkal::DBEdit1Change()
{
    if (m_repairing || globals::isSet(globals::AppClosing) || !m_limits.isOpen())
        return;
    // takePlanStartTime may change the limits row and fire rowChanged again; the flag makes that
    // nested call return at once.
    m_repairing = true;
    SampleLimits::takePlanStartTime(m_limits, m_plans);
    m_repairing = false;
}

void TFMArtSkal::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Activation refreshes the limits row and relabels the action with the device lookup's
    // caption; losing activation posts the limits.
    if (isActiveWindow()) {
        m_editPlan->setText(msgText(Msg::EditItem).arg(m_samples.label(QStringLiteral("LookupGeraet"))));
        if (m_limits.isOpen())
            m_limits.refresh();
    } else {
        postLimits();
    }
}

void TFMArtSkal::closeEvent(QCloseEvent *event)
{
    // While the program closes, closing the dialog stores nothing.
    if (!globals::isSet(globals::AppClosing))
        postLimits();
    QDialog::closeEvent(event);
}

void TFMArtSkal::postLimits()
{
    if (!m_limits.isOpen())
        return;
    // The row is put into edit state before the post, whether or not a field was changed.
    m_limits.edit();
    postOrTell(m_limits);
}
