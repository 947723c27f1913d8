// The program-wide state shared by the windows, the data module, the drivers and the
// reports: paths, start-up and log-on state, the UI text table and language, run and
// device state, the colour scheme and the maker texts. Touched only from the GUI thread.
// Flags are 32-bit integers, -1 for true and 0 for false; everything starts zero or empty,
// the colours invalid until SetMakerTexts sets the scheme. The state lives in a few groups;
// the names below each group refer into it. A value one class writes lives in a group that
// class owns (OwnedBy): everyone else reads it through a const name, so the compiler keeps
// the one writer. The groups with several writers have writable names, and
// tools/globals-owners.txt says who may write them.
#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>
#include <array>

// The classes that own a group of the state below.
class DeviceSetup;
class Session;
class SpeedCheck;
class TFDict;
class TFormComDev;
class TFormStart;
class TMultiCurve;
namespace userforms {
struct SettingsFileReader;   // the settings file's readers (userformssettings.cpp)
}

namespace globals {

struct MakerTexts;           // SetMakerTexts (globals.cpp)
struct ForTests;

// Every group back to its start values (tests do this before each test function).
void resetAll();

// Flags: -1 = true, 0 = false; any nonzero value reads as true.
constexpr qint32 FlagTrue = -1;
constexpr qint32 FlagFalse = 0;
constexpr qint32 toFlag(bool value) { return value ? FlagTrue : FlagFalse; }
constexpr bool isSet(qint32 flag) { return flag != 0; }

// Language codes: 1 is German, every other value is English (2 is written for English).
constexpr qint32 LangGerman = 1;
constexpr qint32 LangEnglish = 2;
constexpr bool isGerman(qint32 langNo) { return langNo == LangGerman; }

// Number of slots of the UI text table.
constexpr int DictTextSlots = 1000;

// Value of LastMotorPlanCode when the motor was not set up for any plan.
constexpr quint16 NoMotorPlan = 9999;

// --- Values one owner writes -------------------------------------------------------------
// A group of values the whole program reads and exactly one class writes. Readers see the
// values through the const names below; `Owner` alone reaches them writable (write()), and
// resetAll puts them back. Owner `void` means nothing in the program writes them.
template <typename Values, typename Owner>
class OwnedBy
{
public:
    constexpr OwnedBy() = default;
    OwnedBy(const OwnedBy &) = delete;
    OwnedBy &operator=(const OwnedBy &) = delete;

    constexpr const Values &read() const { return m_values; }

private:
    friend Owner;
    friend struct ForTests;   // the tests' own way to set the state up; not in the program
    friend void resetAll();

    constexpr Values &write() { return m_values; }
    void reset() { m_values = {}; }

    Values m_values{};
};

// --- Files and folders -------------------------------------------------------------------
struct Paths {
    QString AppDir;            // folder of userforms.ini, Motor.ini, logo.bmp, help pages
    QString DatabaseFile;      // full path of the database file (LastDir/DataDir)
    QString ExportDir;         // initial folder of export and save dialogs (LastDir/Dir1)

    // Back to the start values.
    void reset() { *this = {}; }
};
inline Paths paths;
// The names callers use.
inline QString &AppDir = paths.AppDir;
inline QString &DatabaseFile = paths.DatabaseFile;
inline QString &ExportDir = paths.ExportDir;

// --- Start-up, log-on and language -------------------------------------------------------
struct Session {
    // Start-up, closing and log-on
    qint32 NoDatabase = FlagFalse;   // start-up error: no usable database
    qint32 AppClosing = FlagFalse;   // closing or replacing the database: change handlers return
    QString LogonText;               // empty = nobody logged on, "99999" = quit

    // Language
    qint32 LangNo = 0;               // 1 German, any other value English
    QString LangLetter;              // "d" or "e": the dictionary column of the language

    // Back to the start values.
    void reset() { *this = {}; }
};
inline Session session;
// The names callers use.
inline qint32 &NoDatabase = session.NoDatabase;
inline qint32 &AppClosing = session.AppClosing;
inline QString &LogonText = session.LogonText;
inline qint32 &LangNo = session.LangNo;
inline QString &LangLetter = session.LangLetter;

// --- Ports, run and motor ----------------------------------------------------------------
struct Station {
    qint32 ComError = FlagFalse;        // opening a serial port failed
    quint16 LastMotorPlanCode = 0;      // plan the motor was last set up for; NoMotorPlan = none

