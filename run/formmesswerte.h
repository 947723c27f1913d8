// The measured-values editor: the current measurement's points in a grid beside its
// statistics, with the point edits of MeasuredValuesEditor (zeroing, correction, their
// undo, deleting points), the spreadsheet export, the result text export and the protocol
// preview of the graph window. The window
// only collects input and shows results; every edit is one call of the editor.
#pragma once

#include "editorbuttons.h"
#include "measuredvalueseditor.h"
#include "programwide.h"
#include "textslots.h"

#include <QDialog>

#include <functional>
#include <map>
#include <utility>
#include <vector>

class QAbstractButton;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class Session;
class TDM;
class StoredEvaluation;
class TFrameMesswerte;

class TFormMesswerte : public QDialog
{
    Q_OBJECT
public:
    // The print command: the graph window's protocol preview of the current measurement.
    using PrintCommand = std::function<void()>;

    // `dm`, `session` and `evaluation` must outlive the window; the session makes the
    // measurement's sample current.
    TFormMesswerte(TDM &dm, Session &session, StoredEvaluation &evaluation, QWidget *parent = nullptr);

    void setPrintCommand(PrintCommand print) { m_printCommand = std::move(print); }

    // The entry of the graph window's and measurement list's values command: when right 8
    // is granted and the measurement exists, makes it current and shows the editor modally.
    // False when refused or not found.
    bool ShowFor(qint64 statMatLnr);
    // Makes measurement `statMatLnr` current and prepares the window (FormActivate);
    // false when there is no such measurement.
    bool openOn(qint64 statMatLnr);

    // Evaluates which edit buttons are offered.
    void ShowHideButt();

    // The measurement's points as the last edit left them, in point order; empty when they
    // are to be read (see MeasuredValuesEditor::points()).
    const std::vector<CurvePoint> &editedPoints() const { return m_editor.points(); }

signals:
    // The points of the measurement changed: the graph redraws, the measurement list
    // re-enables its series grid.
    void pointsChanged(qint64 statMatLnr);
    // Points of the measurement were deleted (sent before pointsChanged): the measurement
    // gets the date stamp, and in the limit-depth run mode its limit depth again.
    void pointsDeleted(qint64 statMatLnr);
    // The grid menu asks for the plan editor's unit command `menuItem` ("Einheitenbearbeiten1"
    // for X, "N661" for Y), after which the plan's display formats are applied again.
    void unitEditorRequested(const QString &menuItem);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void buildControls();
    void setTexts();
    QToolButton *addToolButton(const QString &name);
    // Runs one edit of the current measurement and refreshes the window after it.
    enum class Edit { Changes, Deletes };
    void edit(const std::function<bool(MeasuredValuesEditor &, qint64)> &change, Edit kind = Edit::Changes);
    void refreshAfterChange(Edit kind);
    // Hands the points' new values from the edit to the grid without reading them; false when
    // the grid cannot take them (it reads them then).
    bool showChangedValues();
    // Writes a value typed into the grid before an edit or export reads the points, so the
    // edit works on it and cannot overwrite it later; false (reported) when it fails.
    bool postTypedPoints();
    // The statistics panel and the range spinners' upper bound (the number of points).
    void showStatistics();
    int reihen() const;
    double korrekturFaktor() const;
    bool correctionOffered() const;
    qint64 currentLnr() const;

    void deleteCurrentPoint();
    void deleteRange();
    void exportWorkbook();
    void exportValuesText();
    void printProtocol();
    void back();

    TDM &m_dm;
    Session &m_session;
    StoredEvaluation &m_evaluation;
    MeasuredValuesEditor m_editor;

    TFrameMesswerte *m_frame = nullptr;
    QLabel *m_heading = nullptr;
    std::map<QString, QLabel *> m_statistics;            // field -> value label
    std::vector<std::pair<QLabel *, TextSlot>> m_captions;        // label -> its caption
    std::vector<std::pair<QToolButton *, TextSlot>> m_moveButtons;  // point navigator -> hint
    QGroupBox *m_range = nullptr;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QSpinBox *m_fromSpin = nullptr;
    QSpinBox *m_toSpin = nullptr;
    QPushButton *m_deleteRange = nullptr;
    QToolButton *m_zeroY = nullptr;
    QToolButton *m_undoZeroY = nullptr;
    QToolButton *m_zeroX = nullptr;
    QToolButton *m_undoZeroX = nullptr;
    QToolButton *m_correct = nullptr;
    QToolButton *m_undoCorrect = nullptr;
    QToolButton *m_deletePoint = nullptr;
    QAction *m_deletePointAction = nullptr;   // the grid menu's MesswertDelete1
    QToolButton *m_exportWorkbook = nullptr;
    QToolButton *m_exportText = nullptr;
    QToolButton *m_print = nullptr;        // ToolButtonPrint
    PrintCommand m_printCommand;
    QPushButton *m_back = nullptr;
};

// The program's values editor.
inline ProgramWide<TFormMesswerte> FormMesswerte;
