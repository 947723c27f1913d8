// The user's motor commands over the motor driver. Each command but Stop and the closing ones
// begins a new command of the user, which lifts an earlier Stop.
#include "motorservice.h"

#include "globals.h"
#include "motor1.h"
#include "motorini.h"
#include "textslots.h"
#include "userdialogs.h"

#include <QList>

MotorService::MotorService(TMotor1 &motor, QObject *parent)
    : QObject(parent), m_motor(motor)
{
    // The driver's busyChanged reaches listeners as this object's own busyChanged.
    connect(&m_motor, &TMotor1::busyChanged, this, &MotorService::busyChanged);
}

void MotorService::readSettings()
{
    ReadMotorIni(m_motor);
}

bool MotorService::openLine()
{
    // Without a source, MotorConnection's defaults apply: 0.0 steps per mm, port 1, MotorTyp1 and
    // handling speed 0.
    const MotorConnection c = m_connection ? m_connection() : MotorConnection();
    m_motor.FStepsPerMM = c.stepsPerMM;
    MotorSettings.IniComPort = c.com;
    m_motor.FMotorTyp = c.motorTyp;
    MotorSettings.CurHandlingSpeed = c.handlingSpeed;

    // The values go into the driver and MotorSettings first, so WriteMotorIni writes them; on
    // failure m_open keeps its value.
    if (!WriteMotorIni(m_motor)) {
        showError(uiText(TextSlot::MotorPortCannotOpen));
        m_motor.setFAbort(true);
        m_motor.setFOnline(false);
        globals::ComError = globals::FlagTrue;
        return false;
    }
    // Opening begins a command too, before the abort flag is cleared and the port opened.
    m_motor.beginCommand();
    m_motor.setFAbort(false);
    m_motor.setFOnline(true);
    m_motor.MotorOpen(MotorSettings.IniComPort);
    m_motor.StartCom();
    m_motor.motorRESET();
    // No port call's result is checked here, so the line counts as open once they have run.
    m_open = true;
    return true;
}

void MotorService::ensureOpen()
{
    // A failed openLine leaves m_open false, so the next command that calls this re-reads
    // Motor.ini and tries again.
    if (m_open)
        return;
    readSettings();
    openLine();
}

void MotorService::forgetLine()
{
    m_open = false;
}

void MotorService::closeLine()
{
    if (m_open) {
        if (!m_motor.FAbort())
            m_motor.motorBreak();
        // FAbort is read again, so an abort set during motorBreak skips StoPCom.
        if (!m_motor.FAbort())
            m_motor.StoPCom();
    }
    m_motor.setFAbort(true);
}

void MotorService::closeAfterRun()
{
    // Goes by the global MotorConnected flag, not by m_open, and changes neither.
    if (globals::isSet(globals::MotorConnected))
        m_motor.StoPCom();
}

void MotorService::closeForExit()
{
    if (!m_open)
        return;
    m_motor.motorBreak();
    m_motor.Close();
}

void MotorService::applyMotorOption(bool on)
{
    // Switching the option on sets no type; the driver keeps its type until readSettings or
    // openLine sets one.
    if (!on)
        m_motor.FMotorTyp = MotorTypNone;
}

int MotorService::motorType() const
{
    return m_motor.FMotorTyp;
}

void MotorService::stop()
{
    ensureOpen();
    // Stop may run inside a wait of the command it interrupts: that command ends when its
    // wait returns, and only the stop commands below reach the controller until the user's
    // next command.
    m_motor.Stop();
    // Unlike the other commands there is no beginCommand here; after the brake the driver is
    // un-aborted, set online and its configured port reopened with a reset.
    m_motor.motorBreak();
    m_motor.setFAbort(false);
    m_motor.setFOnline(true);
    m_motor.MotorOpen(MotorSettings.IniComPort);
    m_motor.motorRESET();
}

void MotorService::jog(const Jog &step)
{
    m_motor.beginCommand();
    m_motor.SetSpeed(step.handlingSpeed ? MotorSettings.CurHandlingSpeed : 2);
    // The travel is scaled by MotorDirection: a direction of -1 turns a travel of 5.0 into -5.0.
    m_motor.MotorGoANoAM(MotorSettings.MotorDirection * step.travelMM);
    if (step.program > 0)
        m_motor.StartProgramBerger(step.program, step.programAsLetter);
}

void MotorService::referenceRun()
{
    m_motor.beginCommand();
    // The abort flag is read after beginCommand; readSwitchInputs makes the same check, the other
    // commands here do not.
    if (!m_motor.FAbort())
        m_motor.MotorReferenzfahrt(MotorSettings.CurHandlingSpeed);
}

void MotorService::zero()
{
    m_motor.beginCommand();
    m_motor.motorZero();
}

void MotorService::initialiseController()
{
    m_motor.beginCommand();
    const MotorIniValues &s = MotorSettings;
    QList<QString> lines;
    // Only MotorTyp1 and MotorTyp5 fill the list; any other type leaves it empty and nothing is
    // sent.
    if (m_motor.FMotorTyp == MotorTyp1)
        lines = {s.SetupJoystick, s.SetupMicrostep, s.SetupRampen, s.SetupStrom, s.SetupMode, QStringLiteral("S")};
    else if (m_motor.FMotorTyp == MotorTyp5)
        lines = {QStringLiteral("!6"), QStringLiteral("%31"), QStringLiteral("f0"), QStringLiteral("=50"),
                 QStringLiteral("u1000"), QStringLiteral("o10000"), QStringLiteral("R50"), s.SetupStrom,
                 s.SetupRampen, QStringLiteral("Q0"), QStringLiteral(">")};
    // One MotorSendLine per entry, in list order, each as Latin-1 bytes.
    for (const QString &line : lines)
        m_motor.MotorSendLine(line.toLatin1());
}

std::optional<QString> MotorService::readSwitchInputs()
{
    m_motor.beginCommand();
    if (m_motor.FAbort())
        return std::nullopt;
    m_motor.ReadInputs();
    return m_motor.FReply.trimmed();
}

void MotorService::limitSwitchesOpener()
{
    m_motor.beginCommand();
    m_motor.EndschalterOffner();
}

void MotorService::limitSwitchesCloser()
{
    m_motor.beginCommand();
    m_motor.EndschalterSchliesser();
}
