// The rotary drive controller on instrument channel 1 (device codes 21, 2100, 6900): its
// position and counts per revolution, turns, homing, the halt when channel 1 is cancelled, the
// display's decimals and limit, and the limit values and limit mode. It drives port 1 and
// the line assembly of the channel window; Heidenhain1's CancelJob stops every operation.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <optional>
#include <vector>

class SerialLine;
class TFormTaster5;

class RotaryDrive
{
public:
    // One command of a turn: the text sent (with CR) through MotorCapSendReadLine or
    // MotorCapSendLine.
    struct TurnCommand {
        QByteArray text;
        bool readLine = true;     // false: MotorCapSendLine ("c+" / "c-")
        bool operator==(const TurnCommand &) const = default;
    };
    // The display's decimal position and the limit derived from it.
    struct Limits {
        int decimals = 0;
        double limit = 0.0;       // 90 % of the displayed value
    };
    // One step of a limit sequence: a byte, then a wait.
    struct LimitStep {
        char byte;
        int waitMs;
        bool operator==(const LimitStep &) const = default;
    };
    // The bytes of one limit value and whether the value had to be clamped to 0..65535.
    struct LimitBytes {
        std::vector<LimitStep> steps;
        bool clamped = false;
    };

    // --- pure rules (no port) -----------------------------------------------------------
    // The commands that turn the drive by `angle` degrees; nullopt when the angle's
    // hundred-thousandths do not fit a signed 32-bit integer (nothing may be sent).
    static std::optional<std::vector<TurnCommand>> turnCommands(double angle, double countsPerDegree);
    // Decimals and limit from a display line (its first 6 characters); nullopt when the
    // display does not convert.
    static std::optional<Limits> limitsFromDisplay(const QString &line);
    // The byte sequence of MCSetLimits: side "L" or any other (right).
    static LimitBytes limitBytes(const QString &side, double value);
    // The byte sequence of MCSetLimitsModus.
    static std::vector<LimitStep> limitModeBytes(int mode);

    // --- operations on the channel window ---------------------------------------------
    // Works on `channels` (not owned; its port 1 must be set up for the drive). From then
    // on, channel 1 being cancelled while it drives a rotary drive halts the drive at once:
    // Stop, Esc, the end of a channel and a lost device leave no drive turning.
    explicit RotaryDrive(TFormTaster5 &channels);
    ~RotaryDrive();
    RotaryDrive(const RotaryDrive &) = delete;
    RotaryDrive &operator=(const RotaryDrive &) = delete;

    // Reads the measured value and the angle position in counts ("m"). On a reply that
    // does not convert: message CheckInstrument, channel 1 cancelled, false.
    bool MotorCApGetPosition(double &value, double &counts);
    // Reads the counts per revolution ("s") and returns counts per degree (halved first
    // when MCType/Type is 1); false when cancelled or the reply does not convert.
    bool MotorCApGetWinkel(double &countsPerDegree);
    // Turns the drive by `angle` degrees; false (nothing sent) when the angle is too large.
    bool MotorCapGo(double angle, double countsPerDegree);
    // Sends the drive home after a 1 s pause.
    void MotorCapHome();
    // Command with CR, no reply; with CR and input discarded before and after.
    void MotorCapSendLine(const QByteArray &text);
    void MotorCapSendReadLine(const QByteArray &text);
    // Reads the display (BS) for its decimals and the limit; nullopt when cancelled or
    // the display does not convert. Leaves line assembly on.
    std::optional<Limits> MCGetKommaForLimits();
    // Sets the limit mode (1, 4, any other).
    void MCSetLimitsModus(int mode);
    // Sends one limit value; a value outside 0..65535 is clamped with a warning.
    void MCSetLimits(const QString &side, double value);

private:
    bool cancelled() const;
    // The drive's halt (a blank), the one command sent after channel 1 was cancelled.
    void haltOnCancel(bool cancelled);
    void flushIn();
    void replaceTrigger(const QByteArray &text);
    void sendSteps(const std::vector<LimitStep> &steps);

    TFormTaster5 &m_channels;
    SerialLine &m_port;
    QMetaObject::Connection m_haltOnCancel;
};
