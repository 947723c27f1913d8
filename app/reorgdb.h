// The maintenance window "Systemfunktionen": reorganise (compact and check) the database
// file and, behind a double click on the status bar, delete all measured data. After
// either action the program ends and must be restarted.
#pragma once

#include "programwide.h"

#include <QDialog>

class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class WorkingDatabase;

class TReorgDB : public QDialog
{
    Q_OBJECT
public:
    // Works on `working` (not owned), which must outlive the window.
    explicit TReorgDB(WorkingDatabase &working, QWidget *parent = nullptr);

    // Reorganise, then the program ends (programMustEnd).
    void Button1Click();
    // Asks twice (slots 179, 180), checks right 9, empties the measured data, reorganises.
    void Button2Click();
    // Shows Button2.
    void StatusBar1DblClick();
    // Sets AppClosing, closes the tables, compacts and checks; false after an error
    // message (slot 244).
    bool MakeIndex();

    QStatusBar *StatusBar1;
    QGroupBox *GroupBox1;
    QPushButton *Button1;
    QPushButton *Button2;
    QProgressBar *ProgressBar1;
    QPlainTextEdit *Memo1;

signals:
    // The database was reorganised or failed to be: the program has to end now.
    void programMustEnd();

protected:
    // Colours and texts in the current language.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reorganise();

    WorkingDatabase &m_working;
};

inline ProgramWide<TReorgDB> ReorgDB;
