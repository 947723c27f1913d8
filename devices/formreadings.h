// The readings of the channel window's two instrument channels, TT1GetVal and TT2GetVal,
// on the window's ports, readers, lines, wrap state and overload counter.
#pragma once

#include "formreadingchannel.h"
#include "instrumentreading.h"

class AmplifierChannel;
class ChannelCommands;
class TFormTaster5;

class FormReadings
{
public:
    // Reads through `form` and, for codes 37 and 77, `amplifier` (neither owned).
    FormReadings(TFormTaster5 &form, AmplifierChannel &amplifier);
    // A reading that stops its channel runs ONECancel5 / TWOCancel5 of `commands` (not owned).
    void setCommands(ChannelCommands &commands);

    // One reading of channel 1 / 2; see InstrumentReading.
    ReadResult TT1GetVal(int code, int comPort, double &main, double &second, int flag);
    ReadResult TT2GetVal(int code, int comPort, double &main, double &second, int flag);

private:
    TFormTaster5 &m_form;
    FormReadingChannel m_channel1;
    FormReadingChannel m_channel2;
    InstrumentReading m_reading;
};
