// DeviceSetup: the unit map is a table; the amplifier of channel A gets frequency,
// channel, norm, thresholds and unit in this order, channel B frequency, channel and
// thresholds only.
#include "devicesetup.h"

#include "channelcommands.h"
#include "devicefacts.h"
#include "formtaster5.h"
#include "globals.h"
#include "heidenhain6.h"
#include "messages.h"
#include "rotarydrive.h"
#include "stoptime.h"
#include "table.h"
#include "userdialogs.h"
#include "userformssettings.h"

#include <utility>

namespace {

// Maps a plan's YaxScaleCode to the amplifier display unit code that SetUnit sends.
struct UnitRow {
    int yScaleCode;
    int unitCode;
};
// Searched linearly by unitCodeFor, so the order of the entries does not matter; each Y code
// should appear once, as only the first match is used.
constexpr UnitRow unitRows[] = {
    {2, 18}, {3, 1}, {4, 2}, {5, 4}, {6, 9}, {7, 12}, {8, 17}, {9, 3},
};
// The unit code for any YaxScaleCode not in the table: both 1 and 10 give 7.
constexpr int OtherUnit = 7;

// The channel letter ("A: " / "B: ") and why device `code` cannot be read on it.
QString noLineSettingsText(const char *channel, int code)
{
    // With channel "A: " and code 99, this gives "A: " followed by the DeviceWithoutLineSettings
    // text with 99 filled into its first argument.
    return QLatin1String(channel) + msgText(Msg::DeviceWithoutLineSettings).arg(code);
}

} // namespace

int DeviceSetup::deviceCodeA(const Table &setUp)
{
    return setUp.asInt(QStringLiteral("CodeGeraet"));
}

int DeviceSetup::unitCodeFor(int yScaleCode)
{
    for (const UnitRow &row : unitRows) {
        if (row.yScaleCode == yScaleCode)
            return row.unitCode;
    }
    return OtherUnit;
}

DeviceSetup::DeviceSetup(Parts parts) : m_parts(std::move(parts))
{
    // A caller that leaves `wait` empty gets StopTime, so SetUnit can always call m_parts.wait.
    if (!m_parts.wait)
        m_parts.wait = &StopTime;
}

bool DeviceSetup::collides(int com) const
{
    // A collision needs three things: the motor connected, a motorCom function, and the same COM
    // number. Without either of the first two, any COM passes.
    return globals::isSet(globals::MotorConnected) && m_parts.motorCom && com == m_parts.motorCom();
}

void DeviceSetup::cancel()
{
    // Without setCancelComs, cancel() does nothing.
    if (m_cancelComs)
        m_cancelComs();
}

