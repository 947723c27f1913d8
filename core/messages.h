// The program's own texts that have no slot in the dictionary: messages about files,
// devices, the database and start-up, and captions the dictionary lacks. Each is one row of
// a table with its German and its English text side by side (messages.cpp); the current
// language (globals::LangNo) picks the column. Use:
//
//     showError(msgText(Msg::DeviceLost).arg(com));       // "%1", "%2": QString::arg
//     button->setText(TextRef(Msg::PrintGraphCaption).text());
//
// Rules: a new visible text of the program goes here (or into the dictionary with a named
// slot, textslots.h), never as a literal at the call site and never behind a language
// branch. Add the id to the enum and its row at the same place in the table; a compile-time
// check keeps both in step, a test fails on a row without both languages or with
// placeholders that differ between them.
#pragma once

#include "textslots.h"

#include <QString>
#include <QtGlobal>

enum class Msg : int {
    // --- Start-up and the database file ------------------------------------------------------------
    NoDatabase,
    NoDatabaseChosen,
    CopyOntoItself,
    DatabaseFileName,           // file dialog filter

    // --- Database and file errors told as sentences: what happened, which file, what to do ---------
    DatabaseFileMissing,        // %1 file
    DatabaseIsFolder,           // %1 path
    DatabaseNotRegularFile,     // %1 path
    DatabaseFileReadOnly,       // %1 file
    DatabaseInUse,              // %1 file
    DatabaseFolderNotWritable,  // %1 file
    DatabaseNotOpen,
    DatabaseBusyWithChange,
    DatabaseLocked,             // %1 file
    DatabaseDiskFull,           // %1 file
    DatabaseReadOnly,           // %1 file
    DatabaseNotADatabase,       // %1 file
    DatabaseIoError,            // %1 file
    DatabaseDamaged,            // %1 file
    DatabaseCannotOpen,         // %1 file
    DatabaseOtherError,         // %1 file
    DatabaseCopyFailed,         // %1 target file
    DatabaseCopyNotStored,      // %1 target file
    DatabaseNotOurs,            // %1 file
    DatabaseUnreadable,         // %1 file
    DatabaseDoesNotMatch,       // %1 file
    DatabaseTableMissing,       // %1 table
    DatabaseCannotCreateTable,  // %1 table
    DatabaseCannotCreate,       // %1 file
    DatabaseAlreadyExists,      // %1 file
    TableLacksField,            // %1 table, %2 field
    FieldStoredAs,              // %1 field, %2 table, %3 stored type, %4 expected type
    FieldNotCounterKey,         // %1 field, %2 table
    FieldOutOfPlace,            // %1 field, %2 table
    TableLacksIndex,            // %1 table, %2 index
    IndexDiffers,               // %1 index, %2 table
    EngineDetail,               // %1 the engine's own text
    FileNotWritten,             // %1 file, %2 reason

    // --- Main window -------------------------------------------------------------------------------
    LogOnHint,
    InfoHint,
    EditDictionaryMenu,

    // --- Options window ----------------------------------------------------------------------------
    InvertXOption,
    CorrectionOption,

    // --- Measured-values editor and measurement list -----------------------------------------------
    CorrectionCaption,
    CorrectionHint,
    UndoCorrectionCaption,
    UndoCorrectionHint,
    MeasurementMissing,         // %1 measurement key
    ExportMeasurementsHint,
    ListExportCaption,
    ListExportHint,
    BatchViewCaption,
    BatchViewHint,
    OverlayCaption,
    OverlayHint,
    CurveAnalysisCaption,
    CurveAnalysisHint,

    // --- Graph window tool bar ---------------------------------------------------------------------
    PrintGraphCaption,
    TicksCaption,
    ToleranceCaption,
    MeasuredValuesCaption,
    LimitDepthCaption,
    AxisFormatHint,

    // --- Manual motor window -----------------------------------------------------------------------
    ConnectMotorHint,
    CloseMotorHint,
    LimitSwitchOpenerCaption,
    LimitSwitchOpenerHint,
    LimitSwitchCloserCaption,
    LimitSwitchCloserHint,
    TowardMotor,
    AwayFromMotor,
    SaveAsOpticsPosition,
    SaveAsHeadPosition,
    MotorPortChangeHint,
    MotorValueFitted,           // %1 what, %2 value asked for, %3 value sent
    MotorSpeed,
    MotorSpeedByte,
    MotorAcceleration,
    AllSwitchesClosed,
    Switches13Closed,
    Switches23Closed,
    Switch3Closed,
    Switches12Closed,
    Switch1Closed,
    Switch2Closed,
    NoSwitchClosed,

    // --- Instruments and serial ports --------------------------------------------------------------
    DeviceWithoutLineSettings,  // %1 device code
    NotAnInteger,               // %1 text
    NotANumber,                 // %1 text

