// The tests' way to set up the program-wide values that one owner writes in the program:
// beside the const names of globals.h, writable names of the same values in namespace
// settable (settable::MotorConnected = globals::FlagTrue). The program never includes this.
#pragma once

#include "globals.h"

namespace globals {

// Holds the only way in this header to the writable values of a group: write() returns a reference
// to the object that group.write() gives.
struct ForTests {
    // Values and Owner are deduced from the group, so this one template serves every group below.
    template <typename Values, typename Owner>
    static constexpr Values &write(OwnedBy<Values, Owner> &group) { return group.write(); }
};

} // namespace globals

namespace settable {

// Each name is a reference bound once, while the program starts, to one field of its group's
// writable values. Assigning to it changes that field for the rest of the process, so a test that
// sets it changes it for every test that runs after it.
inline QString &ProjectName = globals::ForTests::write(globals::settingsFile).ProjectName;
inline QString &ArchiveDir = globals::ForTests::write(globals::settingsFile).ArchiveDir;
inline QString &UserFormsIniPath = globals::ForTests::write(globals::settingsFile).UserFormsIniPath;
inline qint32 &LastLangNo = globals::ForTests::write(globals::settingsFile).LastLangNo;
inline qint32 &PortTraceOn = globals::ForTests::write(globals::settingsFile).PortTraceOn;
inline qint32 &KorrAllowed = globals::ForTests::write(globals::settingsFile).KorrAllowed;
inline qint32 &MotorCapType = globals::ForTests::write(globals::settingsFile).MotorCapType;
inline qint32 &MotorCapPlusGrad = globals::ForTests::write(globals::settingsFile).MotorCapPlusGrad;

// One text per slot, with globals::DictTextSlots entries. uitexts.h writes it through slotIndex or
// by plain index.
inline std::array<QString, globals::DictTextSlots> &DictText = globals::ForTests::write(globals::uiTexts).DictText;

// The motor, export and mode values of the session group.
inline qint32 &MotorConnected = globals::ForTests::write(globals::sessionValues).MotorConnected;
inline qint32 &AutoExportOn = globals::ForTests::write(globals::sessionValues).AutoExportOn;
inline quint16 &CurKraftModus = globals::ForTests::write(globals::sessionValues).CurKraftModus;

// Channel device code, port numbers and the count factor.
inline quint16 &DeviceCodeB = globals::ForTests::write(globals::channels).DeviceCodeB;
inline quint16 &ComPortA = globals::ForTests::write(globals::channels).ComPortA;
inline quint16 &ComPortB = globals::ForTests::write(globals::channels).ComPortB;
inline double &CountsPerDegree = globals::ForTests::write(globals::channels).CountsPerDegree;

inline qint32 &AngleMode = globals::ForTests::write(globals::deviceWindow).AngleMode;

// The values the speed check reads and writes: flags for whether start and stop were taken, their
// positions and the speed measured.
inline qint32 &SpeedCheckOn = globals::ForTests::write(globals::speedValues).SpeedCheckOn;
inline qint32 &SpeedStartTaken = globals::ForTests::write(globals::speedValues).SpeedStartTaken;
inline qint32 &SpeedStopTaken = globals::ForTests::write(globals::speedValues).SpeedStopTaken;
inline double &SpeedStartPos = globals::ForTests::write(globals::speedValues).SpeedStartPos;
inline double &SpeedStopPos = globals::ForTests::write(globals::speedValues).SpeedStopPos;
inline double &MeasuredSpeed = globals::ForTests::write(globals::speedValues).MeasuredSpeed;

// The overlay values are kept as text, including the numbers.
inline QString &MultiCurveFromNr = globals::ForTests::write(globals::overlayValues).MultiCurveFromNr;
inline QString &MultiCurveToNr = globals::ForTests::write(globals::overlayValues).MultiCurveToNr;
inline QString &LastSeriesDate = globals::ForTests::write(globals::overlayValues).LastSeriesDate;
inline QString &LastSeriesTime = globals::ForTests::write(globals::overlayValues).LastSeriesTime;

// The axis sources as saved.
inline qint32 &SavedXAxisSource = globals::ForTests::write(globals::savedAxes).SavedXAxisSource;
inline qint32 &SavedY1AxisSource = globals::ForTests::write(globals::savedAxes).SavedY1AxisSource;
inline qint32 &SavedY2AxisSource = globals::ForTests::write(globals::savedAxes).SavedY2AxisSource;

// The run's own axis sources and whether the series continues.
inline qint32 &ContinueSeries = globals::ForTests::write(globals::runInputs).ContinueSeries;
inline qint32 &XAxisSource = globals::ForTests::write(globals::runInputs).XAxisSource;
inline qint32 &YAxisSource = globals::ForTests::write(globals::runInputs).YAxisSource;
inline qint32 &Y2AxisSource = globals::ForTests::write(globals::runInputs).Y2AxisSource;

// Texts and colours of the program's look.
inline QString &CopyrightText = globals::ForTests::write(globals::look).CopyrightText;
inline QString &CompanyText = globals::ForTests::write(globals::look).CompanyText;
inline QString &CompanyText2 = globals::ForTests::write(globals::look).CompanyText2;
inline QString &AddressText = globals::ForTests::write(globals::look).AddressText;
inline QString &WebText = globals::ForTests::write(globals::look).WebText;
inline QColor &FormColor = globals::ForTests::write(globals::look).FormColor;
inline QColor &MainFormColor = globals::ForTests::write(globals::look).MainFormColor;
inline QColor &FieldColor = globals::ForTests::write(globals::look).FieldColor;
inline QColor &ColumnColor = globals::ForTests::write(globals::look).ColumnColor;
inline QColor &FrameColor = globals::ForTests::write(globals::look).FrameColor;
inline QColor &StartFontColor = globals::ForTests::write(globals::look).StartFontColor;
inline QColor &LabelFontColor = globals::ForTests::write(globals::look).LabelFontColor;
inline QColor &LinkFontColor = globals::ForTests::write(globals::look).LinkFontColor;
inline QColor &TitleFontColor = globals::ForTests::write(globals::look).TitleFontColor;

} // namespace settable
