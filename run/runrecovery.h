// The start-up's look for a run that a crash or a power cut interrupted: the measurement its
// mark names is finished (corrected, evaluated and judged, plan copy and date) when it holds
// two points or more, and removed otherwise, as the run itself would have done; one message
// names sample and measurement. A measurement that cannot be finished keeps its mark.
#pragma once

class RunEvaluation;
class Session;
class TDM;

namespace runrecovery {

// Looks at the database `dm` has open; the marked measurement's sample becomes the
// session's current sample. True when it finished or removed a measurement.
bool finishInterruptedRun(TDM &dm, Session &session, RunEvaluation &evaluation);

} // namespace runrecovery
