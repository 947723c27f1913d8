// The log-on dialog: the tester chooses a name from PRUEFER and, when a password is set
// for that tester, types it. A successful log-on makes that tester the active one and
// feeds the rights; quit ("99999") ends the program. Only Enter (OK) and Esc (cancel)
// close it by key; a wrong password keeps it open.
#pragma once

#include "programwide.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TPasswordDlg : public QDialog
{
    Q_OBJECT
public:
    // LogonText when the dialog was quit.
    static constexpr const char *QuitText = "99999";
    // Height of one row of the tester grid.
    static constexpr int GridRowHeight = 39;

    explicit TPasswordDlg(QWidget *parent = nullptr);

    // Rows of the two-column tester grid for `testers` testers: one per two, 1..3.
    static int gridRows(int testers);

    // Logs the chosen tester on when the typed password matches the stored one (or none
    // is stored): LogonText := the tester's name; SetUpSt.ActiveUserCode, ActiveUserName
    // and ActiveLevel := that tester's; the rights follow; closes. A wrong password shows
    // the message, clears the box and keeps the dialog open. Without testers LogonText
    // becomes a blank and nobody holds a right.
    void dxButton1Click();
    // LogonText := "99999"; closes.
    void dxButton2Click();
    // A click on a name: logs on at once when that tester has no password, else asks for it.
    void DBCtrlGrid1Click();
    // The link to the tester window: opens it when the chosen tester's password matches
    // and that tester may manage testers.
    void Label6Click();

    QLabel *Image1;
    QLabel *Label1;
    QListWidget *DBCtrlGrid1;  // the testers by name
    QLabel *PasswordLabel;
    QLineEdit *Password;
    QLabel *Label2;            // copyright
    QLabel *Label6;            // link to the tester window
    QPushButton *dxButton1;    // OK
    QPushButton *dxButton2;    // quit

protected:
    // Lists the testers, selects the active one, applies colours and texts.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listTesters();
    // Locates the chosen tester in PRUEFER; false when none is chosen.
    bool locateChosen();
    // True when the typed password fits the located tester; else the message.
    bool passwordAccepted();
};

inline ProgramWide<TPasswordDlg> PasswordDlg;
