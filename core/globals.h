// The program-wide state shared by the windows, the data module, the drivers and the
// reports: paths, start-up and log-on state, the UI text table and language, run and
// device state, the colour scheme and the maker texts. Touched only from the GUI thread.
// Flags are 32-bit integers, -1 for true and 0 for false; everything starts zero or empty,
// the colours invalid until SetMakerTexts sets the scheme. The state lives in a few groups,
// each with reset(); the names below each group refer into it.
#pragma once

#include <QColor>
#include <QString>
#include <QtGlobal>
#include <array>

namespace globals {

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

// --- Files and folders -------------------------------------------------------------------
struct Paths {
    QString AppDir;            // folder of userforms.ini, Motor.ini, logo.bmp, help pages
    QString DatabaseFile;      // full path of the database file (LastDir/DataDir)
    QString ProjectName;       // LastDir/projektname
    QString ExportDir;         // initial folder of export and save dialogs (LastDir/Dir1)
    QString ArchiveDir;        // LastDir/ZipDir
    QString UserFormsIniPath;  // AppDir + "userforms.ini", rebuilt before each access

    // Back to the start values.
    void reset() { *this = {}; }
};
inline Paths paths;
// The names callers use.
inline QString &AppDir = paths.AppDir;
inline QString &DatabaseFile = paths.DatabaseFile;
inline QString &ProjectName = paths.ProjectName;
inline QString &ExportDir = paths.ExportDir;
inline QString &ArchiveDir = paths.ArchiveDir;
inline QString &UserFormsIniPath = paths.UserFormsIniPath;

// --- Start-up, log-on, language and UI texts ---------------------------------------------
struct Session {
    // Start-up, closing and log-on
    qint32 NoDatabase = FlagFalse;   // start-up error: no usable database
    qint32 AppClosing = FlagFalse;   // closing or replacing the database: change handlers return
    QString LogonText;               // empty = nobody logged on, "99999" = quit

    // Language and UI texts
    qint32 LangNo = 0;               // 1 German, any other value English
    QString LangLetter;              // "d" or "e": the dictionary column of the language
    qint32 LastLangNo = 0;           // LastDir/LastLanguage, kept only
    std::array<QString, DictTextSlots> DictText;  // the UI text table, slots 0..999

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
inline qint32 &LastLangNo = session.LastLangNo;
inline std::array<QString, DictTextSlots> &DictText = session.DictText;
// The windows read the table through uiText() of textslots.h, by the slot's name.

// --- The station: options, instruments, motor and its speed measurement ------------------
struct Station {
    // Options of the station
    qint32 MotorConnected = FlagFalse;  // a motor controller is connected and may move
    qint32 AutoExportOn = FlagFalse;    // write the automatic export line after each measurement
    qint32 PortTraceOn = FlagFalse;     // Settings/LogFile: trace files of the instrument ports
    qint32 KorrAllowed = FlagFalse;     // Settings/Korr
    qint32 MotorCapType = 0;            // MCType/Type
    qint32 MotorCapPlusGrad = 0;        // MCType/MCPlusGrad

    // Instruments and motor
    quint16 DeviceCodeB = 0;            // device code of instrument channel B
    quint16 ComPortA = 0;               // COM number of channel A (also its amplifier number)
    quint16 ComPortB = 0;               // COM number of channel B
    qint32 ComError = FlagFalse;        // opening a serial port failed
    double CountsPerDegree = 0.0;       // encoder counts per degree of the rotary controller
    qint32 AngleMode = FlagFalse;       // the motor works in degrees instead of millimetres

    // Motor speed measurement
    qint32 SpeedCheckOn = FlagFalse;
    qint32 SpeedStartTaken = FlagFalse;
    qint32 SpeedStopTaken = FlagFalse;
    double SpeedStartPos = 0.0;
    double SpeedStopPos = 0.0;
    double MeasuredSpeed = 0.0;

