// New-plan dialog: name test, new plan with defaults or as a copy.
#include "newplandialog.h"

#include "globals.h"
#include "planrecords.h"
#include "textslots.h"
#include "userdialogs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

} // namespace

NewPlanDialog::NewPlanDialog(Table &plans, QWidget *parent) : QDialog(parent), m_plans(plans)
{
    setObjectName(QStringLiteral("FNeueMessart"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("Edit1"));
    // The name is limited to 40 characters.
    m_name->setMaxLength(40);
    m_fresh = new QPushButton;
    m_fresh->setObjectName(QStringLiteral("Panel2"));
    // With autoDefault off on both buttons, Enter in the name edit does not trigger either way of
    // creating a plan.
    m_fresh->setAutoDefault(false);
    m_copy = new QPushButton;
    m_copy->setObjectName(QStringLiteral("Panel1"));
    m_copy->setAutoDefault(false);
    connect(m_fresh, &QPushButton::clicked, this, &NewPlanDialog::Panel2Click);
    connect(m_copy, &QPushButton::clicked, this, &NewPlanDialog::Panel1Click);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_fresh);
    buttons->addWidget(m_copy);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addLayout(buttons);
}

// Texts are set at every showing so they follow the current language. Each colour applies only
// when it is valid, and otherwise the palette stays as it is.
void NewPlanDialog::showEvent(QShowEvent *event)
{
    setWindowTitle(uiText(TextSlot::NewPlanTitle));
    m_fresh->setText(uiText(TextSlot::FreshPlanButton));
    m_copy->setText(uiText(TextSlot::CopyPlanButton));
    m_copy->setToolTip(uiText(TextSlot::CopyPlanHint));
    m_name->setToolTip(uiText(TextSlot::NewPlanNameHint));
    if (globals::FormColor.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::Window, globals::FormColor);
        setPalette(p);
    }
    if (globals::FieldColor.isValid()) {
        QPalette p = m_name->palette();
        p.setColor(QPalette::Base, globals::FieldColor);
        m_name->setPalette(p);
    }
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
}

bool NewPlanDialog::IDTest()
{
    const QString name = m_name->text();
    // An empty name fails without a message. Only a taken name tells the user why.
    if (name.isEmpty())
        return false;
    if (PlanRecords::nameTaken(m_plans, name)) {
        showMessage(uiText(TextSlot::NameInUse));
        return false;
    }
    return true;
}

void NewPlanDialog::Panel2Click()
{
    if (!IDTest())
        return;
    // m_created takes whatever appendPlan returns. The dialog closes in either case, and created()
    // tells the caller the outcome.
    m_created = PlanRecords::appendPlan(m_plans, m_name->text());
    accept();
}

void NewPlanDialog::Panel1Click()
{
    if (!IDTest())
        return;
    // Copies the current row of `m_plans` under the new name; as with Panel2Click, the dialog
    // closes whatever the result.
    m_created = PlanRecords::copyCurrentPlan(m_plans, m_name->text());
    accept();
}
