// The step lists (StepsList) and the positions of the current list (StepsWerte): a new
// list, generating evenly spaced positions into an empty list, numbering them again.
// Always on top; the plan editor's step-list command shows it modally.
#pragma once

#include "messages.h"
#include "programwide.h"

#include <QDialog>

#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class TBiDiDBNavigator;
class TDM;
class Table;
class TableGrid;
class UpDownEdit;

class TFormStepsList : public QDialog
{
    Q_OBJECT
public:
    // The window over `dm`'s step tables (which must outlive it); reads its geometry (SL),
    // which also makes the current directory the program's folder.
    explicit TFormStepsList(TDM &dm, QWidget *parent = nullptr);

    // "Schritte erzeugen": Edit1 (1..111) positions of the width in Edit3 into the current
    // list, refused while the list has any position.
    void Panel1Click();
    // "neue Schritte": the new-list dialog.
    void Panel4Click();
    // "neu nummerieren": the positions numbered 1..n in their order.
    void Panel5Click();
    // "Schließen": stores the position row and closes.
    void Panel3Click();

    TableGrid *DBGrid1;  // lists
    TableGrid *DBGrid2;  // positions
    QLineEdit *EditTolText;
    TBiDiDBNavigator *ListNavigator;
    TBiDiDBNavigator *StepNavigator;
    UpDownEdit *StepCount;  // Edit1, UpDown1
    QLineEdit *Edit3;       // step width
    QPushButton *Panel1;
    QPushButton *Panel3;
    QPushButton *Panel4;
    QPushButton *Panel5;
    QPushButton *BtBack;

signals:
    // The new-list dialog is to open.
    void newListRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QLabel *caption(TextRef text);
    // The current list's key after the pending edits are stored; 0 stops.
    qint64 listToEdit();

    TDM &m_dm;
    Table &m_lists;
    Table &m_steps;
    std::vector<std::pair<QLabel *, TextRef>> m_captions;
};

inline ProgramWide<TFormStepsList> FormStepsList;
