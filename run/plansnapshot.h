// What the evaluation of a measurement and the windows need from its test plan, copied
// once: the run mode, the number of curves, the limit value, the seven tolerance windows with
// their options, limits and captions, evaluation frame 1, the units and the option flags of
// the exports. The session takes it of the current sample's plan; planSnapshotOf() takes it
// of any plan row.
#pragma once

#include "runmode.h"

#include <QString>

#include <array>
#include <optional>

class PlanOptions;
class Table;

// The tolerance windows, in the column order of the result exports.
enum class ToleranceWindow { Max, Mid, Min, EinY, AusY, EinX, AusX };
inline constexpr int ToleranceWindowCount = 7;

// Which verdict field a window feeds.
enum class VerdictGroup { Group1, Mean, Minimum };

// The fixed facts of one window: its plan option, limit and caption fields and the
// `StatMat` figure it tests.
struct ToleranceWindowDef {
    ToleranceWindow window;
    const char *option;        // option name in the plan's option string
    const char *lowerField;    // `MessArt` lower limit
    const char *upperField;    // `MessArt` upper limit
    const char *captionField;  // `MessArt` caption (`LabMax` ...)
    const char *figureField;   // `StatMat` figure tested and exported
    VerdictGroup group;
    bool withUnit;             // the export header adds the Y unit in brackets
};

// The seven windows, in export order.
const std::array<ToleranceWindowDef, ToleranceWindowCount> &toleranceWindows();

struct WindowLimits {
    bool on = false;                 // the window's option is set
    std::optional<double> lower;     // null limits are absent
    std::optional<double> upper;
    QString caption;
};

struct Frame {
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
};

struct PlanSnapshot {
    int code = 0;
    QString bezeichnung;
    QString text;
    RunMode runMode{};          // `KraftModus`
    int reihen = 1;             // number of curves
    double sollwert = 0.0;      // limit of the limit-crossing depth
    std::array<WindowLimits, ToleranceWindowCount> windows{};
    bool useLimitFrame = false;
    Frame frame1;
    bool showMaxX = false;      // the exports carry `MaxP`
    bool switchContact = false; // the graph shows the switch contact's bars
    bool hideGraph = false;     // no graph while the run measures (`GraphSave`)
    QString yUnit;              // Y unit text (`LookYScale`)
    int xDecimals = 0;          // decimals of the X unit (`LookScalXDec`)
    int yDecimals = 0;          // decimals of the Y unit (`LookScalY1Dec`)

    const WindowLimits &window(ToleranceWindow w) const { return windows[std::size_t(w)]; }
    WindowLimits &window(ToleranceWindow w) { return windows[std::size_t(w)]; }
};

// The limits of a plan's active result field (option ActiveField: Max, Mid, Min, EinY, EinX,
// AusY or AusX), which the graph draws as tolerance lines and the run marks a peak above.
struct ActiveLimits {
    double lower = 0.0;
    double upper = 0.0;
};
// The active limits of the current row of `messArt` with its options `options`; none when
// the plan checks none of the Max, Mid and Min windows.
std::optional<ActiveLimits> activeLimitsOf(const Table &messArt, const PlanOptions &options);
// The same with the options the plan row stores.
std::optional<ActiveLimits> activeLimitsOf(const Table &messArt);

// The snapshot of the current row of a `MessArt` table view.
PlanSnapshot planSnapshotOf(const Table &messArt);
