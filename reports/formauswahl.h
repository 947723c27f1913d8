// The archive selection: picks stored samples by ranges of date, sample number and batch
// number and works on the selection as a whole: text and spreadsheet export, deletion of
// the current sample or of every selected one with all their measurements. While the window
// is open the selection is the filter of the data module's sample table, so every window
// showing that table (sample list, sample header, measurement list) sees the same samples;
// closing the window lifts it.
#pragma once

#include "programwide.h"

#include <QDialog>

#include <array>

class FieldGridModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;
class TBiDiDBNavigator;
class TDM;
class Session;
class TListeAll;

class TFormAuswahl : public QDialog
{
    Q_OBJECT
public:
    // Works on `dm`'s sample table; reads no data until it shows. The selection and the
    // samples it goes to are shown through `session`. Both must outlive the window.
    TFormAuswahl(TDM &dm, Session &session, QWidget *parent = nullptr);

    // Captions and colours in the current language.
    void FormShow();
    // Double click on the date edits: today's date.
    void Edit1DblClick();
    void Edit2DblClick();
    // Applies the selection of the six edits. A date that is not one is shown in a message
    // and changes nothing; false then.
    bool ButtAuswahlClick();
    // The archive list the list command previews; the command stays disabled without one.
    void setArchiveList(TListeAll *list);
    // Applies the selection, then previews the archive list.
    void ButtonListeDruckenClick();
    // Previews the archive list of the samples in view (right 2), then goes to the first sample.
    void ListeAuswahlClick();
    // Text export of the selection (right 11).
    void Datenexport1Click();
    // Spreadsheet export of the samples in view, as the filter stands (right 11).
    void ToolButton13Click();
    // Deletes the current sample with its measurements after a confirmation (right 9);
    // also the sample list's "ID löschen".
    void ToolButton6Click();
    // Deletes every selected sample after two warnings (right 9), one at a time; Esc stops
    // after the sample being deleted. Closes the window.
    void Button1DeleteClick();
    void ButtSchliessClick();
    // A click in the grid takes the clicked row's values into the edits.
    void DBGrid2CellClick(int row, int column);
    // A click on a column title sorts the samples (date: newest first; else by number).
    void DBGrid2TitleClick(int column);
    // Esc: during a deletion asks it to stop, else closes the window.
    void FormKeyDown(int key);

    // A deletion is running.
    bool deleting() const { return m_deleting; }

    std::array<QLineEdit *, 6> edits{};  // Edit1 .. Edit6: date, sample number, batch number; from, to
    QGroupBox *GroupBox1;
    QToolButton *ToolButton1;   // apply
    QToolButton *ToolButton4;   // archive list
    QToolButton *ToolButton2;   // text export
    QToolButton *ToolButton13;  // spreadsheet export
    QToolButton *ToolButton6;   // delete the current sample
    QToolButton *ToolButton5;   // delete the selection
    TBiDiDBNavigator *DBNavigator1;
    QStatusBar *StatusBar1;
    QProgressBar *ProgressBar1;
    QPushButton *BtBack;
    QTableView *DBGrid2;

public slots:
    // Closing empties the edits and lifts the selection; refused while deleting.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct DeletionScope;

    void buildWindow();
    void setCaptions();
    void setColours();
    void putToday(QLineEdit *edit);
    // The grid's columns fitted to their contents (while the window shows) or left at their
    // widths.
    void fitColumns(bool fit);

    TDM &m_dm;
    Session &m_session;
    QWidget *m_content = nullptr;
    QLabel *m_fromLabel = nullptr;
    QLabel *m_toLabel = nullptr;
    std::array<QLabel *, 3> m_rowLabels{};
    FieldGridModel *m_model = nullptr;
    TListeAll *m_list = nullptr;
    bool m_deleting = false;
    bool m_cancelRequested = false;
};

inline ProgramWide<TFormAuswahl> FormAuswahl;
