// The graph window's commands over the program's run and editor: the run command (START of
// the measurement list) runs the run station into the new measurement, drawn live on the
// graph, and the graph and the list follow it; the values command opens the
// measured-values editor on the current measurement, and every change of points there
// redraws the graph and recolours the measurement list; deleted points date-stamp the
// measurement and, in the limit-depth run mode, set its limit depth again.
#pragma once

#include "graphrunview.h"
#include "runcommand.h"

class RunStation;
class TDM;
class TFAuflistMessungen;
class TFormMain;
class TFormMesswerte;

class GraphCommands
{
public:
    struct Parts {
        TDM &dm;
        TFormMain &graph;
        RunStation &station;
        TFormMesswerte &editor;
        TFAuflistMessungen &list;
    };

    // Sets the graph's hooks; the parts must outlive this object.
    explicit GraphCommands(Parts parts);

    // The run command behind START, for those that follow it besides the graph and the list.
    RunCommand &runCommand() { return m_run; }

    // Every change of points in `editor` redraws `graph` and recolours `list`; deleted points
    // date-stamp the measurement and, in the limit-depth run mode, set its limit depth again.
    // All must outlive the editor's signals.
    static void followEditor(TDM &dm, TFormMain &graph, TFormMesswerte &editor, TFAuflistMessungen &list);

private:
    GraphRunView m_view;
    RunCommand m_run;
};
