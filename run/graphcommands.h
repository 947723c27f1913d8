// The graph window's commands over the program's run and editor: the measure command runs
// the run station into the new measurement and draws it live, the values command opens the
// measured-values editor on the current measurement, and every change of points there
// redraws the graph and recolours the measurement list; deleted points date-stamp the
// measurement and, in the limit-depth run mode, set its limit depth again.
#pragma once

#include "graphrunview.h"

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

private:
    GraphRunView m_view;
};
