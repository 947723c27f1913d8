// New-plan dialog: name test, new plan with defaults or as a copy.
#include "newplandialog.h"

#include "globals.h"
#include "planrecords.h"
#include "userdialogs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// UI text slots of the dialog.
namespace texts {
enum Slot : int {
    FreshButton = 85,
    CopyButton = 86,
    WindowTitle = 91,
    NameHint = 168,
    NameMissing = 257,
    CopyHint = 360,
};
} // namespace texts

} // namespace

NewPlanDialog::NewPlanDialog(Table &plans, QWidget *parent) : QDialog(parent), m_plans(plans)
{
    setObjectName(QStringLiteral("FNeueMessart"));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_name->setMaxLength(40);
    m_fresh = new QPushButton(QStringLiteral("alle Felder neu eingeben"));
    m_fresh->setObjectName(QStringLiteral("Panel2"));
    m_fresh->setAutoDefault(false);
    m_copy = new QPushButton(QStringLiteral("Inhalte übernehmen"));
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

void NewPlanDialog::showEvent(QShowEvent *event)
{
    setWindowTitle(globals::dictText(texts::WindowTitle));
    m_fresh->setText(globals::dictText(texts::FreshButton));
    m_copy->setText(globals::dictText(texts::CopyButton));
    m_copy->setToolTip(globals::dictText(texts::CopyHint));
    m_name->setToolTip(globals::dictText(texts::NameHint));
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
    if (name.isEmpty())
        return false;
    if (PlanRecords::nameTaken(m_plans, name)) {
        showMessage(globals::dictText(texts::NameMissing));
        return false;
    }
    return true;
}

void NewPlanDialog::Panel2Click()
{
    if (!IDTest())
        return;
    m_created = PlanRecords::appendPlan(m_plans, m_name->text());
    accept();
}

void NewPlanDialog::Panel1Click()
{
    if (!IDTest())
        return;
    m_created = PlanRecords::copyCurrentPlan(m_plans, m_name->text());
    accept();
}
