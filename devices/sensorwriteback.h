// WriteSensor: makes the current sensor row the instrument set-up's sensor of channel 1
// or 2 in the settings record, then selects the sensor's input channel on the amplifier
// of that channel.
#pragma once

#include <QString>

class ChannelCommands;
class Table;

class SensorWriteBack
{
public:
    // Copies from `sensors`' current row into `setUp`'s record and sends through
    // `commands` (none owned).
    SensorWriteBack(Table &setUp, Table &sensors, ChannelCommands &commands);

    // Channel 1: calibration value, maximum (also MaxKraft), channel, correction factor
    // and `sensorAText` (the sensor-A choice of the device set-up window) as Messgeraet;
    // post; SetChannel(CodeCOM, SensorKanal1). Channel 2, only with `useCom2`: calibration
    // value, maximum and channel of channel 2; post; SetChannel(CodeCOM2, SensorKanal2).
    // Any other channel, and a post that fails, sends nothing.
    void WriteSensor(int channel, const QString &sensorAText, bool useCom2);

private:
    Table &m_setUp;
    Table &m_sensors;
    ChannelCommands &m_commands;
};
