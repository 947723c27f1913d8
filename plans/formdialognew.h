// The new-sample dialog: a sample number no sample has yet (exact, case-sensitive, also
// among samples a filter hides), then a new sample with only its number, one with the
// current sample's fields (date and time empty), or a complete copy with every
// measurement (its group stays hidden). Asks the right to make samples before it opens.
#pragma once

#include "programwide.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TDM;

class TFormDialogNew : public QDialog
{
    Q_OBJECT
public:
    // The dialog over `dm`'s samples (which must outlive it).
    explicit TFormDialogNew(TDM &dm, QWidget *parent = nullptr);

    // Opens modally for a tester who holds the right to make samples; else the refusal.
    int exec() override;

    // The number in Edit1 is new: true. Empty: false, silently; taken: false after the
    // message. The sample view's filter and current row stay as they were.
    bool IDTest();
    // "alle Felder neu eingeben": a sample with only the new number.
    void Panel2Click();
    // "Inhalte übernehmen": a copy of the current sample's fields, date and time empty.
    void Panel1Click();
    // "komplett kopieren": the current sample with all its measurements.
    void Panel3Click();
    // Edit1 := the current sample's number.
    void Edit1DblClick();

    QLineEdit *Edit1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QGroupBox *GroupBox2;
    QPushButton *BitBtn3;
    QProgressBar *ProgressBar1;
    QLineEdit *Edit2;  // measurements still to copy
    QLabel *Label1;

signals:
    // A complete copy starts: the measurement list and the graph window close for it.
    void dataWindowsClosing();
    // The complete copy has ended (made or failed): the list and the graph window show again.
    void dataWindowsBack();
    // A new sample, key `mainId`, was written to the database past the sample table: the
    // session reads the table again and makes it current.
    void sampleCreated(qint64 mainId);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The new sample `mainId` is announced and the dialog closes; 0: the failure is shown.
    void created(qint64 mainId);
    qint64 currentSample() const;
    // Stores pending edits of the sample and its measurements; false after telling why not.
    bool postPending();

    TDM &m_dm;
    bool m_accepted = false;
};

inline ProgramWide<TFormDialogNew> FormDialogNew;
