// Reading and writing Motor.ini through the INI codec, in the key orders of the file.
#include "motorini.h"

#include "globals.h"
#include "inifile.h"
#include "messages.h"
#include "motor1.h"

#include "serialline.h"
#include "userdialogs.h"

#include <QDir>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// Section names are shared by read and write, so both address the same keys.
const QString setup = QStringLiteral("Setup");
const QString port = QStringLiteral("Schnittstelle am PC");
const QString refPoint = QStringLiteral("Referenzpunkt");
const QString autoRef = QStringLiteral("Referenzfahrt automatisch nach dem Programmstart");
const QString tableTravel = QStringLiteral("Tischlage - Fahrt zum/vom Motor");
const QString motor = QStringLiteral("Motor");
const QString endPos = QStringLiteral("Endposition");
const QString smallest = QStringLiteral("der kleinste Schritt in mm");
const QString da58 = QStringLiteral("DA58");
const QString microstepKey = QStringLiteral("Microstepauflösung / Systemgeschwindigkeit");

// The numeric keys with the range a value must lie in before it may reach the motor; a
// value outside it (or not finite) reads as the default. The table is read as numbers of
// type double, so an integer key with a value such as 1e308 is caught as well.
struct NumberKey {
    // Refers to one of the section strings above, which live for the whole program.
    const QString &section;
    const char *key;
    double min;
    double max;
    // Exactly one of real and whole is set in each entry. It picks the field the value goes to and
    // whether the value must be whole.
    double MotorIniValues::*real = nullptr;
    qint32 MotorIniValues::*whole = nullptr;
};

// Example: Com=3.5 is finite and in range but fails the whole-number test, so it reads as the
// default. StepPerMy=0 lies below its minimum of 1 and does the same.
const NumberKey numberKeys[] = {
    {.section = port, .key = "Com", .min = SerialLine::MinComNumber, .max = SerialLine::MaxComNumber,
     .whole = &MotorIniValues::IniComPort},
    {.section = refPoint, .key = "PositionA", .min = -1e6, .max = 1e6, .real = &MotorIniValues::RefPositionA},
    {.section = refPoint, .key = "PositionB", .min = -1e6, .max = 1e6, .real = &MotorIniValues::RefPositionB},
    {.section = tableTravel, .key = "Richtung", .min = -1e6, .max = 1e6, .whole = &MotorIniValues::MotorDirection},
    {.section = motor, .key = "StepPerMy", .min = 1, .max = 1e6, .whole = &MotorIniValues::IniStepPerMy},
    {.section = motor, .key = "Typ", .min = MotorTyp0, .max = MotorTypNone, .whole = &MotorIniValues::MotorTyp},
    {.section = motor, .key = "SpeedPer1MMmin", .min = 1e-6, .max = 1e6, .real = &MotorIniValues::SpeedPer1MM},
    {.section = smallest, .key = "Microstep", .min = 1e-9, .max = 1e3, .real = &MotorIniValues::MicroStepMM},
};

QString outOfRangeWarning(const QString &path, const NumberKey &k, const QString &value, double def)
{
    // The raw text from the file is shown, not the parsed number, so a value such as "abc" appears
    // as written.
    const QString key = QStringLiteral("[%1] %2=%3").arg(k.section, QLatin1String(k.key), value);
    // The default is printed with up to 10 significant digits.
    const QString number = QString::number(def, 'g', 10);
    return msgText(Msg::SettingOutOfRange)
        .arg(QDir::toNativeSeparators(path), key)
        .arg(k.min)
        .arg(k.max)
        .arg(number);
}

void readNumbers(const IniFile &ini, const QString &path, MotorIniValues &v, QStringList *warnings)
{
    const MotorIniValues d;
    for (const NumberKey &k : numberKeys) {
        const QString key = QLatin1String(k.key);
        // An absent key keeps the value already in v, which read has built from defaults, and
        // gives no warning.
        if (!ini.hasKey(k.section, key))
            continue;
        const double def = k.real ? d.*k.real : d.*k.whole;
        // A NaN default makes text that cannot be read as a number fail the isfinite test.
        const double read = ini.readFloat(k.section, key, std::numeric_limits<double>::quiet_NaN());
        const bool whole = !k.real;
        const bool ok = std::isfinite(read) && read >= k.min && read <= k.max && (!whole || read == std::trunc(read));
        if (k.real)
            v.*k.real = ok ? read : def;
        else
            v.*k.whole = ok ? static_cast<qint32>(read) : d.*k.whole;
        if (!ok && warnings)
            warnings->append(outOfRangeWarning(path, k, ini.readString(k.section, key), def));
    }
}

} // namespace

