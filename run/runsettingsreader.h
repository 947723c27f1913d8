// Takes the snapshot a run works from: the data module's current plan and its option string,
// the settings record, the station options and the motor settings file.
#pragma once

#include "runsettings.h"

class TDM;

RunSettings readRunSettings(TDM &dm);
