// A reading the run did not cancel that still ends cancelled means the channel stopped on
// its own (port hung up, read error, port never opened): it becomes a failed reading with
// the port's own account of why.
#include "driverinstruments.h"

#include "channelcommands.h"
#include "formcomdev.h"
#include "formreadings.h"
#include "formtaster5.h"
#include "globals.h"
#include "heidenhain6.h"
#include "messages.h"
#include "serialline.h"
#include "table.h"

namespace {

int codeOf(const Table &setUp, int channel)
{
    // Channel A reads its device code from the set-up table; every other channel uses
    // globals::DeviceCodeB.
    return channel == ChannelA ? DeviceSetup::deviceCodeA(setUp) : globals::DeviceCodeB;
}
// Channel A uses ComPortA and every other channel uses ComPortB.
int portOf(int channel) { return channel == ChannelA ? globals::ComPortA : globals::ComPortB; }

}

// Parts holds references only, so every object it names must outlive this instance.
DriverInstruments::DriverInstruments(Parts parts) : m_parts(parts) {}

Result<void> DriverInstruments::open(int channel)
{
    // InitCom tells the user itself when channel A fails.
    const auto result = channel == ChannelA ? m_parts.setup.InitCom() : m_parts.setup.InitCom2();
    // Skipped counts as success just like Opened.
    if (result == DeviceSetup::Result::Opened || result == DeviceSetup::Result::Skipped)
        return {};
    if (channel == ChannelA)
        return Failure{};
    // For channel B, the failure joins the channel's description with the port's reason.
    return Failure{describe(channel) + QStringLiteral(": ") + failure(channel)};
}

RunReading DriverInstruments::read(int channel)
{
    RunReading out;
    // The reader fills `main` and `second` directly. The last argument is 0 for both channels.
    const ReadResult result = channel == ChannelA
        ? m_parts.readings.TT1GetVal(codeOf(m_parts.setUp, channel), portOf(channel), out.main, out.second, 0)
        : m_parts.readings.TT2GetVal(codeOf(m_parts.setUp, channel), portOf(channel), out.main, out.second, 0);
    // A failed read keeps the reader's message.
    if (result.status == ReadStatus::Failed) {
        out.ok = false;
        out.error = result.message;
    } else if (result.status == ReadStatus::Cancelled && !m_cancelled[channel]) {
        out.ok = false;
        // What the channels have to say about it (a lost port, a silent instrument) is the
        // run's to tell, once, naming the device.
        const std::optional<DeviceNotice::Text> notice = m_parts.channels.takeNotice();
        // A notice from the channels is taken, and so consumed, in preference to the port's own
        // account.
        out.error = notice ? notice->text : failure(channel);
    }
    return out;
}

QString DriverInstruments::failure(int channel) const
{
    THeidenhain6 *reader = channel == ChannelA ? m_parts.channels.Heidenhain1 : m_parts.channels.Heidenhain2;
    const SerialLine *port = reader->OurTApdComPort();
    // The order is: the port's error text first, then a port that is not open, then a plain "no
    // reading" message. A null port gets the last of these.
    if (port && !port->errorString().isEmpty())
        return port->errorString();
    if (port && !port->isOpen())
        return msgText(Msg::PortNotOpen).arg(portOf(channel));
    return msgText(Msg::NoReading).arg(portOf(channel));
}

void DriverInstruments::setCancelled(int channel, bool on)
{
    // The flag is recorded before the reader is told, so a reading cancelled from then on counts
    // as requested.
    m_cancelled[channel] = on;
    THeidenhain6 *reader = channel == ChannelA ? m_parts.channels.Heidenhain1 : m_parts.channels.Heidenhain2;
    reader->setCancelJob(on);
}

void DriverInstruments::cancelDevice(int channel)
{
    // Channel A and channel B use separate cancel commands, each with its own code and port.
    if (channel == ChannelA)
        m_parts.commands.ONECancel5(codeOf(m_parts.setUp, channel), portOf(channel));
    else
        m_parts.commands.TWOCancel5(codeOf(m_parts.setUp, channel), portOf(channel));
}

void DriverInstruments::tare(int channel)
{
    if (channel == ChannelA)
        m_parts.commands.TasterZero(codeOf(m_parts.setUp, channel), portOf(channel));
    else
        m_parts.commands.TasterZero2(codeOf(m_parts.setUp, channel), portOf(channel));
}

void DriverInstruments::flushInput(int channel)
{
    SerialLine *port = channel == ChannelA ? m_parts.channels.ApdComPort1 : m_parts.channels.ApdComPort2;
    // The input is flushed only on an open port.
    if (port->isOpen())
        port->flushInput();
}

void DriverInstruments::setModeMax(int channel, bool on)
{
    // The flag goes out as 1 or 0 on the channel's port.
    m_parts.commands.setModeMax(portOf(channel), on ? 1 : 0);
}

void DriverInstruments::askForValues(int count)
{
    m_parts.commands.A9000AskforVal(count);
}

void DriverInstruments::writeSensor(int channel)
{
    const QString field = channel == ChannelA ? QStringLiteral("Sensor1Code") : QStringLiteral("Sensor2Code");
    // The sensor table is moved to the plan's Sensor1Code or Sensor2Code. When no such row is
    // found, nothing is written.
    if (m_parts.sensors.locate(QStringLiteral("Code"), m_parts.plan.value(field)))
        m_parts.setup.WriteSensor(channel);
}

void DriverInstruments::resumeListening(int channel)
{
    (channel == ChannelA ? m_parts.channels.Port1 : m_parts.channels.Port2).Listening = true;
}

QString DriverInstruments::describe(int channel) const
{
    // Any channel other than A is described as "B", together with its device code and port.
    return msgText(Msg::ChannelDevice)
        .arg(channel == ChannelA ? QStringLiteral("A") : QStringLiteral("B"))
        .arg(codeOf(m_parts.setUp, channel))
        .arg(portOf(channel));
}
