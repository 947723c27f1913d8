// ChannelCommands: the stop commands and tares are rows of steps its device row refers to
// (commandrows); one runner executes a row on port 1 or port 2. The start commands live
// with the channel set-up in TFormTaster5.
#include "channelcommands.h"

#include "amplifier.h"
#include "commandrows.h"
#include "devicefacts.h"
#include "formtaster5.h"
#include "heidenhain6.h"
#include "serialline.h"
#include "stoptime.h"

#include <QTimer>

#include <algorithm>

namespace {

using CommandKind = CommandStep::Kind;

// Largest normalised threshold the amplifier accepts.
constexpr double ThresholdLimit = 1.05;

} // namespace

// An empty wait function is replaced by StopTime, so m_wait is always callable.
ChannelCommands::ChannelCommands(TFormTaster5 &form, Amplifier &amplifier, Wait wait)
    : m_form(form), m_amplifier(amplifier), m_wait(wait ? std::move(wait) : Wait(&StopTime))
{
}

void ChannelCommands::run(int port, const CommandStep &step, int comPort)
{
    // Port 2 selects the second port and reader; any other value selects channel 1's.
    SerialLine &line = *(port == 2 ? m_form.ApdComPort2 : m_form.ApdComPort1);
    const THeidenhain6 &reader = *(port == 2 ? m_form.Heidenhain2 : m_form.Heidenhain1);
    switch (step.kind) {
    case CommandKind::Send:
        line.write(step.bytes);
        break;
    case CommandKind::SendActive:
        // SendActive and FlushActive act only while the selected reader is not cancelled; Send
        // always writes.
        if (!reader.CancelJob())
            line.write(step.bytes);
        break;
    case CommandKind::DriveSend:
        // DriveSend always goes to channel 1's port and reader, whatever port the row runs on: the
        // input is flushed, the command written, then 10 ms pass.
        if (!m_form.Heidenhain1->CancelJob()) {
            m_form.ApdComPort1->flushInput();
            m_form.ApdComPort1->write(step.bytes);
            m_wait(10);
        }
        break;
    case CommandKind::FlushActive:
        if (!reader.CancelJob())
            line.flushInput();
        break;
    case CommandKind::Wait:
        m_wait(step.ms);
        break;
    case CommandKind::Release:
        m_amplifier.HPXrelease(comPort);
        break;
    case CommandKind::Tare:
        amplifierTare(comPort);
        break;
    case CommandKind::Tare2:
        // The channel-2 tare repeats the zero after clearing the buffer, with 50 ms between every
        // call instead of amplifierTare's 10 and 800 ms.
        setModeMax(comPort, 0);
        m_wait(50);
        m_amplifier.HPXclearMaxValue(comPort);
        m_wait(50);
        m_amplifier.HPXsetZero(comPort);
        m_wait(50);
        m_amplifier.HPXclearBuffer(comPort);
        m_wait(50);
        m_amplifier.HPXsetZero(comPort);
        m_wait(50);
        break;
    }
}

void ChannelCommands::amplifierTare(int comPort)
{
    setModeMax(comPort, 0);
    m_wait(10);
    m_amplifier.HPXclearMaxValue(comPort);
    m_wait(10);
    m_amplifier.HPXsetZero(comPort);
    // The longest pause follows the zero, before the buffer is cleared.
    m_wait(800);
    m_amplifier.HPXclearBuffer(comPort);
    m_wait(10);
}

void ChannelCommands::StopC(int, int comPort)
{
    // The row comes from channel 1's device code; a code with no stop row sends nothing.
    if (m_form.Heidenhain1->CancelJob())
        return;
    if (const CommandRow *row = DeviceFacts::of(m_form.Port1.DeviceCode).stop())
        for (const CommandStep &step : row->steps)
            run(1, step, comPort);
}

