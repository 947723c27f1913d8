// The per-sample plan limits dialog (TFMArtSkal): the sample's plan choice and its own
// copy of the plan's limits (table MArtSkal), with a few fields of the current plan.
// Whenever another sample becomes current, a limits row without a start time takes the
// plan's rounded start time; this runs while the dialog is hidden, too.
#pragma once

#include "messages.h"
#include "programwide.h"

#include <QDialog>

#include <utility>
#include <vector>

class QAction;
class QLabel;
class Table;

class TFMArtSkal : public QDialog
{
    Q_OBJECT

public:
    // The dialog over the data module's sample, limits and plan tables (DM must exist).
    explicit TFMArtSkal(QWidget *parent = nullptr);
    ~TFMArtSkal() override;

    // A plan was chosen for the sample: the limits row takes the plan's limits.
    void DBLookupComboBox4CloseUp();
    // The limits row shown changed: fill a missing start time from the plan.
    void DBEdit1Change();

signals:
    // The sample's plan or tolerances changed: the main window's sample-change reaction runs.
    void sampleChanged();
    // Messartbearbeiten1: the plan editor opens as the main window's command opens it.
    void planEditorRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void postLimits();
    // A row caption that follows the language.
    QLabel *caption(TextRef text);

    Table &m_samples;
    Table &m_limits;
    Table &m_plans;
    QAction *m_editPlan = nullptr;
    bool m_repairing = false;
    std::vector<std::pair<QWidget *, TextRef>> m_captions;  // labels and group boxes
};

// The one per-sample limits dialog of the program.
extern ProgramWide<TFMArtSkal> FMArtSkal;