    // --- Names of delivered list rows (verdicts, devices, motor controllers); %1 is the row's code ---
    VerdictPassed,
    VerdictFailed,
    NoDeviceName,
    LineDeviceName,             // %1 code
    InstrumentName,             // %1 code
    TwoValueInstrumentName,     // %1 code
    RotaryDriveName,            // %1 code
    AmplifierName,              // %1 code
    IbriTwoChannelsName,        // %1 code
    AfgTwoValuesName,           // %1 code
    MavTwoValuesName,           // %1 code
    MicrotestTwoValuesName,     // %1 code
    HeidenhainChannelBName,     // %1 code
    NoMotorName,
    AsciiControllerName,        // %1 code
    InputsControllerName,       // %1 code
    BinaryControllerName,       // %1 code
    BergerLahrControllerName,   // %1 code
    FmControllerName,           // %1 code
    HashControllerName,         // %1 code
    FastControllerName,         // %1 code
    PlainControllerName,        // %1 code

    // --- Serial ports and instruments --------------------------------------------------------------
    SerialNoSuchPort,           // %1 COM number
    SerialCannotOpen,           // %1 COM number, %2 reason
    SerialWriteFailed,          // %1 COM number
    DeviceLost,                 // %1 COM number
    BaudNotSupported,           // %1 COM number, %2 baud
    PortNotOpen,                // %1 COM number
    NoReading,                  // %1 COM number
    ChannelDevice,              // %1 channel letter, %2 device code, %3 COM number
    HpxInitFailed,              // %1 COM number
    HpxInitFailedOnCom,         // %1 COM number
    EmergencySwitch,
    NoValueRecognisedFirst,
    NoValueRecognised,
    SwitchAt180Computest,

    // --- Connection test of the device set-up window -----------------------------------------------
    ConnectionChannel,          // %1 channel letter, %2 device name, %3 COM number, %4 device path
    ConnectionTesting,          // %1 channel (ConnectionChannel)
    ConnectionOpened,           // %1 channel
    ConnectionFailed,           // %1 channel
    ComUnmapped,

    // --- Why a file could not be written (the %2 of FileNotWritten) --------------------------------
    ReasonDiskFull,
    ReasonNoPermission,
    ReasonReadOnlyFileSystem,
    ReasonDiskError,
    ReasonFolderMissing,
    ReasonCannotCreateFolder,
    ReasonIncomplete,
    ReasonFileMissing,
    ReasonCannotCreate,
    ReasonCannotReplace,

    // --- Settings files and help -------------------------------------------------------------------
    SettingOutOfRange,          // %1 file, %2 key and value, %3 lowest, %4 highest, %5 default
    HelpPageMissing,            // %1 page
    FactorMustBePositive,

    // --- Test-plan editor: captions the dictionary has no slot for ---------------------------------
    UnitXCaption,
    UnitYCaption,
    UnitY2Caption,
    AxisTitleXCaption,
    AxisTitleYCaption,
    AxisTitleY2Caption,
    SourceXCaption,
    SourceYCaption,
    SourceY2Caption,
    QuantityY2Caption,
    StartCaption,
    StopCaption,
    Sensor2Caption,
    StepListCaption,
    NominalValueCaption,
    TestForceCaption,
    LowerCaption,
    UpperCaption,
    StepWidthCaption,
    CycleKeepCaption,
    ProgramCaption,
    SwitchesTab,
    ParametersTab,
    ConversionXCaption,
    ConversionYCaption,
    ConversionY2Caption,
    ConversionNormal,
    ConversionAbsolute,
    ConversionInverse,
    StartS1Caption,
    StartS2Caption,
    StopS1Caption,
    StopS2Caption,
    SwitchOpen,
    SwitchShut,
    OnBlockCaption,
    EntryYCaption,
    EntryXCaption,
    ExitYCaption,
    ExitXCaption,
    FrameCaption,               // %1 frame number
    HistogramCaption,
    DeleteCaption,
    PrintCaption,
    PrintPlanCardHint,
    HelpPageName,               // %1 page number
    UpperLimitRange,            // %1 upper limit's field, %2 the lower limit, %3 lower limit's field

    // --- Device set-up window ----------------------------------------------------------------------
    ComPortsTestCaption,
    ComPortsTestHint,
    TestConnectionHint,
    CloseSetupHint,
    CorrectionFactorCaption,

    // --- Measurement list --------------------------------------------------------------------------
    StartHint,

    // --- Limits dialog of a sample -----------------------------------------------------------------
    SampleLimitsTitle,
    ToleranceLimitsGroup,
    LowerToleranceA,
    UpperToleranceA,
    LowerToleranceB,
    UpperToleranceB,
    StartTime,
    StartTravel,
    StartForce,
    MinValues,
    MaxValues,
    StopForce,
    StopTravel,
    StopTime,
    EditItem,                   // %1 what

