// Binds one channel of the channel window TFormTaster5 to the reading engine: its port,
// its line reader and cancel flag, its assembled lines and the window's watchdog.
#pragma once

#include "readingchannel.h"

class ChannelCommands;
class TFormTaster5;
struct ChannelLine;

class FormReadingChannel final : public ReadingChannel
{
public:
    // Channel `number` (1 or 2) of `form` (not owned).
    FormReadingChannel(TFormTaster5 &form, int number);
    // The channel commands that stop a channel (not owned; null: stop without commands).
    void setCommands(ChannelCommands *commands) { m_commands = commands; }

    bool cancelled() const override;
    void cancel() override;
    void send(const QByteArray &bytes) override;
    void sendToPort1(const QByteArray &bytes) override;
    void flushIn() override;
    void setDtr(bool on) override;
    void wait(int ms) override;
    ReplyTexts read(Reader reader, int argument) override;
    QString waitLine() override;
    void pauseLines() override;
    void resumeLines() override;
    void setWatchdog(bool on) override;
    // ONECancel5 / TWOCancel5 of the channel commands; without them: watchdog off
    // (channel 1), cancel flag set, port closed.
    void stopChannel(int code, int comPort) override;
    void setMotorCapBusy(bool busy) override;
    void beep() override;
    void notify(UserDialogs::Kind kind, const QString &text) override;

private:
    SerialLine &port() const;
    THeidenhain6 &reader() const;

    ChannelLine &lines() const;

    TFormTaster5 &m_form;
    int m_number;
    ChannelCommands *m_commands = nullptr;
    bool m_listeningBeforePause = false;
};
