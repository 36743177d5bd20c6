#include "engine/WindowModes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace vantorell::engine {

int runWindowModes(char** argv, const StartupState& startup) {
    const std::string program = startup.programFolder + kWindowProgramFile;
    // The same process goes on as the window program, so whoever started the engine (the
    // designer, waiting for it) waits for the window.
    ::execv(program.c_str(), argv);
    std::fprintf(stderr, "tqmx01: the window program %s cannot be started: %s\n", program.c_str(),
                 std::strerror(errno));
    return kWindowFailed;
}

}  // namespace vantorell::engine
