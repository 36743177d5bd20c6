#pragma once
// The engine's window modes (the welcome panel of the updater, the encryption panel, the
// panel-less generation start) live in a library of their own beside the program, loaded
// only when a window is to show, so that a batch cipher run loads none of the window
// libraries.

#include "engine/StartupMode.h"

namespace vantorell::engine {

// The library in the program folder, and the function it runs the window modes with.
inline constexpr const char* kWindowLibraryFile = "tqmx01-window.so";
inline constexpr const char* kWindowEntryName = "vantorellEngineWindows";
using WindowEntry = int (*)(int argc, char** argv, const StartupState* startup);

// The status of a window mode that cannot show its window or is told to end.
inline constexpr int kWindowFailed = 1;

// Loads the library from the program folder and runs the window mode of `startup` with the
// program's arguments; returns the exit status. A library that cannot be loaded is named on
// standard error, and the run fails with kWindowFailed.
int runWindowModes(int argc, char** argv, const StartupState& startup);

}  // namespace vantorell::engine
