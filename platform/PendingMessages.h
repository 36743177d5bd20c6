#pragma once
// Letting pending window messages run during long work, for code that knows no event loop
// (the model files, the cube extraction). A program with windows installs its event loop
// here (installPendingMessagesRunner); where there is none, as in the engine's batch run,
// nothing runs.

namespace vantorell {

// Lets the pending window messages (events, timers, posted events) run once.
void processMessages();

// Installs what processMessages runs; nullptr: nothing.
void setPendingMessagesRunner(void (*runner)());

}  // namespace vantorell
