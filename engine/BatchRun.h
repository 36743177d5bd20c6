#pragma once
// The batch run of file-cipher mode as the program's whole run.

#include "engine/StartupMode.h"

namespace vantorell::engine {

// The whole batch run of a start-up state: arguments that were too long to read are named,
// a failure goes to standard error as one line (for a damaged file, with the stored and the
// computed check value). Returns the exit status (BatchStatus).
int runBatch(const StartupState& state);

}  // namespace vantorell::engine
