// Per-sample plan limits dialog over MArtSkal.
#include "fmartskal.h"

#include "fieldbinding.h"
#include "globals.h"
#include "lookupcombobox.h"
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

TFMArtSkal *FMArtSkal = nullptr;

namespace {

struct Edit {
    const char *name;
    const char *field;
    const char *caption;
};
constexpr Edit kTolerances[] = {
    {"DBEdit3", "Sollwert", "Sollwert"}, {"DBEdit4", "UTolA", "UTol A"}, {"DBEdit5", "OTolA", "OTol A"},
    {"DBEdit7", "UTolB", "UTol B"}, {"DBEdit6", "OTolB", "OTol B"},
};
constexpr Edit kLimits[] = {
    {"DBEdit15", "StartZeit", "Start Zeit"}, {"DBEdit16", "StartWeg", "Start Weg"},
    {"DBEdit17", "StartKraft", "Start Kraft"}, {"DBEdit18", "MinWerte", "Min. Werte"},
    {"DBEdit19", "MaxWerte", "Max. Werte"}, {"DBEdit20", "StopKraft", "Stopp Kraft"},
    {"DBEdit21", "StopWeg", "Stopp Weg"}, {"DBEdit22", "StopZeit", "Stopp Zeit"},
};

QLineEdit *boundEdit(Table &table, const Edit &e)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(e.name));
    edit->setMaximumWidth(100);
    new FieldBinding(table, QString::fromLatin1(e.field), edit);
    return edit;
}

// A read-only text of the current row that follows every move.
QLabel *boundText(Table &table, const QString &name, const QString &field, QObject *context)
{
    auto *label = new QLabel;
    label->setObjectName(name);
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
    setWindowTitle(QStringLiteral("Grenzwerte der Probe"));

    auto *plan = new LookupComboBox(m_samples, QStringLiteral("LookMessArt"), &m_plans);
    plan->setObjectName(QStringLiteral("DBLookupComboBox4"));
    connect(plan, &LookupComboBox::closeUp, this, &TFMArtSkal::DBLookupComboBox4CloseUp);
    m_editPlan = new QAction(plan);
    m_editPlan->setObjectName(QStringLiteral("Messartbearbeiten1"));
    connect(m_editPlan, &QAction::triggered, this, &TFMArtSkal::planEditorRequested);
    plan->setContextMenuPolicy(Qt::ActionsContextMenu);
    plan->addAction(m_editPlan);

    auto *code = boundEdit(m_limits, {"DBEdit1", "CodeMArt", ""});
    code->hide();
    connect(&m_limits, &Table::rowChanged, this, &TFMArtSkal::DBEdit1Change);

    auto *tolerances = new QFormLayout;
    for (const Edit &e : kTolerances) {
        QLineEdit *edit = boundEdit(m_limits, e);
        connect(edit, &QLineEdit::editingFinished, this, &TFMArtSkal::sampleChanged);
        tolerances->addRow(QString::fromUtf8(e.caption), edit);
    }
    auto *toleranceGroup = new QGroupBox(QStringLiteral("Toleranzgrenzen"));
    toleranceGroup->setObjectName(QStringLiteral("Toleranzgrenzen"));
    toleranceGroup->setLayout(tolerances);

    auto *limits = new QFormLayout;
    for (const Edit &e : kLimits)
        limits->addRow(QString::fromUtf8(e.caption), boundEdit(m_limits, e));
    limits->addRow(QStringLiteral("Einheit Y"), boundText(m_plans, QStringLiteral("DBText2"), QStringLiteral("LookYScale"), this));
    auto *limitGroup = new QGroupBox(QStringLiteral("Grenzwerte"));
    limitGroup->setObjectName(QStringLiteral("Grenzwerte"));
    limitGroup->setLayout(limits);

    auto *planFields = new QFormLayout;
    planFields->addRow(QStringLiteral("Prüfplan"), plan);
    planFields->addRow(QStringLiteral("Schritt"), boundText(m_plans, QStringLiteral("DBEdit2"), QStringLiteral("Step"), this));
    planFields->addRow(QStringLiteral("Grenzkurve"), boundText(m_plans, QStringLiteral("DBLookupComboBox5"), QStringLiteral("LookKurve"), this));
    planFields->addRow(QStringLiteral("Ablauf"), boundText(m_plans, QStringLiteral("DBLookupComboBox7"), QStringLiteral("LookAblauf"), this));
    planFields->addRow(code);

    auto *groups = new QHBoxLayout;
    groups->addWidget(toleranceGroup);
    groups->addWidget(limitGroup);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(planFields);
    layout->addLayout(groups);

    const userforms::Geometry g = userforms::readGeometry(userforms::Window::MAS);
    setGeometry(g.left, g.top, g.width.value_or(585), g.height.value_or(220));
    FMArtSkal = this;
}

TFMArtSkal::~TFMArtSkal()
{
    userforms::writeGeometry(userforms::Window::MAS,
                             {.height = height(), .top = y(), .width = width(), .left = x()}, isMaximized());
    if (FMArtSkal == this)
        FMArtSkal = nullptr;
}

void TFMArtSkal::DBLookupComboBox4CloseUp()
{
    if (!m_plans.locate(QStringLiteral("Code"), m_samples.value(QStringLiteral("MessArtCode"))))
        return;
    SampleLimits::copyFromPlan(m_limits, m_plans);
    emit sampleChanged();
}

void TFMArtSkal::DBEdit1Change()
{
    if (m_repairing || globals::isSet(globals::AppClosing) || !m_limits.isOpen())
        return;
    m_repairing = true;
    SampleLimits::takePlanStartTime(m_limits, m_plans);
    m_repairing = false;
}

void TFMArtSkal::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        m_editPlan->setText(m_samples.label(QStringLiteral("LookupGeraet")) + QStringLiteral(" bearbeiten"));
        if (m_limits.isOpen())
            m_limits.refresh();
    } else {
        postLimits();
    }
}

void TFMArtSkal::closeEvent(QCloseEvent *event)
{
    if (!globals::isSet(globals::AppClosing))
        postLimits();
    QDialog::closeEvent(event);
}

void TFMArtSkal::postLimits()
{
    if (!m_limits.isOpen())
        return;
    m_limits.edit();
    m_limits.post();
}
