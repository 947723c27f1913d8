// The slots of the UI text table that the program shows, each named once by its meaning.
//
// The texts are rows of the delivered dictionary (data/tables/dictionary.tsv: the row with
// code k holds slot k-1), each with its German and its English text; the language switch
// loads one column into globals::DictText. Use:
//
//     label->setText(uiText(TextSlot::SampleListTitle));
//
// Rules: never write a slot number at a call site; a window that needs a new text adds its
// name here (in its window's group) together with its dictionary row in both languages.
// A test (tests/db/tst_standarddatabase) reads this file and fails on a name whose row is
// empty in either language of the delivered database, or on a slot named twice, so keep one
// enumerator per line as `Name = number,`. A slot shared by several windows sits in the
// group of shared texts. Texts that have no slot (the program's own messages, captions the
// dictionary lacks) live in the two-language table of core/messages.h.
#pragma once

#include <QString>

#include <cstddef>

enum class TextSlot : int {
    // --- Shared by several windows: buttons, field and column captions -------------------
    BackButton = 667,             // closes a window ("zurück")
    CloseButton = 94,
    NameCaption = 92,             // "Bezeichnung"
    RunModeCaption = 93,
    NumberCaption = 77,           // measurement / point number
    TimeCaption = 79,
    PointCountCaption = 76,
    MinCaption = 105,
    MaxCaption = 106,
    MeanCaption = 107,
    StatisticsMaxCaption = 80,
    TravelAtMaxCaption = 314,
    RangeCaption = 315,
    RemarkCaption = 288,
    UnitCaption = 188,
    EditListHint = 612,           // right click on a lookup box edits its list
    SpeedCaption = 426,
    AccelerationCaption = 427,
    CyclesCaption = 287,
    TestPlanCaption = 2,
    InstrumentCaption = 237,
    LimitCurveCaption = 291,
    SaveFileTitle = 692,          // title of the export save dialogs
    TolerancesCaption = 684,
    StatisticsCaption = 113,
    PointRangeCaption = 316,
    RangeFromCaption = 317,
    RangeToCaption = 318,
    ExportTextHint = 115,
    GridLinesHint = 55,           // the batch view's and the overlay's grid toggles
    TolerancesHint = 121,         // toggles of tolerance lines and curves in the views
    SaveBitmapCaption = 69,       // the views' bitmap save
    SaveBitmapHint = 68,
    SaveBitmapTitle = 272,
    CheckInstrument = 47,         // run status after connecting; a rotary-drive position that is no number
    OverloadMessage = 46,

    // --- Data navigator buttons (first, prior, next, last, insert, delete, edit, post,
    //     cancel, refresh) ---------------------------------------------------------------
    NavigatorFirstHint = 403,
    NavigatorPriorHint = 404,
    NavigatorNextHint = 405,
    NavigatorLastHint = 406,
    NavigatorInsertHint = 407,
    NavigatorDeleteHint = 408,
    NavigatorEditHint = 409,
    NavigatorPostHint = 410,
    NavigatorCancelHint = 411,
    NavigatorRefreshHint = 412,

    // --- Field display labels set by the language switch --------------------------------
    AdditionalInfoLabel = 191,
    MarkedLabel = 543,
    TravelAtMaxLabel = 710,
    CurvesCaption = 276,           // number of curves of a plan
    ToleranceCurveLabel = 170,
    LowerYLabel = 366,
    UpperYLabel = 367,
    LowerXLabel = 368,
    UpperXLabel = 369,
    DecimalsLabel = 695,
    TensileStrengthLabel = 600,
    SensorNameLabel = 671,
    SensorChannelLabel = 672,      // also the caption of channels 3 and 4 in the device set-up
    SensorMaxValueLabel = 673,
    CalibrationValueLabel = 709,
    OuterDiameterLabel = 675,
    FlankDiameterLabel = 676,
    CoreDiameterLabel = 677,
    PitchLabel = 592,
    FlankAngleLabel = 678,
    InnerBearingLabel = 679,
    OuterBearingLabel = 680,
    ScrewRemarkLabel = 594,
    NutRemarkLabel = 595,
    ClampingLengthLabel = 598,
    CustomerLine2Label = 129,
    CustomerStreetLabel = 130,
    CustomerTownLabel = 131,