    // --- Start refusals ----------------------------------------------------------------------------
    AlreadyRunning,             // %1 folder
    NoLockFile,                 // %1 folder, %2 lock file

    // --- Plan card ---------------------------------------------------------------------------------
    PlanCardTitle,
    DirectionUnset,
    MaxLowerCaption,
    MaxUpperCaption,
    Yes,
    No,

    // --- Reports: preview, print, PDF and JPEG -----------------------------------------------------
    ReportSavePdf,
    ReportSaveJpeg,
    ReportPdfFilter,            // file dialog filter
    ReportJpegFilter,           // file dialog filter
    ReportNoPrinter,
    ReportPrintFailed,          // %1 printer
    ReportPagePrefix,           // before the page number of the histogram report
    ReportTolerancesHeading,    // the tolerance block of the series statistics
    SeriesStatisticsCaption,    // measurement list: the series statistics report
    SeriesStatisticsHint,

    // --- Archive selection -------------------------------------------------------------------------
    SpreadsheetExportCaption,
    ArchiveSpreadsheetHint,
    ArchiveCancelling,
    NotADate,                   // %1 the text typed, %2 today's date as an example
    ArchiveListPlanTitle,
    ArchiveListTesterTitle,
    ArchiveListDateTitle,
    ArchiveListPagePrefix,
    // --- Print menu and the graph's print command -----------------------------------------------------
    ProtocolsPrinted,           // %1 the number of protocols printed
    NothingToPrint,
    // --- Batch view: captions the dictionary has no slot for -----------------------------------------
    GridCaption,
    ValueMarksCaption,
    PointMarkersCaption,
    NextHistogramCaption,

    // --- Single-curve analysis and multi-curve overlay ---------------------------------------------
    LeftSegmentHeading,
    RightSegmentHeading,
    AtXCaption,
    FramesCaption,
    // --- Master-data editors and the new-sample dialog ---------------------------------------------
    TextColumn,
    NumberColumn,
    MillimetreUnit,
    DegreeUnit,
    CopyScrewButton,
    CaptionOfField,             // %1 field number
    ShowOptionalField,          // %1 field number
    ZoomFactorColumn,
    ZoomCorrectionColumn,
    TypedNumberRefused,         // %1 field, %2 the typed text, %3 smallest magnitude, %4 largest
    TypedWholeNumberRefused,    // %1 field, %2 the typed text, %3 lowest, %4 highest
    TypedDateRefused,           // %1 field, %2 the typed text, %3 today as a date is typed
    SampleMissing,              // %1 sample key
    StepListsTitle,
    StepsColumn,
    StepCountLabel,
    StepWidthLabel,
    GenerateStepsButton,
    CloseStepsButton,
    NewStepsButton,
    RenumberStepsButton,
    NewStepListTitle,
    EnterStepsButton,
    StepsAlreadyThere,
    EditStrengthClassesItem,
    EditStepListsItem,
    AxisMaximumXColumn,
    AxisMaximumYColumn,
    // --- Sample header: what a click on a caption opens ----------------------------------------
    HeaderOpensNewSample,
    HeaderOpensPlanEditor,
    HeaderOpensCustomers,
    HeaderOpensScales,
    HeaderOpensVerdictTexts,
    // --- The run's storage and the measurement of an interrupted run ------------------------------
    RunStorageFailed,           // %1 the database's sentence, %2 what is stored (RunStoredPoints)
    RunStoredPoints,            // %1 points, %2 measurement number, %3 sample
    RunNotStarted,              // %1 why
    SampleDateNotStored,        // %1 why
    InterruptedRunFinished,     // %1 measurement number, %2 sample, %3 points
    InterruptedRunRemoved,      // %1 measurement number, %2 sample
    RotaryLimitClamped,         // %1 limit asked for, %2 limit sent
    // --- Help menu and the measurement list's export menu ------------------------------------------
    HelpMenuItem,
    ExportAllSeriesItem,

    Count  // keep last: the number of messages
};

// The text of `id` in the current language (globals::LangNo: 1 German, else English).
QString msgText(Msg id);
// The text of `id` in language `langNo` (1 German, any other value English).
QString msgText(Msg id, qint32 langNo);
// Number of messages, for tests that walk the table.
constexpr int MsgCount = int(Msg::Count);

// A visible text named by its dictionary slot or by its message: a row of a table of
// controls holds one for each caption or hint, whichever of the two places has the text.
class TextRef
{
public:
    constexpr TextRef(TextSlot slot) : m_slot(slot), m_isSlot(true) {}
    constexpr TextRef(Msg msg) : m_msg(msg), m_isSlot(false) {}
    // The text in the current language.
    QString text() const { return m_isSlot ? uiText(m_slot) : msgText(m_msg); }

private:
    TextSlot m_slot{};
    Msg m_msg{};
    bool m_isSlot;
};
