// The motor settings file Motor.ini: the controller's set-up strings, motor type, steps,
// speed factor, table direction, micro-step, end position and the type-4 channel text.
// Section and key names are the file's own and are kept exactly.
#pragma once

#include "motorprotocols.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The values of Motor.ini, with the defaults a missing key reads as.
struct MotorIniValues {
    QString SetupJoystick = QStringLiteral("B 10 255");
    QString SetupStrom = QStringLiteral("Y 1 10");
    QString SetupRampen = QStringLiteral("K 1 1");
    QString SetupMode = QStringLiteral("H 1");
    QString SetupMicrostep = QStringLiteral("D 3");
    qint32 IniComPort = 1;
    double RefPositionA = 1.0;
    double RefPositionB = 4.0;
    bool AutoRefRun = false;
    qint32 MotorDirection = 1;
    qint32 IniStepPerMy = 200;
    qint32 MotorTyp = MotorTyp1;
    double SpeedPer1MM = 27.59999;
    quint16 CurHandlingSpeed = 0;     // written only, never read back
    QString MotorBaudText = QStringLiteral("9600");
    QString EndPosSpeedText = QStringLiteral("3000");
    QString EndPosDirectionText = QStringLiteral("+");
    double MicroStepMM = 0.005;
    QString DA58Kanal = QStringLiteral("03");
};

class MotorIni
{
public:
    // Reads `path`; missing keys (or a missing file) take the defaults. A number that is not
    // finite, not whole where the key is an integer, or outside the key's range takes the
    // default too, with a line in `warnings` naming the file, the key and its range.
    // `CurHandlingSpeed` keeps the value of `current`.
    static MotorIniValues read(const QString &path, const MotorIniValues &current = {},
                               QStringList *warnings = nullptr);
    // Writes every key into `path`, keeping other sections and keys of the file; false
    // (old file unchanged, the user text in `failureMessage`) when the file cannot be
    // written. Floats use the locale's decimal separator.
    static bool write(const QString &path, const MotorIniValues &values, QString *failureMessage = nullptr);
    // AppDir + "/Motor.ini", rebuilt on every call.
    static QString path();
};

// The program-wide motor settings.
inline MotorIniValues MotorSettings;

class TMotor1;

// Reads Motor.ini from AppDir into `MotorSettings` and the motor type of `motor`; values
// replaced by their defaults are shown in one warning.
void ReadMotorIni(TMotor1 &motor);
// Writes `MotorSettings` with the current motor type of `motor` to Motor.ini in AppDir;
// false (old file kept, the user told which file and what to do) when it cannot be written.
bool WriteMotorIni(TMotor1 &motor);
