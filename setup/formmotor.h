// The manual motor window "Motor fahren": connects the motor driver and moves the motor by
// hand (jog steps, reference run, zero, controller initialisation, limit-switch polarity,
// external switch states), each through the motor commands. Its connect and reference run
// also serve the run engine without the window being shown.
//
// States: not connected (after show: only connect and close usable) -> connected (after
// ButtonInitClick: jog, reference, init, switches and Stop usable; type and COM disabled)
// -> closed (ButtonCancelClick stops and disconnects). While the driver is busy, only Stop
// and close are usable; Stop ends the command in progress.
#pragma once

#include "programwide.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

class QAbstractButton;
class QAction;
class QComboBox;
class QGroupBox;
class QPushButton;
class QToolButton;
class MotorService;

// The window's ties to the rest of the program, connected by the program frame.
struct FormMotorHooks {
    // Loads the current plan's options into the plan editor (on every show).
    std::function<void()> preparePlanEditor;
    // The item texts of the plan editor's direction group, for BitBtn1 and BitBtn3.
    std::function<QStringList()> directionTexts;
};

class TFormMotor : public QDialog
{
    Q_OBJECT

public:
    // The window over the motor commands `commands` (not owned; must outlive the window).
    explicit TFormMotor(MotorService &commands, QWidget *parent = nullptr);
    ~TFormMotor() override;

    // Installs the program's hooks.
    void setHooks(FormMotorHooks hooks) { m_hooks = std::move(hooks); }

    // The window has connected the driver.
    bool MotorDlgConnected() const;
    // A jog move is being sent; further jog clicks are ignored.
    bool JogBusy() const { return m_jogBusy; }

    // --- handlers (public: the run engine and the device set-up call some of them) -----
    // Re-reads Motor.ini (bound to the window's activation).
    void FormCreate();
    // Resets the window to "not connected", prepares the plan editor, applies texts.
    void FormShow();
    // Connects the driver; on failure message slot 263 and ComError.
    void ButtonInitClick();
    // Stops and disconnects, closes the window (also on Esc and the title bar's close).
    void ButtonCancelClick();
    void reject() override;
    // Stops the motor and re-opens the port (connecting first when not yet connected).
    void BitBtnStopClick();
    // Reference run at the handling speed.
    void ToolBEndPosClick();
    // Current position becomes zero.
    void ToolButton2Click();
    // Sends the controller initialisation strings (types 1 and 5).
    void ToolButton4Click();
    // Shows the external switch state.
    void ToolBExternClick();
    // Limit switches normally closed / normally open.
    void ToolBKopfPosClick();
    void ToolBOptikPosClick();
    // Jog button `BitBtn<number>` (1..10).
    void jogClick(int number);

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void changeMask();
    // While the driver is mid-exchange, the commands that would enter it are disabled.
    void applyBusy(bool busy);
    void setConnectedControls(bool on);
    // Captions and hints in the current language.
    void applyTexts();

    MotorService &m_commands;
    FormMotorHooks m_hooks;
    bool m_jogBusy = false;

    QToolButton *m_toolButton1 = nullptr;
    QToolButton *m_toolButton5 = nullptr;
    QToolButton *m_toolBEndPos = nullptr;
    QToolButton *m_toolButton2 = nullptr;
    QToolButton *m_toolBKopfPos = nullptr;
    QToolButton *m_toolBExtern = nullptr;
    QToolButton *m_toolButton4 = nullptr;
    QToolButton *m_toolBOptikPos = nullptr;
    QGroupBox *m_groupBox1 = nullptr;
    QList<QPushButton *> m_jogButtons;   // BitBtn1 .. BitBtn10
    QPushButton *m_bitBtnStop = nullptr;
    QGroupBox *m_groupBox4 = nullptr;
    QComboBox *m_lookMotorCom = nullptr;
    std::array<QAction *, 2> m_popupItems{};  // save as optics / head position
};

// The program's motor window; installed by whoever creates it.
inline ProgramWide<TFormMotor> FormMotor;
