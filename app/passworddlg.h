// The log-on dialog in its plain form: the tester chooses a name from PRUEFER; OK makes
// that tester the active one, quit ("99999") ends the program.
#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TPasswordDlg : public QDialog
{
    Q_OBJECT
public:
    // LogonText when the dialog was quit.
    static constexpr const char *QuitText = "99999";

    explicit TPasswordDlg(QWidget *parent = nullptr);

    // LogonText := the chosen tester's name; SetUpSt.ActiveUserCode, ActiveUserName and
    // ActiveLevel := that tester's; closes.
    void dxButton1Click();
    // LogonText := "99999"; closes.
    void dxButton2Click();

    QLabel *Image1;
    QLabel *Label1;
    QListWidget *DBCtrlGrid1;  // the testers by name
    QPushButton *dxButton1;    // OK
    QPushButton *dxButton2;    // quit

protected:
    // Lists the testers, selects the active one, applies colours and texts.
    void showEvent(QShowEvent *event) override;
};

inline TPasswordDlg *PasswordDlg = nullptr;
