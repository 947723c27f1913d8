// The current sample's test plan for the views: the data module's plan row, where the session
// keeps it, and its options.
#pragma once

class PlanOptions;
class TDM;

// Whether `dm`'s plan row stands on the current sample's plan; then loads its option string
// into `options`. False (nothing loaded) when the tables are closed or the sample has no plan.
bool samplePlanShown(const TDM &dm, PlanOptions &options);
