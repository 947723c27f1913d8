// The tester window: the tester list with name, level and the twelve right flags, and
// the change of a tester's password (stored as a hash). Closing it posts the edits and
// feeds the rights again, so a changed flag holds at once.
#pragma once

#include "programwide.h"
#include "textslots.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TBiDiDBNavigator;
class Table;

class TFormPruef : public QDialog
{
    Q_OBJECT
public:
    // Captions of the twelve right boxes, in the order of the right numbers.
    static constexpr std::array<TextSlot, 12> RightCaptions{
        TextSlot::RightMeasure,           TextSlot::RightPrint,         TextSlot::RightNewSample,
        TextSlot::RightChangePlan,        TextSlot::RightNewPlan,       TextSlot::RightManageTesters,
        TextSlot::RightDeleteMeasurement, TextSlot::RightEditValues,    TextSlot::RightDeleteSamples,
        TextSlot::RightAuditView,         TextSlot::RightExport,        TextSlot::RightMarkDeleted};

    explicit TFormPruef(QWidget *parent = nullptr);

    // The password change: with the first edit not empty, both must agree (else the
    // message PasswordsDiffer); the current tester's Passwort := hash of the text, posted;
    // message PasswordChanged.
    // Both edits are cleared afterwards.
    void dxButton1Click();

    QLineEdit *EditPruefer;
    TBiDiDBNavigator *DBNavigator;
    QTableView *DBGrid1;
    std::array<QCheckBox *, 12> DBCheckBox{};  // DBCheckBox1 .. DBCheckBox12
    QComboBox *DBComboBox1;                    // Level
    QLabel *Label1;
    QLineEdit *NewPassword1;
    QLineEdit *NewPassword2;
    QPushButton *dxButton1;  // apply the new password
    QPushButton *BtBack;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    // Binds the controls to PRUEFER once the data module exists.
    void bind(Table &testers);
    void applyTexts();
    // Posts the edits and feeds the rights again (every way of closing ends here).
    void finish();

    QLabel *m_newLabel;
    QLabel *m_repeatLabel;
    QLabel *m_levelLabel;
    bool m_bound = false;
};

inline ProgramWide<TFormPruef> FormPruef;
