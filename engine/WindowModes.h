#pragma once
// The engine's window modes (the welcome panel of the updater, the encryption panel, the
// panel-less generation start) are a program of their own beside the engine, which the
// engine becomes when it is to show a window: a batch cipher run so loads none of the window
// libraries.

#include "engine/StartupMode.h"

namespace vantorell::engine {

// The program in the program folder.
inline constexpr const char* kWindowProgramFile = "tqmx01-window";

// The status of a window mode that cannot show its window or is told to end.
inline constexpr int kWindowFailed = 1;

// Replaces this process by the window program of the program folder, with the same
// arguments (its name included, so that the updater stays "update") and environment. Returns
// only when that program cannot be started: the reason goes to standard error, and the
// status is kWindowFailed.
int runWindowModes(char** argv, const StartupState& startup);

}  // namespace vantorell::engine
