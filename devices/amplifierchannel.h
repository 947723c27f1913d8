// The amplifier library calls a reading makes for device codes 37 and 77. The program
// binds it to the library; tests bind it to a fake.
#pragma once

class AmplifierChannel
{
public:
    virtual ~AmplifierChannel() = default;

    // HPXread: the next normalised value of the amplifier at COM `comPort` into `value`;
    // returns 1 when a value was read, anything else when none was (value then untouched).
    virtual int read(int comPort, double &value) = 0;
};
