// The device commands of the two instrument channels besides the readings and the start
// commands: stop commands, the stop of a whole channel, tares, the A9000 value-count
// request and the amplifier wrappers with their fixed waits. Works on
// the ports and readers of the channel window and on the bound amplifier functions.
#pragma once

#include <functional>

class Amplifier;
class TFormTaster5;
struct CommandStep;

class ChannelCommands
{
public:
    // A wait of `ms` milliseconds that keeps the windows responsive.
    using Wait = std::function<void(int ms)>;

    // Commands on `form`'s ports through `amplifier` (neither owned); `wait` defaults to
    // StopTime.
    ChannelCommands(TFormTaster5 &form, Amplifier &amplifier, Wait wait = {});

    // --- channel 1 (the start commands are TFormTaster5's) ------------------------------
    // Stop command chosen by the channel's device code; `comPort` is the amplifier to
    // release. Nothing while channel 1 is cancelled.
    void StopC(int code, int comPort);
    // Stops channel 1: watchdog off, amplifier released, stop command, cancel flag set,
    // port closed.
    void ONECancel5(int code, int comPort);
    // Tare of the channel-1 instrument chosen by `code` (amplifier at `comPort`).
    void TasterZero(int code, int comPort);
    // A9000: asks for `count` values and drops the three reply lines.
    void A9000AskforVal(int count);

    // --- channel 2 --------------------------------------------------------------------
    // Stops channel 2: amplifier release for an amplifier, otherwise the channel-1 stop command
    // (unless channel 2 is cancelled); cancel flag set, port closed.
    void TWOCancel5(int code, int comPort);
    // Tare of the channel-2 instrument chosen by `code`.
    void TasterZero2(int code, int comPort);

    // --- amplifier wrappers (results are not evaluated) --------------------------------
    // Peak mode off (0) or on (1); any other flag sends nothing; then 50 ms.
    void setModeMax(int comPort, int flag);
    // Frequency, 200 ms, calibration, 800 ms, then the amplifier tare.
    void SetFreq(int comPort, double hz);
    // Calibration, then 50 ms.
    void SetCal(int comPort);
    // Display norm, no wait.
    void SetNorm(int comPort, double norm);
    // Thresholds (first limited to 1.05; see the .cpp for a second above 1.05), 10 ms,
    // threshold switch on, 10 ms.
    void SetThreshold(int comPort, double first, double second);
    // Display unit code, then 50 ms.
    void SetUnit(int comPort, int unit);
    // Input channel 0..4; other values send nothing; then 50 ms.
    void SetChannel(int comPort, int channel);

private:
    void run(int port, const CommandStep &step, int comPort);
    void amplifierTare(int comPort);

    TFormTaster5 &m_form;
    Amplifier &m_amplifier;
    Wait m_wait;
};
