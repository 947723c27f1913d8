// The two activation calls of the amplifier library that the channel set-up makes for the
// amplifier device codes 37 and 77. The program binds them to the library; tests to a fake.
#pragma once

#include <QtGlobal>

// The record passed to the extended activation: record size, value-buffer capacity,
// flags, baud rate (four 32-bit integers).
struct ActivationOptions {
    qint32 size = 16;
    qint32 capacity = 0;
    qint32 flags = 0;
    qint32 baud = 0;

    friend bool operator==(const ActivationOptions &, const ActivationOptions &) = default;
};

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