    // Back to the start values.
    void reset() { *this = {}; }
};
inline Station station;
// The names callers use.
inline qint32 &ComError = station.ComError;
inline quint16 &LastMotorPlanCode = station.LastMotorPlanCode;

// --- Read from the settings file (userformssettings.cpp) ---------------------------------
struct SettingsFileValues {
    QString ProjectName;                // LastDir/projektname
    QString ArchiveDir;                 // LastDir/ZipDir
    QString UserFormsIniPath;           // AppDir + "userforms.ini", rebuilt before each access
    qint32 LastLangNo = 0;              // LastDir/LastLanguage, kept only
    qint32 PortTraceOn = FlagFalse;     // Settings/LogFile: trace files of the instrument ports
    qint32 KorrAllowed = FlagFalse;     // Settings/Korr
    qint32 MotorCapType = 0;            // MCType/Type
    qint32 MotorCapPlusGrad = 0;        // MCType/MCPlusGrad
};
inline OwnedBy<SettingsFileValues, userforms::SettingsFileReader> settingsFile;
inline const QString &ProjectName = settingsFile.read().ProjectName;
inline const QString &ArchiveDir = settingsFile.read().ArchiveDir;
inline const QString &UserFormsIniPath = settingsFile.read().UserFormsIniPath;
inline const qint32 &LastLangNo = settingsFile.read().LastLangNo;
inline const qint32 &PortTraceOn = settingsFile.read().PortTraceOn;
inline const qint32 &KorrAllowed = settingsFile.read().KorrAllowed;
inline const qint32 &MotorCapType = settingsFile.read().MotorCapType;
inline const qint32 &MotorCapPlusGrad = settingsFile.read().MotorCapPlusGrad;

// --- The UI text table, loaded by the dictionary in the chosen language ------------------
struct UiTexts {
    std::array<QString, DictTextSlots> DictText;  // slots 0..999
};
inline OwnedBy<UiTexts, ::TFDict> uiTexts;
inline const std::array<QString, DictTextSlots> &DictText = uiTexts.read().DictText;
// The windows read the table through uiText() of textslots.h, by the slot's name.

// --- Followed by the session: the stored options and the current plan's run mode ---------
struct SessionValues {
    qint32 MotorConnected = FlagFalse;  // a motor controller is connected and may move
    qint32 AutoExportOn = FlagFalse;    // write the automatic export line after each measurement
    quint16 CurKraftModus = 0;          // run mode of the current plan (MessArt.KraftModus)
};
inline OwnedBy<SessionValues, ::Session> sessionValues;
inline const qint32 &MotorConnected = sessionValues.read().MotorConnected;
inline const qint32 &AutoExportOn = sessionValues.read().AutoExportOn;
inline const quint16 &CurKraftModus = sessionValues.read().CurKraftModus;

// --- The opened instrument channels (channel A's device code is the settings record's) ---
struct Channels {
    quint16 DeviceCodeB = 0;            // device code of instrument channel B
    quint16 ComPortA = 0;               // COM number of channel A (also its amplifier number)
    quint16 ComPortB = 0;               // COM number of channel B
    double CountsPerDegree = 0.0;       // encoder counts per degree of the rotary controller
};
inline OwnedBy<Channels, ::DeviceSetup> channels;
inline const quint16 &DeviceCodeB = channels.read().DeviceCodeB;
inline const quint16 &ComPortA = channels.read().ComPortA;
inline const quint16 &ComPortB = channels.read().ComPortB;
inline const double &CountsPerDegree = channels.read().CountsPerDegree;

// --- The device set-up window's mm or angle choice ---------------------------------------
struct DeviceWindowValues {
    qint32 AngleMode = FlagFalse;       // the motor works in degrees instead of millimetres
};
inline OwnedBy<DeviceWindowValues, ::TFormComDev> deviceWindow;
inline const qint32 &AngleMode = deviceWindow.read().AngleMode;

// --- The motor speed measurement ---------------------------------------------------------
struct SpeedValues {
    qint32 SpeedCheckOn = FlagFalse;
    qint32 SpeedStartTaken = FlagFalse;
    qint32 SpeedStopTaken = FlagFalse;
    double SpeedStartPos = 0.0;
    double SpeedStopPos = 0.0;
    double MeasuredSpeed = 0.0;
};
inline OwnedBy<SpeedValues, ::SpeedCheck> speedValues;
inline const qint32 &SpeedCheckOn = speedValues.read().SpeedCheckOn;
inline const qint32 &SpeedStartTaken = speedValues.read().SpeedStartTaken;
inline const qint32 &SpeedStopTaken = speedValues.read().SpeedStopTaken;
inline const double &SpeedStartPos = speedValues.read().SpeedStartPos;
inline const double &SpeedStopPos = speedValues.read().SpeedStopPos;
inline const double &MeasuredSpeed = speedValues.read().MeasuredSpeed;

// --- The overlay of several curves, named for the protocols ------------------------------
struct OverlayValues {
    QString MultiCurveFromNr;           // MessungNr of the first curve of the overlay
    QString MultiCurveToNr;             // MessungNr of its last curve
    QString LastSeriesDate;             // date text of the last measurement
    QString LastSeriesTime;             // time text of the last measurement
};
inline OwnedBy<OverlayValues, ::TMultiCurve> overlayValues;
inline const QString &MultiCurveFromNr = overlayValues.read().MultiCurveFromNr;
inline const QString &MultiCurveToNr = overlayValues.read().MultiCurveToNr;
inline const QString &LastSeriesDate = overlayValues.read().LastSeriesDate;
inline const QString &LastSeriesTime = overlayValues.read().LastSeriesTime;

// --- The graph's axis sources kept by the main window's close for the settings file ------
struct SavedAxes {
    qint32 SavedXAxisSource = 0;        // Ma/X
    qint32 SavedY1AxisSource = 0;       // Ma/Y1
    qint32 SavedY2AxisSource = 0;       // Ma/Y2
};
inline OwnedBy<SavedAxes, ::TFormStart> savedAxes;
inline const qint32 &SavedXAxisSource = savedAxes.read().SavedXAxisSource;
inline const qint32 &SavedY1AxisSource = savedAxes.read().SavedY1AxisSource;
inline const qint32 &SavedY2AxisSource = savedAxes.read().SavedY2AxisSource;

// --- Read by the run and the graph; the program leaves them at their start values --------
struct RunInputs {
    qint32 ContinueSeries = FlagFalse;  // the next run adds to the current measurement
    qint32 XAxisSource = 0;             // data column on the graph's X axis
    qint32 YAxisSource = 0;             // data column on the graph's Y axis
    qint32 Y2AxisSource = 0;            // second Y axis source
};
inline OwnedBy<RunInputs, void> runInputs;
inline const qint32 &ContinueSeries = runInputs.read().ContinueSeries;
inline const qint32 &XAxisSource = runInputs.read().XAxisSource;
inline const qint32 &YAxisSource = runInputs.read().YAxisSource;
inline const qint32 &Y2AxisSource = runInputs.read().Y2AxisSource;

// --- Maker texts and colour scheme (set by SetMakerTexts) --------------------------------
struct Look {
    // Maker texts
    QString CopyrightText;              // splash, info window, log-on header, a protocol footer
    QString CompanyText;                // maker's name line: main caption, protocol footers
    QString CompanyText2;               // second name line (info window)
    QString AddressText;                // postal address line (info window)
    QString WebText;                    // web line (info window)

