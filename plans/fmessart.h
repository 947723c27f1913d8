// The test plan editor: a grid of all plans and the blocks and pages of the current plan
// (run mode and curves, X, Y1 and Y2 channels, limits and windows, frames, cycles,
// switches, motor). It browses, edits, creates and deletes plans in a view of the plan
// table of its own (objectName "PlanView"), so the data module's plan row stays where the
// session keeps it; what it writes, the data module's plan table reads again at once.
// Every control keeps its name as objectName().
#pragma once

#include "messages.h"
#include "planoptions.h"
#include "programwide.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class FieldBinding;
class LookupComboBox;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollBar;
class QTabWidget;
class QTableView;
class QToolButton;
class Table;

class TFMessArt : public QDialog
{
    Q_OBJECT

public:
    // The editor over a view of the data module's plan table (DM must exist), on the plan
    // the data module's plan row stands on.
    explicit TFMessArt(QWidget *parent = nullptr);
    ~TFMessArt() override;

    // The options of the current plan as loaded by Prepare and changed by the user.
    PlanOptions &options() { return m_options; }
    // Brings the option model and the controls in line with the current plan; pads the
    // option string to 80 characters and repairs a plan without cycles. Does nothing
    // while the plan table is closed. While the editor is not showing, its current plan
    // is the one the data module's plan row stands on.
    void Prepare();
    // Runs the close checks in order. On the first failure shows its message, flashes
    // and focuses its control and returns false; when all pass stores the edits. Shown
    // without the right to edit plans, it drops any pending edit and returns true.
    bool FormCloseQuery();
    // Shows Panel9 unless two curves are chosen; with two curves clears AutoZeroBack.
    void AutoZeroBackOnOff();
    // Fixes or frees the curve count by the plan's run mode.
    void prepareRadioGroupKurven();
    // Fills empty Ein/Aus result captions with UI text 538 and posts.
    void EmptyFieldLabel();

    // The captions of the measuring direction choice (forward, backward).
    QStringList directionTexts() const;

signals:
    // Image3, Image5, Image4: help pages 1, 2, 3.
    void helpRequested(int page);
    // A pop-up menu item (objectName) asks for another editor to open modally.
    void editorRequested(const QString &menuItem);
    // The window closed: the limit-curve graph window closes as well.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    struct Spin {
        QLineEdit *edit = nullptr;
        QScrollBar *upDown = nullptr;
    };
    // The controls looked up by name once the window is built.
    struct NamedControls;
    std::unique_ptr<const NamedControls> m_named;

    void buildWindow();
    QWidget *buildPlanBlock();
    QWidget *buildXBlock();
    QWidget *buildY1Block();
    QWidget *buildY2Block();
    QWidget *buildSensorBlock();
    QWidget *buildTimeBlock();
    QWidget *buildPages();
    QWidget *buildTolerancePage();
    QWidget *buildFrictionPage();
    QWidget *buildSwitchPage();
    QWidget *buildParameterPage();
    QWidget *buildRightPanel();
    QWidget *buildGridPanel();
    QWidget *optionControl(PlanOptions::Option option);
    QLineEdit *fieldEdit(const QString &name, const QString &field);
    LookupComboBox *lookupCombo(const QString &name, const QString &lookup);
    Spin spin(int number, int minimum, int maximum);
    // A label named `name`; `design` is its caption when the UI text table has none for it.
    QLabel *label(const QString &name, std::optional<TextRef> design = {});
    // An unnamed caption from the program's own texts.
    QLabel *caption(TextRef design) { return label(QString(), design); }
    // Gives `control` (label, button or group box) the caption `design`, in the language of each showing.
    void designText(QWidget *control, TextRef design);
    // The design captions in the current language.
    void applyDesignTexts();
    QLabel *link(const QString &name, const std::function<void()> &action);

    void FormShow();
    // Reads the editor's view anew and puts it on the plan the data module's plan row
    // stands on (the current sample's); closes it while the plan table is closed.
    void showSharedPlan();
    // The editor's view wrote (a post, a new or deleted plan): the data module's plan table
    // is read again, keeping its row, so the rest of the program sees the plans as stored.
    void shareStoredPlans();
    void applyCaptions();
    // Captions, hints and accessible names of the tool buttons.
    void applyToolTexts();
    // The millimetre texts of the motor panel: travel caption, speed unit (the rotary drive's
    // for a type-0 motor), the two directions.
    void applyMotorUnitTexts();
    void showOption(PlanOptions::Option option);
    void optionClicked(PlanOptions::Option option, int value);
    void writeOptions(PlanOptions::Writer writer, bool post = true);
    void setSpinText(const Spin &s, const QVariant &value);
    void spinMoved(int number, int value);
    void rebindXLimits();
    // The unit reaction: the display formats of the plan's unit decimals, the unit labels.
    void unitLabels();
    void applyDisplayFormats();
    void keyChanged();
    void flash(QWidget *control, int times);
    void setPair(const QString &first, const QString &second);

    void DBLookupComboBox7CloseUp();
    void DBLookupComboBox12CloseUp();
    void DBLookupComboBox20CloseUp();
    void RadioGroupKurvenClick();
    void RadioGroupKurvenExit();
    void DBEditZyklusMaxDblClick();
    void EditLabMaxDblClick(QWidget *edit);
    void filterYUnits(bool clearUnit);
    void BitBtn1Click();
    void ToolButton3Click();
    void ToolButton2Click();
    void ToolButton1Click();
    void gridRowChosen(int row);

    Table &m_planView;
    PlanOptions m_options;
    QHash<PlanOptions::Option, QWidget *> m_optionControls;
    QHash<PlanOptions::Option, QButtonGroup *> m_radioGroups;
    std::vector<std::pair<QWidget *, TextRef>> m_designTexts;  // applied before the slot captions
    std::vector<QToolButton *> m_helpButtons;                   // help pages 1, 2, 3
    QHash<int, Spin> m_spins;
    QHash<QObject *, std::function<void()>> m_links;
    QPointer<FieldBinding> m_xStart;
    QPointer<FieldBinding> m_xStop;
    QPointer<FieldBinding> m_motorStep;
    QLineEdit *m_xStartEdit = nullptr;
    QLineEdit *m_xStopEdit = nullptr;
    QLineEdit *m_motorStepEdit = nullptr;
    QLabel *m_planName = nullptr;
    QLabel *m_testForce = nullptr;
    QPlainTextEdit *m_remark = nullptr;
    QButtonGroup *m_curves = nullptr;
    QButtonGroup *m_direction = nullptr;
    QTabWidget *m_pages = nullptr;
    QTableView *m_grid = nullptr;
    qint64 m_shownKey = -1;
    QString m_reportedBadString;
    bool m_loading = false;
    bool m_sized = false;
    bool m_checking = false;
    bool m_followingShared = false;  // showSharedPlan reads the view: nothing was written
    bool m_viewOnly = false;  // shown without the right to edit plans
};

// The one plan editor of the program.
extern ProgramWide<TFMessArt> FMessArt;