    // --- Main window: tool bar hints, menu captions, title --------------------------------
    NewSampleHint = 10,
    OpenDatabaseCommand = 655,     // tool bar hint, menu item, open dialog title
    CopyDatabaseCommand = 656,     // tool bar hint, menu item, save dialog title
    CopyDatabaseTitleEnd = 657,    // follows CopyDatabaseCommand in the save dialog title
    SettingsCommand = 30,          // tool bar hint and menu caption
    SearchArchiveHint = 14,
    GraphWindowHint = 7,
    SampleListHint = 11,
    MeasurementListHint = 8,
    PrintHint = 9,
    MotorReferenceHint = 16,
    MotorStopHint = 184,
    ExitCommand = 548,             // tool bar hint, log-on quit button
    ToleranceCurvesCommand = 12,
    CompanyAddressCommand = 35,    // menu item and title of the options window
    VerdictTextsCommand = 330,
    InterfacesCommand = 36,
    MaintenanceCommand = 37,
    FieldCaptionsCommand = 38,
    FileMenu = 399,
    MotorFunctionsMenu = 304,
    DatabaseMenu = 687,            // also "Database: <file>" in the main window title
    ExitMenu = 114,
    SampleListTitle = 72,
    MeasurementListTitle = 73,
    GraphWindowTitle = 27,
    NoTestPlanMessage = 29,
    DatabaseOpenFailed = 413,

    // --- Sample header window ---------------------------------------------------------------
    SampleRemarkHint = 706,

    // --- Log-on dialog and tester window ----------------------------------------------------
    LogOnTitle = 485,
    ChooseNameLabel = 549,
    PasswordLabel = 943,
    WrongPassword = 942,
    TestersTitle = 33,
    NewPasswordLabel = 944,
    RepeatPasswordLabel = 945,
    ApplyPasswordButton = 946,
    PasswordsDiffer = 551,
    PasswordChanged = 552,
    RightRefused = 941,
    RightMeasure = 947,            // the twelve rights, in the order of their numbers
    RightPrint = 948,
    RightNewSample = 949,
    RightChangePlan = 950,
    RightNewPlan = 951,
    RightManageTesters = 952,
    RightDeleteMeasurement = 953,
    RightEditValues = 954,
    RightDeleteSamples = 955,
    RightAuditView = 956,
    RightExport = 957,
    RightMarkDeleted = 958,

    // --- Options and protocol header window -------------------------------------------------
    ProtocolHeaderCaption = 306,
    OptionsCaption = 394,
    ProtocolTitleLabel = 103,
    ProtocolSubtitleLabel = 104,
    HintsOption = 222,
    AutoExportOption = 223,
    MotorConnectedOption = 225,    // also the motor box of the device set-up
    ArchiveZipOption = 229,
    ArchiveZipHint1 = 230,
    ArchiveZipHint2 = 231,
    ArchiveZipHint3 = 232,
    LogoOption = 392,
    LogoHint = 393,
    LogoMissing = 391,
    ShowMaxOption = 499,
    ShowMaxHint = 500,
    StartSortDateOption = 501,
    StartSortDateHint = 502,
    LabFunctionsOption = 699,
    LabFunctionsHint1 = 700,
    LabFunctionsHint2 = 701,
    ArchiveFolderMissing = 666,

    // --- Database maintenance -----------------------------------------------------------------
    MaintenanceTitle = 310,
    ReorganiseButton = 309,
    ReorganiseHint1 = 311,
    ReorganiseHint2 = 312,
    ReorganiseHint3 = 313,
    DeleteAllDataButton = 178,
    DeleteAllDataQuestion = 179,
    DeleteAllDataConfirm = 180,
    ReorganiseWorking = 243,
    ReorganiseDone = 245,
    ReorganiseFinished = 242,
    ReorganiseFailed = 244,

