// The channel window's side of a reading.
#include "formreadingchannel.h"

#include "channelcommands.h"
#include "formtaster5.h"
#include "heidenhain6.h"
#include "serialline.h"
#include "stoptime.h"

#include <QApplication>
#include <QTimer>

FormReadingChannel::FormReadingChannel(TFormTaster5 &form, int number)
    : m_form(form), m_number(number)
{
}

SerialLine &FormReadingChannel::port() const
{
    // Any number other than 2 selects channel 1's parts; reader() and lines() choose the same way.
    return *(m_number == 2 ? m_form.ApdComPort2 : m_form.ApdComPort1);
}

THeidenhain6 &FormReadingChannel::reader() const
{
    return *(m_number == 2 ? m_form.Heidenhain2 : m_form.Heidenhain1);
}

ChannelLine &FormReadingChannel::lines() const
{
    return m_number == 2 ? m_form.Port2 : m_form.Port1;
}

bool FormReadingChannel::cancelled() const
{
    // The channel's cancel flag is its reader's CancelJob, the same flag the window's line
    // assembly and waits check.
    return reader().CancelJob();
}

void FormReadingChannel::cancel()
{
    reader().setCancelJob(true);
}

void FormReadingChannel::send(const QByteArray &bytes)
{
    port().write(bytes);
}

void FormReadingChannel::sendToPort1(const QByteArray &bytes)
{
    // Writes to port 1 whichever channel this object stands for.
    m_form.ApdComPort1->write(bytes);
}

void FormReadingChannel::flushIn()
{
    port().flushInput();
}

void FormReadingChannel::setDtr(bool on)
{
    port().setDtr(on);
}

void FormReadingChannel::wait(int ms)
{
    StopTime(ms);
}

ReplyTexts FormReadingChannel::read(Reader row, int argument)
{
    reader().read(row, argument);
    return {reader().fromHeidenhain(), reader().fromHeidenhainText()};
}

QString FormReadingChannel::waitLine()
{
    // The window's wait fills the channel's Reply, and the result is read back from it.
    if (m_number == 2)
        m_form.LoopforVal2(m_form.Port2.Reply);
    else
        m_form.LoopforVal(m_form.Port1.Reply);
    return lines().Reply;
}

void FormReadingChannel::pauseLines()
{
    // Saved so that resumeLines restores the earlier state rather than forcing listening on. A
    // second pause without a resume in between saves false.
    m_listeningBeforePause = lines().Listening;
    lines().Listening = false;
}

void FormReadingChannel::resumeLines()
{
    lines().Listening = m_listeningBeforePause;
}

void FormReadingChannel::setWatchdog(bool on)
{
    if (on)
        m_form.Timer1->start();
    else
        m_form.Timer1->stop();
}

void FormReadingChannel::stopChannel(int code, int comPort)
{
    // With commands set, the channel's own stop row runs through ONECancel5 or TWOCancel5, and the
    // fallback below is skipped.
    if (m_commands) {
        if (m_number == 1)
            m_commands->ONECancel5(code, comPort);
        else
            m_commands->TWOCancel5(code, comPort);
        return;
    }
    // The codes whose replies stop their channel have no stop command of their own.
    if (m_number == 1)
        m_form.Timer1->stop();
    // The watchdog is left running on channel 2, since Timer1 serves the whole window.
    reader().setCancelJob(true);
    reader().Close();
}

void FormReadingChannel::setMotorCapBusy(bool busy)
{
    m_form.MotorCapBusy = busy;
}

void FormReadingChannel::beep()
{
    QApplication::beep();
}

void FormReadingChannel::notify(UserDialogs::Kind kind, const QString &text)
{
    m_form.notices().post(kind, text);
}
