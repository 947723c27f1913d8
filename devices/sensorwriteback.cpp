// SensorWriteBack: the copied fields per channel are rows; the amplifier channel is only
// selected once the settings record holds the new sensor.
#include "sensorwriteback.h"

#include "channelcommands.h"
#include "table.h"

#include <vector>

namespace {

// One copy from the sensor table's current row into the settings record; several settings fields
// may take the same sensor field.
struct Copy {
    const char *setUpField;
    const char *sensorField;
};

// "Max. Wert" feeds both SensorMaxWert1 and MaxKraft, and "Kalibrierwert" feeds both the
// calibration value and Korrekturfaktor.
const std::vector<Copy> channel1Copies = {
    {"SensorKalibrierwert1", "Kalibrierwert"},
    {"SensorMaxWert1", "Max. Wert"},
    {"MaxKraft", "Max. Wert"},
    {"SensorKanal1", "Kanal"},
    {"Korrekturfaktor", "Kalibrierwert"},
};

const std::vector<Copy> channel2Copies = {
    {"SensorKalibrierwert2", "Kalibrierwert"},
    {"SensorMaxWert2", "Max. Wert"},
    {"SensorKanal2", "Kanal"},
};

} // namespace

SensorWriteBack::SensorWriteBack(Table &setUp, Table &sensors, ChannelCommands &commands)
    : m_setUp(setUp), m_sensors(sensors), m_commands(commands)
{
}

void SensorWriteBack::WriteSensor(int channel, const QString &sensorAText, bool useCom2)
{
    // For example, channel 2 with useCom2 false, or channel 3, returns before edit(), so the
    // record is left untouched.
    if (channel != 1 && !(channel == 2 && useCom2))
        return;
    m_setUp.edit();
    for (const Copy &copy : channel == 1 ? channel1Copies : channel2Copies)
        m_setUp.setValue(QString::fromLatin1(copy.setUpField), m_sensors.value(QString::fromLatin1(copy.sensorField)));
    if (channel == 1)
        m_setUp.setValue(QStringLiteral("Messgeraet"), sensorAText);
    // SetChannel reads the port code and input channel back from the posted record, so it runs
    // only after post succeeds.
    if (!m_setUp.post())
        return;
    if (channel == 1)
        m_commands.SetChannel(m_setUp.asInt(QStringLiteral("CodeCOM")), m_setUp.asInt(QStringLiteral("SensorKanal1")));
    else
        m_commands.SetChannel(m_setUp.asInt(QStringLiteral("CodeCOM2")), m_setUp.asInt(QStringLiteral("SensorKanal2")));
}