    // --- Test-plan editor ---------------------------------------------------------------------
    PlanEditorTitle = 40,
    GraphSaveOption = 0,           // also the plan card
    GraphSaveHint1 = 140,
    GraphSaveHint2 = 141,
    GraphSaveHint3 = 142,
    ZeroTravelOption = 132,        // also the plan card
    ZeroTravelHint1 = 134,
    ZeroTravelHint2 = 135,
    TareForceOption = 226,
    TareForceHint = 227,
    StopValueReturnOption = 623,
    StopValueReturnHint = 624,
    RecordAtOnceOption = 429,
    RecordAtOnceHint1 = 430,
    RecordAtOnceHint2 = 431,
    RecordAtOnceHint3 = 432,
    RecordAtOnceHintEnd = 433,
    DeletePlanHint = 455,
    NewPlanButton = 286,
    NewPlanHint = 456,
    QuantityXCaption = 497,
    QuantityYCaption = 498,
    CycleCountCaption = 195,
    SaveEachCycle = 192,
    SaveFirstLastCycle = 193,
    SaveCyclesHint = 194,
    SecondsUnit = 200,
    ReversalCaption = 275,
    OverlaidCurvesCaption = 423,
    OverlaidCurvesHint1 = 424,
    OverlaidCurvesHint2 = 425,     // "applies to the current plan", also ends other hints
    ColumnTitleHint = 516,
    LowerUpperLimitCaption = 517,
    LowerLimitHint = 518,
    UpperLimitHint = 571,
    MainResultCaption = 533,
    MainResultHint = 534,
    BlockLengthCaption = 125,
    EndCyclesOnStopOption = 640,
    EndCyclesOnStopHint = 639,
    ForceUnitN = 620,
    SpeedUnitMmPerMin = 619,
    MicrometreUnit = 696,
    ScrewOuterDiameterCaption = 589,
    ScrewPitchDiameterCaption = 590,
    ScrewCoreDiameterCaption = 591,
    ScrewOuterBearingCaption = 593,
    ScrewCaption = 596,
    NutCaption = 597,
    MaterialCaption = 599,
    RemarkShortCaption = 601,
    FrictionOption = 602,
    RotarySpeedUnit = 586,         // also the rotary motor group's speed unit
    ScrewGroup = 609,
    CounterBearingGroup = 610,
    EditScrewsCommand = 603,
    ScrewTypeCaption = 626,
    StrengthClassCaption = 627,
    FrictionCaption = 646,
    ConversionCaption = 647,
    MainResultChoiceHint = 519,
    LimitsCaption = 98,
    CyclePauseHint1 = 199,
    CyclePauseHint2 = 202,
    StepWidthHint1 = 208,
    StepWidthHint2 = 209,
    StepWidthHint3 = 210,
    StepWidthHint4 = 211,
    EndWaitHint = 705,
    CycleCountHint1 = 196,
    CycleCountHint2 = 297,
    CycleCountHint3 = 203,
    CycleCountHint4 = 204,
    LimitsIntoDeviceOption = 628,
    LimitsIntoDeviceHint = 629,
    AxisTitleHint = 185,
    QuantityHint = 187,
    MeasuringChannelHint = 631,
    CycleKeepHint = 205,
    TestSwitchesOption = 214,
    SwitchContactOption = 513,
    SwitchContactHint = 514,
    MeasuringDirectionCaption = 279,
    MotorGroup = 277,
    ReturnToZeroOption = 441,
    ReturnToZeroHint1 = 442,
    ReturnToZeroHint2 = 443,
    AccelerationHint = 704,
    MeasuringSpeedHint = 446,
    PlanOptionsCaption = 459,
    LimitFrameOption = 414,
    LimitFrameHint = 416,
    PlanLimitCurveHint = 460,
    NoneLink = 641,
    Show3sOption = 535,
    Show3sHint = 536,
    HistogramHint = 537,
    ValueConversionHint = 583,
    HelpHint = 618,
    EditUnitsCommand = 668,
    EditZoomCommand = 669,
    EditSensorsCommand = 615,
    EditToleranceLimitsCommand = 334,
    PeakValueOption = 670,
    MotorAccelerationCaption = 682,
    PercentOfMaxOption = 686,
    PercentMissing = 585,
    ShowMaxXOption = 712,
    ShowMaxXHint = 711,
    EmptyResultCaption = 538,
    RotaryMotorGroup = 582,
    AngleSpeedUnit = 621,          // degrees per second
    RpmUnit = 576,
    TravelSpeedUnit = 622,         // millimetres per second
    AngleCaption = 428,
    TravelCaption = 278,
    ClockwiseDirection = 438,
    CounterClockwiseDirection = 439,
    LeftDirection = 280,
    RightDirection = 281,
    RotationDirectionHint = 480,
    ChooseRunMode = 246,
    ChooseQuantityAndUnit = 447,
    EnterStepWidth = 247,
    EnterCycleValues = 249,
    UpperLimitTooLow = 572,
    FrameCornerMissing = 420,
    CycleKeepTooHigh = 198,

