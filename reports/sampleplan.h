// The current sample's test plan for the views: the data module's plan table positioned on
// it and its options read.
#pragma once

class PlanOptions;
class TDM;

// Positions `dm`'s plan table on the current sample's plan and loads its option string into
// `options`; false (nothing loaded) when the tables are closed or the plan is not found.
bool locateSamplePlan(TDM &dm, PlanOptions &options);
