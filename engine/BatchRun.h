#pragma once
// The batch run of file-cipher mode as the program's whole run.

#include "engine/StartupMode.h"

namespace vantorell::engine {

// The whole batch run of a start-up state: arguments that were too long to read are named,
// a failure goes to standard error as one line. Returns the exit status (BatchStatus).
int runBatch(const StartupState& state);

}  // namespace vantorell::engine
