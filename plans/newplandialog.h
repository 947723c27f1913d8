// The new-plan dialog (TFNeueMessart): a name for the new plan, then either a plan with
// the default values or a copy of the current plan. Names are unique, compared exactly.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class Table;

class NewPlanDialog : public QDialog
{
    Q_OBJECT

public:
    NewPlanDialog(Table &plans, QWidget *parent = nullptr);

    // True when the name in Edit1 is not empty and no plan has it (exact, case-sensitive);
    // a taken name shows the message NameInUse.
    bool IDTest();
    // "alle Felder neu eingeben": a new plan with default values (left pending).
    void Panel2Click();
    // "Inhalte übernehmen": a new plan as a copy of the current one.
    void Panel1Click();
    // True once a plan was created.
    bool created() const { return m_created; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Table &m_plans;
    QLineEdit *m_name = nullptr;
    QPushButton *m_fresh = nullptr;
    QPushButton *m_copy = nullptr;
    bool m_created = false;
};
