// The new-curve dialog: a name that no curve has yet (exact, case-sensitive), then a new
// curve row, and either its point editor or its points from the current measurement.
#pragma once

#include "programwide.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDM;
class TFormTolList;

class TFDialogNewTolKurven : public QDialog
{
    Q_OBJECT
public:
    // Opens when `list` asks for a new curve and hands the new curve back to it.
    TFDialogNewTolKurven(TFormTolList &list, TDM &dm);

    // The name test: true for a name no curve has; an empty name is refused silently,
    // a taken one after its message.
    bool IDTest();
    // A curve named as Edit1 says, stored and current; false after telling why not.
    bool NewRecord();
    // IDTest; accepted: NewRecord, and the dialog closes.
    bool Panel2Click();
    // A new curve whose points are edited next.
    void Panel4Click();
    // A new curve whose points come from the current measurement.
    void Panel5Click();

    QLineEdit *Edit1;
    QPushButton *Panel4;
    QPushButton *Panel5;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TFormTolList &m_list;
    TDM &m_dm;
};

inline ProgramWide<TFDialogNewTolKurven> FDialogNewTolKurven;
