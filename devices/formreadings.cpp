// Wires the reading engine to the channel window.
#include "formreadings.h"

#include "formtaster5.h"

FormReadings::FormReadings(TFormTaster5 &form, AmplifierChannel &amplifier)
    : m_form(form), m_channel1(form, 1), m_channel2(form, 2),
      m_reading(m_channel1, m_channel2, amplifier, form.Wrap, form.MAVOverloadCount)
{
}

ReadResult FormReadings::TT1GetVal(int code, int comPort, double &main, double &second, int flag)
{
    // Marks the window busy for the whole reading, so the notices posted during it are held and
    // shown once it ends, unless the caller takes them first.
    const TFormTaster5::Exchange exchange(m_form);
    return m_reading.TT1GetVal(code, comPort, main, second, flag);
}

ReadResult FormReadings::TT2GetVal(int code, int comPort, double &main, double &second, int flag)
{
    const TFormTaster5::Exchange exchange(m_form);
    return m_reading.TT2GetVal(code, comPort, main, second, flag);
}

void FormReadings::setCommands(ChannelCommands &commands)
{
    // Both channels share one ChannelCommands; until this is called, they stop without commands.
    m_channel1.setCommands(&commands);
    m_channel2.setCommands(&commands);
}
