// The measurement list: the measurements of the current sample in a grid, the START
// command, identification and remark of the current measurement, delete with
// renumbering, the spreadsheet export, and one or two large displays of the plan's main
// result coloured by the verdict.
#pragma once

#include "planoptions.h"
#include "programwide.h"
#include "userformssettings.h"

#include <QWidget>

#include <functional>
#include <memory>

class MeasurementGridModel;
class MotorService;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;
class TBiDiDBNavigator;
class QToolBar;
class QToolButton;
class RunCommand;
class Session;
class TFormMain;
class Table;

class TFAuflistMessungen : public QWidget
{
    Q_OBJECT
public:
    // The list over the data module's tables; START runs the followed run command.
    explicit TFAuflistMessungen(QWidget *parent = nullptr);
    ~TFAuflistMessungen() override;

    // Follows `command`, the run START starts (it must outlive the list's use of it): while it
    // runs the list is disabled; when it is over the motor line closes (with the motor
    // option) and the last measurement becomes current (unless the run continues the
    // current one).
    void follow(RunCommand &command);
    // The motor commands that close the motor line after a run (set by the start-up; must
    // outlive the list).
    void setMotorService(MotorService &commands) { m_motor = &commands; }
    // Follows `session` (which must outlive the list): a plan it follows sets the columns,
    // large values and colours (while the list shows) and the point labels.
    void follow(Session &session);
    // START: after right 1, the followed run command.
    void NeueMessrMessenClick();
    // Asks, checks right 7 and deletes the current measurement with renumbering.
    void MessreiheDelClick();
    // Spreadsheet export of the sample's measurements (right 11).
    void SpeedButton4Click();
    // SpeedButton2: the batch view, shown modally (set by the start-up; until then the
    // button stays disabled).
    void setBatchViewCommand(std::function<void()> command);
    // SpeedButton3: the multi-curve overlay; SpeedButton8: the single-curve analysis (set by
    // the start-up like the batch view).
    void setOverlayCommand(std::function<void()> command);
    void setCurveAnalysisCommand(std::function<void()> command);
    // SpeedButton6: the preview of the statistics of the measurement series (set by the
    // start-up like the batch view).
    void setSeriesStatisticsCommand(std::function<void()> command);
    // The program's yes/no dialog, which asks before a measurement is deleted (true = yes);
    // without one the message box asks.
    void setQuestionDialog(std::function<bool(const QString &)> ask) { m_ask = std::move(ask); }
    // Column visibility, captions, large values and verdict colours for the current
    // measurement and plan.
    void ColorMAx();
    // A point of the running measurement went above the plan's upper limit: the large value
    // shows red until the measurement's verdict colours it.
    void markAboveLimit();
    // Display labels of the points: "[" + X unit + "]" and "[" + Y unit + "]" of the plan.
    void ChangeAllParams();
    // The run settings of a plan as the grid's double click and the START hint show them:
    // from `plan` (the current plan or a measurement's plan copy); the measured speed
    // line only when `withMeasuredSpeed`.
    static QString planSummary(const Table &plan, bool withMeasuredSpeed);
    // The grid's double click: the summary of the current measurement's plan copy.
    void showPlanCopy();
    // The grid's title click.
    void titleClicked(int column);

    // Height of the three large-value panels (at least 56); each value's font follows it.
    void setPanelHeight(int height);
    // The panel heights as the settings file keeps them.
    userforms::PanelHeights panelHeights() const;
    // Set while the identification or remark field was entered last: entering the grid
    // then returns to the measurement those fields were edited on.
    bool gridReturnPending() const { return m_gridReturnPending; }

    // The fields the spreadsheet export writes for a plan with `options`, in stored order.
    static QStringList exportFields(const PlanOptions &options);

    QToolButton *ButtonStart;
    QToolBar *ToolBar2;
    QLineEdit *EditIDNummer;
    QLineEdit *EditBemerkung;
    QFrame *Panel4;
    QFrame *Panel7;
    QFrame *Panel8;
    QLabel *DBText1;
    QLabel *DBText2;
    QLabel *DBText3;
    QTableView *DBGrid2;
    TBiDiDBNavigator *DBNavigator;
    QAction *Messwerte1;
    QAction *Lschen1;
    MeasurementGridModel *model() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runStarting();
    void runEnded();
    void planFollowed();
    void editFieldEntered();
    void gridEntered();
    void buildWindow();
    QToolButton *addButton(QToolBar *bar, const char *name, const QString &text);
    // The plan row stands on the current sample's plan, where the session keeps it; its
    // options are read into m_options.
    bool planShown();
    void showBigValues();
    void clearBigValues();
    void setFieldLabels();
    // The large result panel and the laboratory buttons follow the program options.
    void showProgramOptions();

    // Enables `button` and runs `command` on its click; none disables it.
    void setViewCommand(QToolButton &button, std::function<void()> command);

    // The controls looked up by name once the window is built.
    struct NamedControls;
    std::unique_ptr<const NamedControls> m_named;

    std::function<bool(const QString &)> m_ask;
    RunCommand *m_run = nullptr;
    MotorService *m_motor = nullptr;

    MeasurementGridModel *m_model = nullptr;
    PlanOptions m_options;
    bool m_gridReturnPending = false;
};

inline ProgramWide<TFAuflistMessungen> FAuflistMessungen;