MotorIniValues MotorIni::read(const QString &path, const MotorIniValues &current, QStringList *warnings)
{
    IniFile ini(IniFile::Decimals::Locale);
    ini.load(path);
    // v starts from defaults rather than from current. Only CurHandlingSpeed is carried over from
    // current.
    const MotorIniValues d;
    MotorIniValues v;
    v.SetupJoystick = ini.readString(setup, QStringLiteral("Joystickgeschwindigkeit"), d.SetupJoystick);
    v.SetupStrom = ini.readString(setup, QStringLiteral("Strom"), d.SetupStrom);
    v.SetupRampen = ini.readString(setup, QStringLiteral("Rampen"), d.SetupRampen);
    v.SetupMode = ini.readString(setup, QStringLiteral("Mode"), d.SetupMode);
    v.SetupMicrostep = ini.readString(setup, microstepKey, d.SetupMicrostep);
    // Any text other than "0" reads as on. A missing key reads as off.
    v.AutoRefRun = ini.readString(autoRef, QStringLiteral("Schalter"), QStringLiteral("0")) != u"0";
    v.EndPosSpeedText = ini.readString(endPos, QStringLiteral("Geschwindigkeit"), d.EndPosSpeedText);
    v.EndPosDirectionText = ini.readString(endPos, QStringLiteral("Richtung"), d.EndPosDirectionText);
    v.DA58Kanal = ini.readString(da58, QStringLiteral("Kanal"), d.DA58Kanal);
    v.MotorBaudText = ini.readString(motor, QStringLiteral("MotorBaud"), d.MotorBaudText);
    readNumbers(ini, path, v, warnings);
    v.CurHandlingSpeed = current.CurHandlingSpeed;
    return v;
}

bool MotorIni::write(const QString &path, const MotorIniValues &v, QString *failureMessage)
{
    IniFile ini(IniFile::Decimals::Locale);
    // The existing file is loaded first, so keys this code does not write are kept on save.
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
    ini.writeInt(tableTravel, QStringLiteral("Richtung"), v.MotorDirection);
    ini.writeFloat(smallest, QStringLiteral("Microstep"), v.MicroStepMM);
    ini.writeString(da58, QStringLiteral("Kanal"), v.DA58Kanal);
    return ini.save(path, failureMessage);
}

QString MotorIni::path()
{
    return QDir(globals::AppDir).filePath(QStringLiteral("Motor.ini"));
}

namespace {

// Reads Motor.ini from AppDir into `MotorSettings` and tells the user of values that were
// replaced by their defaults.
void readIntoSettings()
{
    QStringList warnings;
    // The current settings are passed in, so CurHandlingSpeed survives the reload.
    MotorSettings = MotorIni::read(MotorIni::path(), MotorSettings, &warnings);
    if (!warnings.isEmpty())
        showWarning(warnings.join(QLatin1Char('\n')));
}

// Writes `MotorSettings` to Motor.ini in AppDir; a failure keeps the old file and is told.
bool writeFromSettings()
{
    QString failure;
    if (MotorIni::write(MotorIni::path(), MotorSettings, &failure))
        return true;
    showError(failure);
    return false;
}

} // namespace

void ReadMotorIni(TMotor1 &motor)
{
    readIntoSettings();
    // Only the motor type is copied to the driver. FStepsPerMM is not touched here.
    motor.FMotorTyp = MotorSettings.MotorTyp;
}

bool WriteMotorIni(TMotor1 &motor)
{
    // The driver's type is stored into the settings before they are written, so the saved type is
    // the one in use.
    MotorSettings.MotorTyp = motor.FMotorTyp;
    return writeFromSettings();
}