    // --- New plan dialog and plan deletion ----------------------------------------------------
    NewPlanTitle = 91,
    FreshPlanButton = 85,
    CopyPlanButton = 86,
    CopyPlanHint = 360,
    NewPlanNameHint = 168,
    NameInUse = 257,
    DeletePlanQuestion = 450,
    DeletePlanWarning1 = 451,
    DeletePlanWarning2 = 452,
    DeletePlanWarning3 = 453,
    DeletePlanConfirm = 454,

    // --- Measurement list ---------------------------------------------------------------------
    PlanSummaryTitle = 39,
    MeasurementDeleteQuestion = 82,
    DeleteMeasurementHint = 563,
    MeasurementRemarkHint = 707,
    MeasuredValuesMenu = 564,
    MotorStopButtonHint = 448,
    MotorZeroButtonHint = 449,

    // --- Sample list ----------------------------------------------------------------------------
    SearchCaption = 81,

    // --- Graph window: tool bar hints ------------------------------------------------------------
    PrintGraphHint = 25,
    TicksHint = 22,
    ToleranceLinesHint = 124,
    MeasuredValuesHint = 24,       // also the title of the measured-values editor
    LimitDepthHint = 63,

    // --- Measured-values editor -----------------------------------------------------------------
    ZeroYButton = 152,
    ZeroYHint = 146,
    UndoZeroYButton = 153,
    UndoZeroYHint = 147,
    UndoZeroXButton = 154,
    UndoZeroXHint = 148,
    ZeroXButton = 155,
    ZeroXHint = 149,
    DeletePointButton = 156,
    DeleteRangeButton = 150,
    DeleteRangeHint = 158,
    ExportWorkbookHint = 396,
    DeletePointQuestion = 240,
    DeleteRangeQuestion = 268,

    // --- Run window: captions, status line and messages ---------------------------------------
    RunTitle = 42,
    CycleCaption = 371,
    StopButton = 83,
    Connecting = 44,
    Recording = 87,
    WaitingForStart = 95,
    WaitingTime = 201,             // also the run's wait status, followed by the seconds
    WaitingForStartSwitch = 213,
    MeasurementFinished = 415,
    MovingToReference = 486,
    RecordingReturnCurve = 487,
    HomeAfterOverload = 488,
    CyclesStopped = 638,
    ForceAtStopBeforeStart = 718,
    StatisticsReset = 51,
    StatisticsFailed = 52,

    // --- Device set-up window and the drivers ---------------------------------------------------
    DeviceSetupTitle = 336,
    TestConnectionButton = 340,
    ForceChannelCaption = 99,
    TravelChannelCaption = 630,
    DeviceCaption = 239,
    SensorCaption = 284,
    SecondPortOption = 580,
    MotorPositionOption = 632,
    MotorPositionHint = 633,
    MaxForceMissing = 250,
    ConnectionCancelled = 251,
    SettingsNotSaved = 254,
    InstrumentAndMotorSamePort = 252,
    PortCannotOpen = 253,
    InstrumentSilent = 720,
    MotorPortCannotOpen = 263,

    // --- Manual motor window ----------------------------------------------------------------------
    MoveMotorTitle = 329,
    JogGroup = 327,
    JogHint = 145,
    ConnectButton = 319,
    ReferenceRunButton = 320,
    ReferenceRunHint = 321,
    SaveReferenceButton = 322,
    SaveReferenceHint = 324,
    InitialiseControllerButton = 325,
    InitialiseControllerHint = 326,
    ExternalSwitchesButton = 323,
    ExternalSwitchesHint = 215,

