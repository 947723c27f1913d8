// The device set-up and interface test window TFormComDev: the instrument ports of the
// settings record (device, COM number, baud rate, correction factor and sensor of channel
// A), the connection test with live values, the list of serial ports present, the four
// Reserve options it owns, and the routines that open the channels for a run (InitCom,
// InitCom2), the speed measurement step (SpeedCheck) and its close sequence.
#pragma once

#include "devicesetup.h"
#include "programwide.h"
#include "speedcheck.h"

#include <QWidget>

#include <memory>

class ChannelCommands;
class FormReadings;
class LookupComboBox;
class OverloadCheck;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollBar;
class QTimer;
class QToolButton;
class RotaryDrive;
class MotorService;
class TFormTaster5;
class TMotor1;

class TFormComDev : public QWidget
{
    Q_OBJECT

public:
    // The drivers the window works on (none owned). `drive` and `motor` may be null: their
    // commands are then skipped. `overload` ends the value loop.
    struct Parts {
        TFormTaster5 &channels;
        ChannelCommands &commands;
        FormReadings &readings;
        OverloadCheck &overload;
        RotaryDrive *drive = nullptr;
        TMotor1 *motor = nullptr;
    };

    // The window over the data module's settings record (DM must be open). `motorService`
    // connects and stops the motor (not owned); null skips those commands.
    TFormComDev(Parts parts, MotorService *motorService, QWidget *parent = nullptr);
    ~TFormComDev() override;
    MotorService *motorService() const { return m_motorService; }

    // --- called by other windows ------------------------------------------------------
    // Opens channel A / channel B (only with UseCom2 checked) for a run; sets ComError.
    DeviceSetup::Result InitCom();
    DeviceSetup::Result InitCom2();
    // One step of the speed measurement at `position` of a move over `distance`.
    void SpeedCheck(double position, double distance);
    // Loads the option boxes from the settings record's Reserve and applies mm/angle.
    void Prepare();
    // Copies the current sensor into the settings record and selects its amplifier
    // channel (channel 1 or 2).
    void WriteSensor(int channel);
    // Test seam: the clock of the speed measurement.
    void setSpeedClock(::SpeedCheck::Clock clock);

    // --- handlers ----------------------------------------------------------------------
    // Connection test: checks MaxKraft, connects the motor when on, opens the channels and
    // starts the value loop. While it tries, the wait cursor and the status line show which
    // device on which port it tries; a failure ends in the status line naming both. Nothing
    // while the loop runs.
    void Button1Click();
    // Starts the value loop (ShowValues): one reading per timer tick, 20 ms apart, until
    // channel 1 is cancelled, the window closes or hides, or the program quits. Returns at
    // once; the test button stays disabled while the loop runs.
    void ShowValues();
    // Close button: ends the value loop, stops the channels and the motor, closes.
    void Button2Click();
    // Port list: "COM<n>" for every COM 1..64 the COM map resolves to a present device.
    void ToolButton29Click();
    // Writes the three check box positions of Reserve and posts.
    void UseCom2Exit();
    // Writes the mm/angle index into Reserve (not posted) and switches mm/angle.
    void LMDRadioGroup1Change();
    // Re-enables channel A, shows UI text 251, drops the record's edits and closes.
    void CancelComs();

    bool valueLoopRunning() const { return m_loopRunning; }
    // valueLoopStop of the window: the close button ended the loop.
    bool valueLoopStop() const { return m_valueLoopStop; }
    double jogDistance() const { return m_jogDistance; }

signals:
    // The value loop started or ended.
    void valueLoopRunningChanged(bool running);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    void ChangeMMWinkel();
    void comStepped(int value);
    void sensorChosen();
    bool correctionShown() const;
    void saveSetUp();
    void resetMotorPosition();
    // One pass of the value loop: readings of both channels and the motor, shown.
    void valueTick();
    bool valueLoopGoesOn() const;
    // Ends the value loop; a reading still in progress is cancelled.
    void endValueLoop();
    // Channel A as the user knows it: device name, COM number and the serial device that
    // COM number is.
    QString channelADescription();
    // The status line of the connection test; shown at once, before work that blocks.
    enum class TestState { Trying, Connected, Failed };
    void showTestState(TestState state, const QString &channel);

    Parts m_parts;
    MotorService *m_motorService;
    std::unique_ptr<DeviceSetup> m_setup;
    std::unique_ptr<::SpeedCheck> m_speed;
    bool m_valueLoopStop = false;
    bool m_loopRunning = false;
    QTimer *m_valueTimer = nullptr;
    int m_passes = 0;
    double m_jogDistance = 10.0;

    QGroupBox *m_groupA = nullptr;
    QLineEdit *m_comEdit = nullptr;
    QScrollBar *m_comUpDown = nullptr;
    QLineEdit *m_factor = nullptr;
    LookupComboBox *m_sensor = nullptr;
    QLabel *m_deviceCaption = nullptr;
    QLabel *m_factorCaption = nullptr;
    QLabel *m_sensorCaption = nullptr;
    QLabel *m_channelCaptions[4] = {};
    QToolButton *m_testButton = nullptr;
    QToolButton *m_portsButton = nullptr;
    QToolButton *m_closeButton = nullptr;
    QToolButton *m_backButton = nullptr;
    QListWidget *m_ports = nullptr;
    QCheckBox *m_motorYN = nullptr;
    QCheckBox *m_useCom2 = nullptr;
    QCheckBox *m_useMotorPos = nullptr;
    QButtonGroup *m_mmAngle = nullptr;
    QAbstractButton *m_mmAngleButtons[2] = {};  // mm, angle
    QLabel *m_valK[6] = {};
    QLabel *m_speedLabel = nullptr;
    QLabel *m_rpmLabel = nullptr;
    QLabel *m_status = nullptr;
};

// The one device set-up window of the program.
extern ProgramWide<TFormComDev> FormComDev;