    // Back to the start values.
    void reset() { *this = {}; }
};
inline Station station;
// The names callers use.
inline qint32 &MotorConnected = station.MotorConnected;
inline qint32 &AutoExportOn = station.AutoExportOn;
inline qint32 &PortTraceOn = station.PortTraceOn;
inline qint32 &KorrAllowed = station.KorrAllowed;
inline qint32 &MotorCapType = station.MotorCapType;
inline qint32 &MotorCapPlusGrad = station.MotorCapPlusGrad;
inline quint16 &DeviceCodeB = station.DeviceCodeB;
inline quint16 &ComPortA = station.ComPortA;
inline quint16 &ComPortB = station.ComPortB;
inline qint32 &ComError = station.ComError;
inline double &CountsPerDegree = station.CountsPerDegree;
inline qint32 &AngleMode = station.AngleMode;
inline qint32 &SpeedCheckOn = station.SpeedCheckOn;
inline qint32 &SpeedStartTaken = station.SpeedStartTaken;
inline qint32 &SpeedStopTaken = station.SpeedStopTaken;
inline double &SpeedStartPos = station.SpeedStartPos;
inline double &SpeedStopPos = station.SpeedStopPos;
inline double &MeasuredSpeed = station.MeasuredSpeed;

// --- The current test plan, run and graph axes -------------------------------------------
struct Run {
    // Current test plan and run
    quint16 CurKraftModus = 0;          // run mode of the current plan (MessArt.KraftModus)
    quint16 LastMotorPlanCode = 0;      // plan the motor was last set up for; NoMotorPlan = none
    qint32 ContinueSeries = FlagFalse;  // the next run adds to the current measurement
    QString LastSeriesDate;             // date text of the last measurement (multi-curve protocols)
    QString LastSeriesTime;             // time text of the last measurement
    QString MultiCurveFromNr;           // MessungNr of the first curve of the overlay (protocols)
    QString MultiCurveToNr;             // MessungNr of its last curve

    // Graph axes
    qint32 XAxisSource = 0;             // data column on the graph's X axis
    qint32 YAxisSource = 0;             // data column on the graph's Y axis
    qint32 Y2AxisSource = 0;            // second Y axis source; stays 0
    qint32 SavedXAxisSource = 0;        // Ma/X, kept in the settings file only
    qint32 SavedY1AxisSource = 0;       // Ma/Y1
    qint32 SavedY2AxisSource = 0;       // Ma/Y2

    // Back to the start values.
    void reset() { *this = {}; }
};
inline Run run;
// The names callers use.
inline quint16 &CurKraftModus = run.CurKraftModus;
inline quint16 &LastMotorPlanCode = run.LastMotorPlanCode;
inline qint32 &ContinueSeries = run.ContinueSeries;
inline QString &LastSeriesDate = run.LastSeriesDate;
inline QString &LastSeriesTime = run.LastSeriesTime;
inline QString &MultiCurveFromNr = run.MultiCurveFromNr;
inline QString &MultiCurveToNr = run.MultiCurveToNr;
inline qint32 &XAxisSource = run.XAxisSource;
inline qint32 &YAxisSource = run.YAxisSource;
inline qint32 &Y2AxisSource = run.Y2AxisSource;
inline qint32 &SavedXAxisSource = run.SavedXAxisSource;
inline qint32 &SavedY1AxisSource = run.SavedY1AxisSource;
inline qint32 &SavedY2AxisSource = run.SavedY2AxisSource;

// --- Maker texts and colour scheme (set by SetMakerTexts) --------------------------------
struct Look {
    // Maker texts (set by SetMakerTexts)
    QString CopyrightText;              // splash, info window, log-on header, a protocol footer
    QString CompanyText;                // maker's name line: main caption, protocol footers
    QString CompanyText2;               // second name line (info window)
    QString AddressText;                // postal address line (info window)
    QString WebText;                    // web line (info window)

    // Colour scheme (set by SetMakerTexts)
    QColor FormColor;                   // dialogs and windows, grid title backgrounds
    QColor MainFormColor;               // main window and sample header window
    QColor FieldColor;                  // edit fields, grid columns, panels, yes/no dialog
    QColor ColumnColor;                 // grid columns of the zoom table and the sample list
    QColor FrameColor;                  // the four evaluation frames on the graph
    QColor StartFontColor;              // START button of the measurement list
    QColor LabelFontColor;              // normal font of clickable labels
    QColor LinkFontColor;               // tester label of the log-on dialog
    QColor TitleFontColor;              // grid column titles in the dialogs

    // Back to the start values.
    void reset() { *this = {}; }
};
inline Look look;
// The names callers use.
inline QString &CopyrightText = look.CopyrightText;
inline QString &CompanyText = look.CompanyText;
inline QString &CompanyText2 = look.CompanyText2;
inline QString &AddressText = look.AddressText;
inline QString &WebText = look.WebText;
inline QColor &FormColor = look.FormColor;
inline QColor &MainFormColor = look.MainFormColor;
inline QColor &FieldColor = look.FieldColor;
inline QColor &ColumnColor = look.ColumnColor;
inline QColor &FrameColor = look.FrameColor;
inline QColor &StartFontColor = look.StartFontColor;
inline QColor &LabelFontColor = look.LabelFontColor;
inline QColor &LinkFontColor = look.LinkFontColor;
inline QColor &TitleFontColor = look.TitleFontColor;

// Every group back to its start values (tests do this before each test function).
void resetAll();

// A colour given as a 32-bit $00BBGGRR value.
QColor colorFromBgr(quint32 bbggrr);

// Sets the maker texts and the colour scheme to the program's values.
void SetMakerTexts();

// The "no database" message in language `langNo` (1 German, any other value English).
QString NoDatabaseText(qint32 langNo);

} // namespace globals