    // --- Protocols: captions set when a report is filled ---------------------------------------------
    MeasurementNumberCaption = 74,
    SignatureCaption = 101,
    RunModeLabel = 186,
    IdentificationCaption = 359,
    ProtocolDirectionCaption = 437,
    ReturnToZeroYes = 511,
    ReturnToZeroNo = 512,
    BatchListHeading = 116,       // first line of the batch list's column header
    BatchListUnitCaption = 118,   // followed by the Y unit there
    PagePrefix = 515,             // before the page number of the batch list and series statistics
    // --- Archive selection ------------------------------------------------------------------------
    ArchiveTitle = 343,
    ArchiveCriteriaGroup = 342,
    RangeFromHeader = 357,
    RangeToHeader = 358,
    ArchiveApplyButton = 344,
    ArchiveApplyHint = 345,
    ArchiveTextExportButton = 346,
    ArchiveTextExportHint = 347,
    ArchiveListButton = 350,
    ArchiveListHint = 351,
    ArchiveDeleteSelectionButton = 352,
    ArchiveDeleteSelectionHint = 353,
    ArchiveDeleteSampleButton = 354,   // follows the sample number's label and " / "
    ArchiveDeleteSampleHint = 355,
    ArchiveExportDone = 255,           // followed by the file name on a line of its own
    ArchiveDeletionDone = 256,
    DeleteSelectionQuestion = 266,     // the second warning is DeleteAllDataConfirm
    DeleteSampleQuestion = 269,        // follows the quoted sample number
    // --- Print menu ---------------------------------------------------------------------------------
    MultiCurveStatisticsJob = 54,
    ProtocolsJob = 717,
    PrintMenuHeading = 390,
    // --- Batch view: trend, histogram and capability figures --------------------------------------
    MaxSeriesHint = 109,
    MeanSeriesHint = 110,
    MinSeriesHint = 108,
    RangeSeriesHint = 694,
    ValueMarksHint = 20,
    LegendCaption = 111,
    LegendHint = 112,
    PointMarkersHint = 57,
    DateLabelsCaption = 126,
    DateLabelsHint = 127,
    BatchPrintHint = 119,
    NextHistogramHint = 698,
    HistogramPrintHint = 510,
    HistogramCountAxis = 693,
    DeviationCaption = 503,
    VarianceCaption = 504,
    VariationCoefficientCaption = 505,
    CpkCaption = 506,
    CmCaption = 507,
    GoodShareCaption = 508,
    BadShareCaption = 509,

    // --- Single-curve analysis ------------------------------------------------------------------
    CurveAnalysisTitle = 520,
    AnalysedCurveLabel = 690,
    CursorStepLabel = 689,
    CursorStepHint = 521,
    LeftCursorHint = 522,
    RightCursorHint = 523,
    MiddleSegmentHeading = 688,
    EvaluationFramesHint = 489,
    ToleranceCurveCaption = 120,
    OverwriteFigureQuestion = 524,

    // --- Multi-curve overlay ----------------------------------------------------------------------
    GridCaption = 62,
    XMinimumCaption = 65,
    XMinimumHint = 59,
    YMinimumCaption = 66,
    YMinimumHint = 60,
    OverlayStatisticsCaption = 143,
    OverlayStatisticsHint = 144,
    OverlayProtocolHint = 177,
    // The multi-curve reports.
    LastMeasurementDateSuffix = 190,   // follows the date caption, with its leading blank
    OverlayStatisticsHeading = 697,
    // --- Tolerance curves: list, point editor, graph, new-curve dialog ----------------------
    AxisMaximumHint = 164,         // 0 = automatic
    AxisMaximaLabel = 361,
    TakeMeasurementButton = 171,
    TakeMeasurementHint1 = 172,
    TakeMeasurementHint2 = 173,
    EditCurveButton = 174,
    EditCurveHint1 = 175,
    EditCurveHint2 = 176,
    DeletePointsQuestion = 267,
    RangeGroup = 341,
    OffsetGroup = 335,
    OffsetLabel = 362,
    OffsetNote = 363,
    OffsetHint = 159,
    ShiftUpperButton = 163,
    ShiftUpperHint = 160,
    ShiftLowerButton = 162,
    ShiftLowerHint = 161,
    RenumberButton = 165,
    RenumberHint = 166,
    DeleteAllPointsButton = 370,
    NewCurveTitle = 167,
    NewCurveNameHint = 169,
    NameExists = 264,              // follows the caption of the name that exists

    // --- Reference and lookup editors ------------------------------------------------------------
    ScrewsTitle = 605,
    StrengthClassesTitle = 604,
    XUnitsTitle = 307,
    YUnitsTitle = 308,
    FieldCaptionsNote = 333,
    ApplyCaptionsButton = 102,
    VerdictTextLabel = 331,
    VerdictTextsNote = 422,

    // --- New sample dialog ------------------------------------------------------------------------
    NewSampleTitle = 84,           // follows the caption of the sample number
    NewSampleNumberHint = 305,
    CopyCompleteGroup = 374,
    CopyCompleteHint = 375,
    CopyCompleteButton = 373,
    CopiesLeftLabel = 372,
};

// The text of `slot` in the current language; a single blank while the dictionary has none.
QString uiText(TextSlot slot);
// The slot's index into the UI text table (globals::DictText).
constexpr std::size_t slotIndex(TextSlot slot) { return std::size_t(slot); }
