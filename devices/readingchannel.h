// What a reading needs from one instrument channel: its port, its line reader, its
// assembled lines, its cancel flag and the channel commands. The channel window binds it
// to the real ports; tests bind it to a scripted fake.
#pragma once

#include "heidenhain6.h"
#include "userdialogs.h"

#include <QByteArray>
#include <QString>

// The two result texts a reader leaves: the main text and, for a few readers, a second
// text or a status mark.
struct ReplyTexts {
    QString text;    // fromHeidenhain, or the assembled line
    QString second;  // fromHeidenhainText
};

class ReadingChannel
{
public:
    virtual ~ReadingChannel() = default;

    // The channel's cancel flag (CancelJob of its reader).
    virtual bool cancelled() const = 0;
    // Sets the cancel flag, which ends the reading and every wait of the channel.
    virtual void cancel() = 0;

    // Sends `bytes` on the channel's port at once.
    virtual void send(const QByteArray &bytes) = 0;
    // Sends `bytes` on port 1, the rotary drive's port (channel-2 code 21).
    virtual void sendToPort1(const QByteArray &bytes) = 0;
    // Discards the port's pending input.
    virtual void flushIn() = 0;
    // Switches the port's DTR line.
    virtual void setDtr(bool on) = 0;
    // Waits `ms` milliseconds while events are processed (0 = process pending events once).
    virtual void wait(int ms) = 0;

    // One read with the reader row; `argument` is the minimum length of Read13LTTD or the
    // no-request flag of HeidenhainGetVal/HeidenhainGetVal5, 0 otherwise.
    virtual ReplyTexts read(Reader reader, int argument) = 0;
    // Waits for the next assembled line (LoopforVal / LoopforVal2) and returns it.
    virtual QString waitLine() = 0;
    // Switches the channel's line assembly off (the port's characters are left to the
    // line reader), or back to what it was before it was switched off.
    virtual void pauseLines() = 0;
    virtual void resumeLines() = 0;

    // Switches the 2000 ms watchdog of the channel window on or off.
    virtual void setWatchdog(bool on) = 0;
    // Stops the channel (ONECancel5 / TWOCancel5): closes its port and sets its cancel flag.
    virtual void stopChannel(int code, int comPort) = 0;
    // Sets the rotary drive's busy flag (MotorCapBusy).
    virtual void setMotorCapBusy(bool busy) = 0;
    // Sounds the system beep.
    virtual void beep() = 0;
    // Tells the user `text` once the reading is over (never inside it).
    virtual void notify(UserDialogs::Kind kind, const QString &text) = 0;
};
