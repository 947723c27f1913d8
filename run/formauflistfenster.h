// The sample list: every sample in a grid, searchable by the start of its number and
// sortable by a title click; moving in it makes another sample current for the program.
#pragma once

#include "programwide.h"

#include <QWidget>

#include <functional>

class FieldGridModel;
class QAction;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class Session;

class TFormAuflistfenster : public QWidget
{
    Q_OBJECT
public:
    // The samples found are shown through `session`, which must outlive the window.
    explicit TFormAuflistfenster(Session &session, QWidget *parent = nullptr);

    // Edit1's change: goes to the first sample whose number begins with `text`; an empty
    // text or one no number begins with leaves the current sample.
    void Edit1Change(const QString &text);
    // A title click sorts the samples by that column's index.
    void titleClicked(int column);
    // Colours, caption and the optional columns 6..10 (by the caption row's F5CB..F9CB).
    void setUpFrame();
    // What the grid's "ID löschen" runs (the deletion of the current sample, which lives
    // with the archive selection); the item stays disabled until it is set.
    void setDeleteSampleCommand(std::function<void()> command);

    QLabel *Label1;
    QLineEdit *Edit1;
    QTableView *DBGrid2;
    FieldGridModel *model() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;
    // Losing the focus writes the list's geometry to the settings file (unless maximised).
    void changeEvent(QEvent *event) override;

private:
    Session &m_session;
    QToolButton *m_navFirst = nullptr;
    QToolButton *m_navLast = nullptr;
    FieldGridModel *m_model = nullptr;
    QAction *m_deleteSample = nullptr;
    std::function<void()> m_deleteSampleCommand;
};

inline ProgramWide<TFormAuflistfenster> FormAuflistfenster;
