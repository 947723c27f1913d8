// The program-wide state shared by the windows, the data module, the drivers and the
// reports: paths, start-up and log-on state, the UI text table and language, run and
// device state, the colour scheme and the maker texts. Touched only from the GUI thread.
// Flags are 32-bit integers, -1 for true and 0 for false; everything starts zero or empty,
// the colours invalid until SetMakerTexts sets the scheme.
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

// --- Files and folders ---------------------------------------------------------------
inline QString AppDir;            // folder of userforms.ini, Motor.ini, logo.bmp, help pages
inline QString DatabaseFile;      // full path of the database file (LastDir/DataDir)
inline QString ProjectName;       // LastDir/projektname
inline QString ExportDir;         // initial folder of export and save dialogs (LastDir/Dir1)
inline QString ArchiveDir;        // LastDir/ZipDir
inline QString UserFormsIniPath;  // AppDir + "userforms.ini", rebuilt before each access

// --- Start-up, closing and log-on ----------------------------------------------------
inline qint32 NoDatabase = FlagFalse;   // start-up error: no usable database
inline qint32 AppClosing = FlagFalse;   // closing or replacing the database: change handlers return
inline QString LogonText;               // empty = nobody logged on, "99999" = quit

// --- Language and UI texts -----------------------------------------------------------
inline qint32 LangNo = 0;               // 1 German, any other value English
inline QString LangLetter;              // "d" or "e": the dictionary column of the language
inline qint32 LastLangNo = 0;           // LastDir/LastLanguage, kept only
inline std::array<QString, DictTextSlots> DictText;  // the UI text table, slots 0..999
// The text of UI slot `slot`; empty for a slot outside 0..999.
inline QString dictText(int slot)
{
    return slot >= 0 && slot < DictTextSlots ? DictText[std::size_t(slot)] : QString();
}

// --- Options of the station ----------------------------------------------------------
inline qint32 MotorConnected = FlagFalse;  // a motor controller is connected and may move
inline qint32 AutoExportOn = FlagFalse;    // write the automatic export line after each measurement
inline qint32 PortTraceOn = FlagFalse;     // Settings/LogFile: trace files of the instrument ports
inline qint32 KorrAllowed = FlagFalse;     // Settings/Korr
inline qint32 MotorCapType = 0;            // MCType/Type
inline qint32 MotorCapPlusGrad = 0;        // MCType/MCPlusGrad

// --- Current test plan and run -------------------------------------------------------
inline quint16 CurKraftModus = 0;          // run mode of the current plan (MessArt.KraftModus)
inline double InflexFraction = 0.0;        // MessArt.Prozent / 100 when positive, else 0
inline quint16 LastMotorPlanCode = 0;      // plan the motor was last set up for; NoMotorPlan = none
inline qint32 ContinueSeries = FlagFalse;  // the next run adds to the current measurement
inline QString SwitchState;                // last switch-contact state seen during a run
inline double ActiveLimitU = 0.0;          // upper limit of the active result field
inline double ActiveLimitL = 0.0;          // lower limit of the active result field
inline QString LastSeriesDate;             // date text of the last measurement (multi-curve protocols)
inline QString LastSeriesTime;             // time text of the last measurement

// --- Graph axes ----------------------------------------------------------------------
inline qint32 XAxisSource = 0;             // data column on the graph's X axis
inline qint32 YAxisSource = 0;             // data column on the graph's Y axis
inline qint32 Y2AxisSource = 0;            // second Y axis source; stays 0
inline qint32 SavedXAxisSource = 0;        // Ma/X, kept in the settings file only
inline qint32 SavedY1AxisSource = 0;       // Ma/Y1
inline qint32 SavedY2AxisSource = 0;       // Ma/Y2

// --- Instruments and motor -----------------------------------------------------------
inline quint16 DeviceCodeA = 0;            // device code of instrument channel A
inline quint16 DeviceCodeB = 0;            // device code of instrument channel B
inline quint16 ComPortA = 0;               // COM number of channel A (also its amplifier number)
inline quint16 ComPortB = 0;               // COM number of channel B
inline qint32 ComError = FlagFalse;        // opening a serial port failed
inline double CountsPerDegree = 0.0;       // encoder counts per degree of the rotary controller
inline qint32 AngleMode = FlagFalse;       // the motor works in degrees instead of millimetres
inline QString ForceUnitText;              // name of the Y unit of the force limit

// --- Motor speed measurement ---------------------------------------------------------
inline qint32 SpeedCheckOn = FlagFalse;
inline qint32 SpeedStartTaken = FlagFalse;
inline qint32 SpeedStopTaken = FlagFalse;
inline double SpeedStartPos = 0.0;
inline double SpeedStopPos = 0.0;
inline double MeasuredSpeed = 0.0;

// --- Maker texts (set by SetMakerTexts) ----------------------------------------------
inline QString CopyrightText;              // splash, info window, log-on header, a protocol footer
inline QString CompanyText;                // maker's name line: main caption, protocol footers
inline QString CompanyText2;               // second name line (info window)
inline QString AddressText;                // postal address line (info window)
inline QString WebText;                    // web line (info window)

// --- Colour scheme (set by SetMakerTexts) --------------------------------------------
inline QColor FormColor;                   // dialogs and windows, grid title backgrounds
inline QColor MainFormColor;               // main window and sample header window
inline QColor FieldColor;                  // edit fields, grid columns, panels, yes/no dialog
inline QColor ColumnColor;                 // grid columns of the zoom table and the sample list
inline QColor FrameColor;                  // the four evaluation frames on the graph
inline QColor StartFontColor;              // START button of the measurement list
inline QColor LabelFontColor;              // normal font of clickable labels
inline QColor LinkFontColor;               // tester label of the log-on dialog
inline QColor TitleFontColor;              // grid column titles in the dialogs

// A colour given as a 32-bit $00BBGGRR value.
QColor colorFromBgr(quint32 bbggrr);

// Sets the maker texts and the colour scheme to the program's values.
void SetMakerTexts();

// The "no database" message in language `langNo` (1 German, any other value English).
QString NoDatabaseText(qint32 langNo);

} // namespace globals
