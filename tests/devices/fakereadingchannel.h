// A scripted ReadingChannel for the reading engine's tests: every operation is logged as
// a short text, reads and lines are answered from queues, and an empty queue acts like a
// Stop click (the cancel flag is set and the read returns what it has).
#pragma once

#include "amplifierchannel.h"
#include "readingchannel.h"

#include <QQueue>
#include <QStringList>
#include <QVariant>

// "Not written" in the expected-value columns, and the two values a test puts in before a
// read, to see which of them the read wrote.
inline const QVariant Kept;
inline constexpr double MainBefore = -1.0;
inline constexpr double SecondBefore = -2.0;

class FakeReadingChannel final : public ReadingChannel
{
public:
    QStringList log;                 // every operation, in order
    QQueue<ReplyTexts> replies;      // answers of read()
    QQueue<QString> lines;           // answers of waitLine()
    QString cancelText;              // what a read returns when its queue is empty
    bool cancelFlag = false;
    bool motorCapBusy = false;
    bool watchdogOn = false;
    QStringList notices;             // what the reading left the user to be told

    bool cancelled() const override { return cancelFlag; }
    void cancel() override { cancelFlag = true; log << QStringLiteral("cancel"); }
    void send(const QByteArray &bytes) override { log << QStringLiteral("send ") + printable(bytes); }
    void sendToPort1(const QByteArray &bytes) override { log << QStringLiteral("port1 ") + printable(bytes); }
    void flushIn() override { log << QStringLiteral("flush"); }
    void setDtr(bool on) override { log << (on ? QStringLiteral("dtr on") : QStringLiteral("dtr off")); }
    void wait(int ms) override { log << QStringLiteral("wait %1").arg(ms); }
    ReplyTexts read(Reader reader, int argument) override
    {
        log << QStringLiteral("read %1 %2").arg(QLatin1String(readerName(reader))).arg(argument);
        if (replies.isEmpty()) {
            cancelFlag = true;
            return {cancelText, {}};
        }
        return replies.dequeue();
    }
    QString waitLine() override
    {
        log << QStringLiteral("line");
        if (lines.isEmpty()) {
            cancelFlag = true;
            return cancelText;
        }
        return lines.dequeue();
    }
    void pauseLines() override { log << QStringLiteral("lines off"); }
    void resumeLines() override { log << QStringLiteral("lines back"); }
    void setWatchdog(bool on) override
    {
        watchdogOn = on;
        log << (on ? QStringLiteral("watchdog on") : QStringLiteral("watchdog off"));
    }
    void stopChannel(int code, int comPort) override
    {
        cancelFlag = true;
        log << QStringLiteral("stop %1 %2").arg(code).arg(comPort);
    }
    void setMotorCapBusy(bool busy) override
    {
        motorCapBusy = busy;
        log << (busy ? QStringLiteral("busy on") : QStringLiteral("busy off"));
    }
    void beep() override { log << QStringLiteral("beep"); }
    void notify(UserDialogs::Kind, const QString &text) override { notices << text; }

private:
    static QString printable(const QByteArray &bytes)
    {
        QString text;
        for (char c : bytes) {
            if (c >= 0x20 && c < 0x7f)
                text += QLatin1Char(c);
            else
                text += QStringLiteral("<%1>").arg(int(static_cast<unsigned char>(c)), 2, 16, QLatin1Char('0'));
        }
        return text;
    }
    static const char *readerName(Reader reader)
    {
        static const char *const names[] = {
            "Read10", "Read13", "Read13NoFlush", "ReadMArk10", "Read13LTTD", "ReadTWIN", "ReadMAVHT",
            "ReadMAVHTCont", "ReadMAV2", "ReadMAV10", "ReadBMS", "ReadComMahr1240", "ReadComHelios",
            "ReadComHelios2004", "ReadDigiRock", "ReadComDMX3", "ReadComDMX3SigleValue", "ReadComMUX",
            "ReadComMUX2004", "ReadAT130", "ReadDigiconC", "ReadDigicon3", "ReadDMC",
            "ReadComMicrotestA", "ReadComMicrotestAD", "ReadA9000", "Readmotorcap", "ReadComputestSC",
            "ReadAT200", "ReadComIBRi2kanal", "ReadComIBRi", "ReadComIBRi2005", "ReadComputest",
            "ReadAT180", "HeidenhainGetVal", "HeidenhainGetVal5"};
        return names[static_cast<int>(reader)];
    }
};

class FakeAmplifierChannel final : public AmplifierChannel
{
public:
    int result = 1;
    double value = 0.0;
    QStringList log;

    int read(int comPort, double &out) override
    {
        log << QStringLiteral("HPXread %1").arg(comPort);
        if (result == 1)
            out = value;
        return result;
    }
};
