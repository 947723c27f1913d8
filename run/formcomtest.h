// The run window "TFormComTest": shows Y, Y2, X, time, cycle and point of a run, its status
// line and the Stop button, and drives the run engine, one pass when the engine asks for it,
// so that Stop, Esc and the other windows stay live and a waiting run costs no processor
// time. The engine's devices are given at construction.
#pragma once

#include "programwide.h"
#include "runengine.h"
#include "runpanel.h"

#include <QTimer>
#include <QWidget>

class OverloadCheck;
class SpeedCheck;
class QLabel;
class QPushButton;
class QStatusBar;

class TFormComTest : public QWidget, public RunPanel
{
    Q_OBJECT

public:
    // What the run window shows besides the values: taken from the plan when a run starts.
    struct Captions {
        QString xType;           // `LabelX`
        QString yType;           // `LabelY1`
        QString xUnit;           // `StaticText8`, in brackets
        QString yUnit;           // `StaticText6`, in brackets
        double stopWeg = 0.0;    // `DBText1`
    };

    // The devices must outlive the window; the window is the engine's panel.
    TFormComTest(RunInstruments &instruments, RunMotor &motor, RunRotaryDrive &rotary, RunClock &clock,
                 RunStore &store, OverloadCheck &overload, SpeedCheck &speed, RunView *view,
                 QWidget *parent = nullptr);
    ~TFormComTest() override;

    // Shows the window and starts a run; returns at once. runEnded() follows when it is over.
    void startRun(const RunSettings &settings, const Captions &captions);
    bool running() const { return m_running; }
    const RunEngine &engine() const { return m_engine; }
    // The live chart of the next runs (may be null); not while a run goes on.
    void setView(RunView *view);

    // Stop: the run ends at once, only stop commands follow (the Stop button, Esc and the
    // program's close).
    void stopRun();
    // The Stop button; the time-unit label's hard stop.
    void EndBreakClickClick();
    void StaticText7Click();

    // RunPanel
    void status(TextSlot text, RunColour colour, const QString &suffix) override;
    void clearValues() override;
    void values(const RunValues &values) override;
    void cycle(long long cycleNo, long long cycleCount) override;
    void stopMarks(const RunStopMarks &marks) override;
    void message(std::optional<TextSlot> text, const QString &detail) override;
    bool askYesNo(TextSlot question) override;

signals:
    // The run has ended and its measurement is settled (stored and finished, or deleted).
    void runEnded();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void FormShow(const Captions &captions);
    void pass();
    // Schedules the next pass when the engine asks for it, or ends the run.
    void schedule();
    void saveGeometry() const;

    RunEngine m_engine;
    QTimer m_passTimer{this};     // "PassTimer": the engine's next pass
    bool m_running = false;
    bool m_useCom2 = false;

    QLabel *m_label5 = nullptr;       // Y
    QLabel *m_labelY1 = nullptr;
    QLabel *m_staticText6 = nullptr;
    QWidget *m_panel8 = nullptr;      // Y2 row
    QLabel *m_label7 = nullptr;
    QLabel *m_label6 = nullptr;       // X
    QLabel *m_labelX = nullptr;
    QLabel *m_staticText8 = nullptr;
    QLabel *m_dbText1 = nullptr;
    QLabel *m_label2 = nullptr;       // time
    QLabel *m_labelZeit = nullptr;
    QLabel *m_staticText7 = nullptr;
    QLabel *m_label3 = nullptr;       // cycle
    QLabel *m_labelZyklus = nullptr;
    QLabel *m_label1 = nullptr;       // point
    QLabel *m_labelNr = nullptr;
    QPushButton *m_stopButton = nullptr;
    QStatusBar *m_statusBar = nullptr;
};

// The one run window of the program.
inline ProgramWide<TFormComTest> FormComTest;