DeviceSetup::Result DeviceSetup::InitCom()
{
    Table &setUp = m_parts.setUp;
    const int com = setUp.asInt(QStringLiteral("CodeCOM"));
    // Checked before anything is written, so a colliding COM leaves ComPortA, ComError and the
    // channel unchanged.
    if (collides(com)) {
        showMessage(uiText(TextSlot::InstrumentAndMotorSamePort) + uiText(TextSlot::InstrumentAndMotorSamePort));
        cancel();
        return Result::Collision;
    }
    const int code = deviceCodeA(setUp);
    // ComPortA is published before the device is known to be usable, so the failure paths below
    // still leave the attempted port in it.
    globals::channels.write().ComPortA = quint16(com);
    // setUp returns an empty ChannelSetup, which is also its success value, for a code without a
    // set-up row. A device that reads the port but lacks line settings is therefore refused here,
    // before initcom could report it as opened.
    if (TFormTaster5::lacksLineSettings(1, code)) {
        showMessage(noLineSettingsText("A: ", code));
        globals::ComError = -1;
        return Result::Failed;
    }
    const ChannelSetup opened = m_parts.channels.initcom(code, com, setUp.asText(QStringLiteral("LookBoud")).toInt());
    // Reset before the result is checked, so only the failure paths below leave -1.
    globals::ComError = 0;
    if (!opened.ok) {
        // `shown` means the set-up already posted its own message, as activateAmplifier does when
        // the amplifier does not answer, so no second text is shown.
        if (!opened.shown)
            showMessage(QStringLiteral("A: ") + uiText(TextSlot::PortCannotOpen));
        globals::ComError = -1;
        return Result::Failed;
    }
    userforms::readDatabaseFile();

    ChannelCommands &commands = m_parts.commands;
    THeidenhain6 &reader = *m_parts.channels.Heidenhain1;
    // Every drive step first checks channel A's cancel flag, so a cancel raised by the reader
    // skips the rest without failing the opening.
    if (DeviceFacts::of(code).family == DeviceFamily::RotaryDrive && m_parts.drive) {
        if (!reader.CancelJob()) {
            double countsPerDegree = globals::CountsPerDegree;
            // The global is replaced only when the drive gives a count. A bad answer fails the
            // opening only if the channel has not been cancelled in the meantime.
            if (m_parts.drive->MotorCApGetWinkel(countsPerDegree)) {
                globals::channels.write().CountsPerDegree = countsPerDegree;
            } else if (!reader.CancelJob()) {
                // The drive answered something that is no count: the channel is unusable.
                showMessage(QStringLiteral("A: ") + uiText(TextSlot::PortCannotOpen));
                globals::ComError = -1;
                return Result::Failed;
            }
        }
        // Zeroed only if no cancel arrived during the angle query.
        if (!reader.CancelJob())
            commands.TasterZero(code, com);
    } else if (DeviceFacts::of(code).isAmplifier()) {
        const QString frequency = m_parts.plan.asText(QStringLiteral("LookFreq")).trimmed();
        // An empty or blank LookFreq gives DefaultFrequencyHz (390.6 Hz); "1200" gives 1200.0.
        const double hz = frequency.isEmpty() ? DefaultFrequencyHz : frequency.toDouble();
        const double calibration = setUp.asDouble(QStringLiteral("SensorKalibrierwert1"));
        commands.SetFreq(com, hz);
        commands.SetChannel(com, setUp.asInt(QStringLiteral("SensorKanal1")));
        commands.SetNorm(com, calibration);
        // The plan's limits are sent in sensor units, divided by the calibration value: MaxU 50
        // with calibration 2.5 sends 20.
        commands.SetThreshold(com, m_parts.plan.asDouble(QStringLiteral("MaxU")) / calibration,
                              m_parts.plan.asDouble(QStringLiteral("MaxL")) / calibration);
        SetUnit();
    }
    return Result::Opened;
}

DeviceSetup::Result DeviceSetup::InitCom2(bool useCom2)
{
    // Without the second port, nothing changes, not even ComError.
    if (!useCom2)
        return Result::Skipped;
    Table &setUp = m_parts.setUp;
    const int com = setUp.asInt(QStringLiteral("CodeCOM2"));
    if (collides(com)) {
        showMessage(uiText(TextSlot::InstrumentAndMotorSamePort) + uiText(TextSlot::InstrumentAndMotorSamePort));
        cancel();
        return Result::Collision;
    }
    const int code = setUp.asInt(QStringLiteral("CodeGeraet2"));
    // Both are published before any check, so a collision-free opening that fails still leaves
    // them set.
    globals::channels.write().DeviceCodeB = quint16(code);
    globals::channels.write().ComPortB = quint16(com);
    if (TFormTaster5::lacksLineSettings(2, code)) {
        showMessage(noLineSettingsText("B: ", code));
        cancel();
        globals::ComError = -1;
        return Result::Failed;
    }
    const ChannelSetup opened = m_parts.channels.initcom2(code, com, setUp.asText(QStringLiteral("LookBaud2")).toInt());
    globals::ComError = 0;
    if (!opened.ok) {
        // Unlike channel A, the set-up's own error text is dropped here: the channel is stopped
        // and the window cancels silently.
        m_parts.commands.TWOCancel5(code, com);
        cancel();
        globals::ComError = -1;
        return Result::Failed;
    }
    if (DeviceFacts::of(code).isAmplifier()) {
        ChannelCommands &commands = m_parts.commands;
        const double calibration = setUp.asDouble(QStringLiteral("SensorKalibrierwert2"));
        // Channel B always uses the default frequency and gets no norm and no unit.
        commands.SetFreq(com, DefaultFrequencyHz);
        commands.SetChannel(com, setUp.asInt(QStringLiteral("SensorKanal2")));
        commands.SetThreshold(com, m_parts.plan.asDouble(QStringLiteral("MidU")) / calibration,
                              m_parts.plan.asDouble(QStringLiteral("MidL")) / calibration);
    }
    return Result::Opened;
}

void DeviceSetup::SetUnit()
{
    const int unit = unitCodeFor(m_parts.plan.asInt(QStringLiteral("YaxScaleCode")));
    // The pause comes before the unit command. The port is read from globals::ComPortA, so SetUnit
    // reaches the port that the last InitCom published.
    m_parts.wait(500);
    m_parts.commands.SetUnit(globals::ComPortA, unit);
}