void ChannelCommands::ONECancel5(int code, int comPort)
{
    // The watchdog timer stops first; the cancel flag is set only after the stop command, because
    // StopC sends nothing once it is set.
    m_form.Timer1->stop();
    if (DeviceFacts::of(m_form.Port1.DeviceCode).isAmplifier())
        m_amplifier.HPXrelease(comPort);
    StopC(code, comPort);
    m_form.Heidenhain1->setCancelJob(true);
    m_form.Heidenhain1->Close();
}

void ChannelCommands::TWOCancel5(int code, int comPort)
{
    // An amplifier code is only released; other codes get the stop command unless channel 2 is
    // already cancelled.
    if (DeviceFacts::of(code).isAmplifier())
        m_amplifier.HPXrelease(comPort);
    else if (!m_form.Heidenhain2->CancelJob())
        StopC(code, comPort);
    m_form.Heidenhain2->setCancelJob(true);
    m_form.Heidenhain2->Close();
}

void ChannelCommands::TasterZero(int code, int comPort)
{
    // A code without a tare row sends nothing; for example, code 22 on channel 1 sends ENQ and
    // waits 50 ms.
    if (const CommandRow *row = DeviceFacts::of(code).tare(1))
        for (const CommandStep &step : row->steps)
            run(1, step, comPort);
}

void ChannelCommands::TasterZero2(int code, int comPort)
{
    if (const CommandRow *row = DeviceFacts::of(code).tare(2))
        for (const CommandStep &step : row->steps)
            run(2, step, comPort);
}

void ChannelCommands::A9000AskforVal(int count)
{
    THeidenhain6 &reader = *m_form.Heidenhain1;
    SerialLine &port = *m_form.ApdComPort1;
    if (reader.CancelJob())
        return;
    // Each step is skipped once the reader is cancelled, but the waits still run; for example,
    // count 25 sends ">", then "25\r\n" 500 ms later, then three lines are read.
    port.write(">");
    m_wait(500);
    if (!reader.CancelJob())
        port.write(QByteArray::number(count) + "\r\n");
    m_wait(40);
    if (!reader.CancelJob())
        reader.read(Reader::Read10);
    m_wait(40);
    for (int line = 0; line < 2; ++line) {
        if (!reader.CancelJob())
            reader.read(Reader::Read10);
    }
    m_wait(400);
}

void ChannelCommands::setModeMax(int comPort, int flag)
{
    // The 50 ms wait runs even when the flag is refused.
    if (flag == 0 || flag == 1)
        m_amplifier.HPXsetModeMax(comPort, flag);
    m_wait(50);
}

void ChannelCommands::SetFreq(int comPort, double hz)
{
    m_amplifier.HPXsetFreq(comPort, hz);
    m_wait(200);
    // After the frequency the amplifier is calibrated and then tared; SetCal adds 50 ms to the 800
    // ms that follow.
    SetCal(comPort);
    m_wait(800);
    amplifierTare(comPort);
}

void ChannelCommands::SetCal(int comPort)
{
    m_amplifier.HPXsetCal(comPort);
    m_wait(50);
}

void ChannelCommands::SetNorm(int comPort, double norm)
{
    m_amplifier.HPXDispSetNorm(comPort, norm);
}

// The library wants the first threshold above the second, both within 1.05. A second
// threshold above the limit is limited like the first, so the pair stays ordered instead
// of sending a first threshold of 0 below a second of more than 1.05.
void ChannelCommands::SetThreshold(int comPort, double first, double second)
{
    first = std::min(first, ThresholdLimit);
    second = std::min(second, ThresholdLimit);
    // For example, 1.2 and 1.1 become 1.05 and 1.05, sent in that order.
    m_amplifier.HPXsetThreshold(comPort, first, second);
    m_wait(10);
    m_amplifier.HPXswitch(comPort, 1);
    m_wait(10);
}

void ChannelCommands::SetUnit(int comPort, int unit)
{
    m_amplifier.HPXDispSetUnit(comPort, unit);
    m_wait(50);
}

void ChannelCommands::SetChannel(int comPort, int channel)
{
    if (channel >= 0 && channel <= 4)
        m_amplifier.HPXsetChannel(comPort, channel);
    m_wait(50);
}
