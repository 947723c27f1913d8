// The run window's side of a run: value rows, cycle counter, messages and stop marks.
#pragma once

#include "runview.h"

#include <QString>

#include <optional>

struct RunValues
{
    double y = 0.0;
    double x = 0.0;
    double y2 = 0.0;
    long long pointNo = 0;
    int elapsedSeconds = 0;
    bool showX = true;           // false: a count axis leaves the X row as it was
    bool timeAxis = false;       // X row shows the elapsed seconds
};

struct RunStopMarks
{
    bool x = false;
    bool y = false;
    bool time = false;
    bool count = false;
    bool operator==(const RunStopMarks &) const = default;
};

class RunPanel
{
public:
    virtual ~RunPanel() = default;

    virtual void status(TextSlot text, RunColour colour, const QString &suffix) = 0;
    virtual void clearValues() = 0;
    virtual void values(const RunValues &values) = 0;
    virtual void cycle(long long cycleNo, long long cycleCount) = 0;
    virtual void stopMarks(const RunStopMarks &marks) = 0;
    // A message box: the UI text `text` when given, then `detail` on its own line.
    virtual void message(std::optional<TextSlot> text, const QString &detail) = 0;
    virtual bool askYesNo(TextSlot question) = 0;
};
