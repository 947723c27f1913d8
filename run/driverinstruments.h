// The run's instrument channels over the program's drivers: the channel window's readers,
// the device set-up's InitCom/InitCom2 and the channel commands.
#pragma once

#include "runinstruments.h"

class ChannelCommands;
class FormReadings;
class TFormComDev;
class TFormTaster5;
class Table;

class DriverInstruments : public RunInstruments
{
public:
    struct Parts {
        TFormComDev &setup;
        FormReadings &readings;
        ChannelCommands &commands;
        TFormTaster5 &channels;
        Table &plan;        // MessArt: Sensor1Code, Sensor2Code
        Table &sensors;     // Sensor
        Table &setUp;       // SetUpSt: channel A's device code
    };
    explicit DriverInstruments(Parts parts);

    Result<void> open(int channel) override;
    RunReading read(int channel) override;
    void setCancelled(int channel, bool on) override;
    void cancelDevice(int channel) override;
    void tare(int channel) override;
    void flushInput(int channel) override;
    void setModeMax(int channel, bool on) override;
    void askForValues(int count) override;
    void writeSensor(int channel) override;
    void resumeListening(int channel) override;
    QString describe(int channel) const override;

private:
    QString failure(int channel) const;

    Parts m_parts;
    bool m_cancelled[3] = {false, false, false};
};
