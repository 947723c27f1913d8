// Reading and writing Motor.ini through the INI codec, in the key orders of the file.
#include "motorini.h"

#include "globals.h"
#include "inifile.h"
#include "motor1.h"

#include <QDir>

namespace {

const QString setup = QStringLiteral("Setup");
const QString port = QStringLiteral("Schnittstelle am PC");
const QString refPoint = QStringLiteral("Referenzpunkt");
const QString autoRef = QStringLiteral("Referenzfahrt automatisch nach dem Programmstart");
const QString table = QStringLiteral("Tischlage - Fahrt zum/vom Motor");
const QString motor = QStringLiteral("Motor");
const QString endPos = QStringLiteral("Endposition");
const QString smallest = QStringLiteral("der kleinste Schritt in mm");
const QString da58 = QStringLiteral("DA58");
const QString microstepKey = QStringLiteral("Microstepauflösung / Systemgeschwindigkeit");

} // namespace

MotorIniValues MotorIni::read(const QString &path, const MotorIniValues &current)
{
    IniFile ini(IniFile::Decimals::Locale);
    ini.load(path);
    const MotorIniValues d;
    MotorIniValues v;
    v.SetupJoystick = ini.readString(setup, QStringLiteral("Joystickgeschwindigkeit"), d.SetupJoystick);
    v.SetupStrom = ini.readString(setup, QStringLiteral("Strom"), d.SetupStrom);
    v.SetupRampen = ini.readString(setup, QStringLiteral("Rampen"), d.SetupRampen);
    v.SetupMode = ini.readString(setup, QStringLiteral("Mode"), d.SetupMode);
    v.SetupMicrostep = ini.readString(setup, microstepKey, d.SetupMicrostep);
    v.IniComPort = ini.readInt(port, QStringLiteral("Com"), d.IniComPort);
    v.RefPositionA = ini.readFloat(refPoint, QStringLiteral("PositionA"), d.RefPositionA);
    v.RefPositionB = ini.readFloat(refPoint, QStringLiteral("PositionB"), d.RefPositionB);
    v.AutoRefRun = ini.readString(autoRef, QStringLiteral("Schalter"), QStringLiteral("0")) != u"0";
    v.MotorDirection = ini.readInt(table, QStringLiteral("Richtung"), d.MotorDirection);
    v.IniStepPerMy = ini.readInt(motor, QStringLiteral("StepPerMy"), d.IniStepPerMy);
    v.MotorTyp = ini.readInt(motor, QStringLiteral("Typ"), d.MotorTyp);
    v.SpeedPer1MM = ini.readFloat(motor, QStringLiteral("SpeedPer1MMmin"), d.SpeedPer1MM);
    v.EndPosSpeedText = ini.readString(endPos, QStringLiteral("Geschwindigkeit"), d.EndPosSpeedText);
    v.EndPosDirectionText = ini.readString(endPos, QStringLiteral("Richtung"), d.EndPosDirectionText);
    v.MicroStepMM = ini.readFloat(smallest, QStringLiteral("Microstep"), d.MicroStepMM);
    v.DA58Kanal = ini.readString(da58, QStringLiteral("Kanal"), d.DA58Kanal);
    v.MotorBaudText = ini.readString(motor, QStringLiteral("MotorBaud"), d.MotorBaudText);
    v.CurHandlingSpeed = current.CurHandlingSpeed;
    return v;
}

bool MotorIni::write(const QString &path, const MotorIniValues &v)
{
    IniFile ini(IniFile::Decimals::Locale);
    ini.load(path);
    ini.writeString(setup, QStringLiteral("Joystickgeschwindigkeit"), v.SetupJoystick);
    ini.writeString(setup, microstepKey, v.SetupMicrostep);
    ini.writeString(setup, QStringLiteral("Strom"), v.SetupStrom);
    ini.writeString(setup, QStringLiteral("Rampen"), v.SetupRampen);
    ini.writeString(setup, QStringLiteral("Mode"), v.SetupMode);
    ini.writeInt(motor, QStringLiteral("StepPerMy"), v.IniStepPerMy);
    ini.writeInt(motor, QStringLiteral("Typ"), v.MotorTyp);
    ini.writeInt(motor, QStringLiteral("HandlingSpeed"), v.CurHandlingSpeed);
    ini.writeFloat(motor, QStringLiteral("SpeedPer1MMmin"), v.SpeedPer1MM);
    ini.writeString(motor, QStringLiteral("MotorBaud"), v.MotorBaudText);
    ini.writeString(endPos, QStringLiteral("Geschwindigkeit"), v.EndPosSpeedText);
    ini.writeString(endPos, QStringLiteral("Richtung"), v.EndPosDirectionText);
    ini.writeInt(port, QStringLiteral("Com"), v.IniComPort);
    ini.writeFloat(refPoint, QStringLiteral("PositionA"), v.RefPositionA);
    ini.writeFloat(refPoint, QStringLiteral("PositionB"), v.RefPositionB);
    ini.writeBool(autoRef, QStringLiteral("Schalter"), v.AutoRefRun);
    ini.writeInt(table, QStringLiteral("Richtung"), v.MotorDirection);
    ini.writeFloat(smallest, QStringLiteral("Microstep"), v.MicroStepMM);
    ini.writeString(da58, QStringLiteral("Kanal"), v.DA58Kanal);
    return ini.save(path);
}

QString MotorIni::path()
{
    return QDir(globals::AppDir).filePath(QStringLiteral("Motor.ini"));
}

void ReadMotorIni(TMotor1 &motor)
{
    MotorSettings = MotorIni::read(MotorIni::path(), MotorSettings);
    motor.FMotorTyp = MotorSettings.MotorTyp;
}

bool WriteMotorIni(TMotor1 &motor)
{
    MotorSettings.MotorTyp = motor.FMotorTyp;
    return MotorIni::write(MotorIni::path(), MotorSettings);
}

void ReadMotorIni()
{
    if (Motor1)
        ReadMotorIni(*Motor1);
    else
        MotorSettings = MotorIni::read(MotorIni::path(), MotorSettings);
}

bool WriteMotorIni()
{
    return Motor1 ? WriteMotorIni(*Motor1) : MotorIni::write(MotorIni::path(), MotorSettings);
}
