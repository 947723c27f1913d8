// Binds the amplifier functions the program uses to the shared library libqjhpx.so,
// loaded at run time and resolved by name, so a missing library or function is reported
// by name instead of stopping the loader. A function that is not bound returns -1.
#pragma once

#include "amplifier.h"

#include <QString>
#include <QStringList>

#include <memory>

class AmplifierBinding final : public Amplifier
{
public:
    // The library's file name as the program looks it up (next to the program, then the
    // system's library path).
    static QString defaultLibraryName();

    AmplifierBinding();
    ~AmplifierBinding() override;
    AmplifierBinding(const AmplifierBinding &) = delete;
    AmplifierBinding &operator=(const AmplifierBinding &) = delete;

    // Loads `library` (a path or a file name) and binds every function it exports; true
    // when the library loaded. missing() then names the functions it does not export.
    bool load(const QString &library);
    // The error text of the last failed load.
    QString errorString() const { return m_error; }
    // Names of the functions the loaded library did not export.
    QStringList missing() const { return m_missing; }

    int HPXactivate(int comPort, int bufferSize) override;
    int HPXactivateExtended(int comPort, const ActivationOptions &options) override;
    int HPXrelease(int comPort) override;
    int HPXread(int comPort, double *value) override;
    int HPXsetModeMax(int comPort, int flag) override;
    int HPXsetModeWindow(int comPort, int flag) override;
    int HPXsetCal(int comPort) override;
    int HPXsetZero(int comPort) override;
    int HPXDispSetUnit(int comPort, int unit) override;
    int HPXDispSetNorm(int comPort, double norm) override;
    int HPXDispSetDPoint(int comPort, int position) override;
    int HPXDispSetDigits(int comPort, int digits) override;
    int HPXsetFreq(int comPort, double hz) override;
    int HPXswitch(int comPort, int flag) override;
    int HPXsetThreshold(int comPort, double first, double second) override;
    int HPXsetChannel(int comPort, int channel) override;
    int HPXclearBuffer(int comPort) override;
    int HPXclearMaxValue(int comPort) override;

    struct Functions;

private:
    void unload();

    void *m_handle = nullptr;
    std::unique_ptr<Functions> m_functions;
    QString m_error;
    QStringList m_missing;
};