    // Colour scheme
    QColor FormColor;                   // dialogs and windows, grid title backgrounds
    QColor MainFormColor;               // main window and sample header window
    QColor FieldColor;                  // edit fields, grid columns, panels, yes/no dialog
    QColor ColumnColor;                 // grid columns of the zoom table and the sample list
    QColor FrameColor;                  // the four evaluation frames on the graph
    QColor StartFontColor;              // START button of the measurement list
    QColor LabelFontColor;              // normal font of clickable labels
    QColor LinkFontColor;               // tester label of the log-on dialog
    QColor TitleFontColor;              // grid column titles in the dialogs
};
inline OwnedBy<Look, MakerTexts> look;
inline const QString &CopyrightText = look.read().CopyrightText;
inline const QString &CompanyText = look.read().CompanyText;
inline const QString &CompanyText2 = look.read().CompanyText2;
inline const QString &AddressText = look.read().AddressText;
inline const QString &WebText = look.read().WebText;
inline const QColor &FormColor = look.read().FormColor;
inline const QColor &MainFormColor = look.read().MainFormColor;
inline const QColor &FieldColor = look.read().FieldColor;
inline const QColor &ColumnColor = look.read().ColumnColor;
inline const QColor &FrameColor = look.read().FrameColor;
inline const QColor &StartFontColor = look.read().StartFontColor;
inline const QColor &LabelFontColor = look.read().LabelFontColor;
inline const QColor &LinkFontColor = look.read().LinkFontColor;
inline const QColor &TitleFontColor = look.read().TitleFontColor;

// A colour given as a 32-bit $00BBGGRR value.
QColor colorFromBgr(quint32 bbggrr);

// Sets the maker texts and the colour scheme to the program's values.
void SetMakerTexts();

// The "no database" message in language `langNo` (1 German, any other value English).
QString NoDatabaseText(qint32 langNo);

} // namespace globals
