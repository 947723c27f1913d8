// The two activation calls of the amplifier library that the channel set-up makes for the
// amplifier device codes 37 and 77. The program binds them to the library; tests to a fake.
#pragma once

// The record of the extended activation is the library's own (ActivationOptions).
#include "qjhpx.h"

class AmplifierActivation
{
public:
    virtual ~AmplifierActivation() = default;

    // HPXactivate: opens the amplifier at COM `comPort` with a value buffer of
    // `bufferSize` values; 0 on success, anything else is a failure.
    virtual int HPXactivate(int comPort, int bufferSize) = 0;
    // HPXactivateExtended: the same with the options record; 0 on success.
    virtual int HPXactivateExtended(int comPort, const ActivationOptions &options) = 0;
};
