// Opening and configuring the instrument channels for a run or a connection test:
// InitCom (channel A) and InitCom2 (channel B) from the settings record and the current
// test plan, with the COM collision check against the motor port, the rotary drive's
// counts per degree and tare, and the amplifier set-up order (frequency, input channel,
// norm, thresholds, display unit). The one writer of DeviceCodeB and ComPortA/B: the
// devices on the opened ports, which the driver, the graph and the analysis read (a run
// decides from its own snapshot of the settings record). Channel A's device code is read
// from the settings record wherever it is needed. Sets ComError.
#pragma once

#include <functional>

class ChannelCommands;
class RotaryDrive;
class TFormTaster5;
class Table;

class DeviceSetup
{
public:
    // How an opening ended.
    enum class Result {
        Opened,     // ComError 0
        Skipped,    // InitCom2 without the second port: nothing done
        Collision,  // instrument and motor COM collide: doubled text 252 shown, cancelled
        Failed,     // the port or the device set-up failed: ComError -1
    };
    // The parts the openings work on (none owned). `drive` may be null (no rotary drive
    // commands); `motorCom` gives the motor's COM number from the motor settings file.
    struct Parts {
        TFormTaster5 &channels;
        ChannelCommands &commands;
        RotaryDrive *drive = nullptr;
        Table &setUp;
        Table &plan;
        std::function<int()> motorCom;
        std::function<void(int ms)> wait;   // defaults to StopTime
    };

    // Amplifier display unit code of a plan Y unit code (YaxScaleCode).
    static int unitCodeFor(int yScaleCode);
    // Channel A's device code: the settings record's CodeGeraet, the one place it is kept.
    static int deviceCodeA(const Table &setUp);
    // Amplifier sampling frequency when the plan names none.
    static constexpr double DefaultFrequencyHz = 390.6;

    explicit DeviceSetup(Parts parts);

    // `cancelComs` runs CancelComs of the window (collision, failure of channel B).
    void setCancelComs(std::function<void()> cancelComs) { m_cancelComs = std::move(cancelComs); }

    // InitCom: opens channel A; failures show "A: " + UI text 253 (a failed amplifier
    // activation has shown its own message). A device the channel reads but has no line
    // settings for fails with "A: " and a text saying so.
    Result InitCom();
    // InitCom2 with `useCom2` (the UseCom2 box): opens channel B; a failure stops
    // channel B and cancels without a message of its own, except for a device without
    // line settings, which is told with "B: " as on channel A.
    Result InitCom2(bool useCom2);
    // SetUnit: waits 500 ms, then sends the unit of the plan's Y unit to amplifier A.
    void SetUnit();

private:
    bool collides(int com) const;
    void cancel();

    Parts m_parts;
    std::function<void()> m_cancelComs;
};
