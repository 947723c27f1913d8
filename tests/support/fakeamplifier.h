// An Amplifier for tests: records every call as "name(arguments)" into a log that the
// commands' waits ("wait(ms)") share, so a test reads the exact order of calls and waits.
#pragma once

#include "amplifier.h"

#include <QStringList>

#include <functional>

class FakeAmplifier final : public Amplifier
{
public:
    QStringList log;
    int activateResult = 0;
    double nextValue = 0.0;
    // Runs inside each activation, as the library's blocking wait for the device would.
    std::function<void()> duringActivate;

    // The wait function to hand to ChannelCommands and DeviceSetup.
    auto waiter()
    {
        return [this](int ms) { log.append(QStringLiteral("wait(%1)").arg(ms)); };
    }

    int HPXactivate(int com, int size) override
    {
        if (duringActivate)
            duringActivate();
        return note(activateResult, "HPXactivate", com, size);
    }
    int HPXactivateExtended(int com, const ActivationOptions &o) override
    {
        return note(activateResult, "HPXactivateExtended", com, o.size, o.bufferValues, o.flags, o.baud);
    }
    int HPXrelease(int com) override { return note(0, "HPXrelease", com); }
    int HPXread(int, double *value) override
    {
        *value = nextValue;
        return 1;
    }
    int HPXsetModeMax(int com, int flag) override { return note(0, "HPXsetModeMax", com, flag); }
    int HPXsetModeWindow(int com, int flag) override { return note(0, "HPXsetModeWindow", com, flag); }
    int HPXsetCal(int com) override { return note(0, "HPXsetCal", com); }
    int HPXsetZero(int com) override { return note(0, "HPXsetZero", com); }
    int HPXDispSetUnit(int com, int unit) override { return note(0, "HPXDispSetUnit", com, unit); }
    int HPXDispSetNorm(int com, double norm) override { return note(0, "HPXDispSetNorm", com, norm); }
    int HPXDispSetDPoint(int com, int p) override { return note(0, "HPXDispSetDPoint", com, p); }
    int HPXDispSetDigits(int com, int d) override { return note(0, "HPXDispSetDigits", com, d); }
    int HPXsetFreq(int com, double hz) override { return note(0, "HPXsetFreq", com, hz); }
    int HPXswitch(int com, int flag) override { return note(0, "HPXswitch", com, flag); }
    int HPXsetThreshold(int com, double a, double b) override { return note(0, "HPXsetThreshold", com, a, b); }
    int HPXsetChannel(int com, int channel) override { return note(0, "HPXsetChannel", com, channel); }
    int HPXclearBuffer(int com) override { return note(0, "HPXclearBuffer", com); }
    int HPXclearMaxValue(int com) override { return note(0, "HPXclearMaxValue", com); }

    // The log without its waits.
    QStringList calls() const
    {
        QStringList out;
        for (const QString &entry : log)
            if (!entry.startsWith(QLatin1String("wait(")))
                out.append(entry);
        return out;
    }

private:
    template <typename... A>
    int note(int result, const char *name, A... arguments)
    {
        const QStringList texts{QString::number(arguments)...};
        log.append(QStringLiteral("%1(%2)").arg(QLatin1String(name), texts.join(u',')));
        return result;
    }
};
