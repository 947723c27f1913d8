// The new-step-list dialog: a name no list has yet (exact, case-sensitive), then the list.
#pragma once

#include "programwide.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDM;
class TFormStepsList;

class TFDialogSteps : public QDialog
{
    Q_OBJECT
public:
    // Opens when `list` asks for a new list.
    TFDialogSteps(TFormStepsList &list, TDM &dm);

    // A non-empty name no list has: a new list of that name (stored and current), and the
    // dialog closes; a taken name shows its message and the dialog stays.
    void Panel2Click();

    QLineEdit *Edit1;
    QPushButton *Panel2;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDM &m_dm;
};

inline ProgramWide<TFDialogSteps> FDialogSteps;
