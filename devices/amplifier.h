// The 18 functions of the amplifier control library the program uses, each taking the
// amplifier's COM number first and returning 0 (or a value) for success, -1 for failure.
// The program binds them to libqjhpx.so (AmplifierBinding); tests bind them to a fake.
#pragma once

#include "amplifierchannel.h"
#include "amplifieractivation.h"

class Amplifier : public AmplifierActivation, public AmplifierChannel
{
public:
    // HPXrelease: closes the connection (harmless when it is not active).
    virtual int HPXrelease(int comPort) = 0;
    // HPXread through the reading interface: 1 one value taken, 0 none, -1 error.
    int read(int comPort, double &value) override { return HPXread(comPort, &value); }
    virtual int HPXread(int comPort, double *value) = 0;
    // Peak mode off (0) or on (1); window mode by flag.
    virtual int HPXsetModeMax(int comPort, int flag) = 0;
    virtual int HPXsetModeWindow(int comPort, int flag) = 0;
    // Calibration and tare.
    virtual int HPXsetCal(int comPort) = 0;
    virtual int HPXsetZero(int comPort) = 0;
    // Display: unit code, norm value, decimal point position, digits.
    virtual int HPXDispSetUnit(int comPort, int unit) = 0;
    virtual int HPXDispSetNorm(int comPort, double norm) = 0;
    virtual int HPXDispSetDPoint(int comPort, int position) = 0;
    virtual int HPXDispSetDigits(int comPort, int digits) = 0;
    // Sampling frequency in Hz.
    virtual int HPXsetFreq(int comPort, double hz) = 0;
    // Threshold switch on/off and the two thresholds (normalised, first the greater).
    virtual int HPXswitch(int comPort, int flag) = 0;
    virtual int HPXsetThreshold(int comPort, double first, double second) = 0;
    // Input channel 0..4.
    virtual int HPXsetChannel(int comPort, int channel) = 0;
    // Empties the value buffer; resets the peak value.
    virtual int HPXclearBuffer(int comPort) = 0;
    virtual int HPXclearMaxValue(int comPort) = 0;
};
