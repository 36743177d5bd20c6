/*
 * Names each over-long argument, runs the control file with the cipher switches and puts any
 * failure on standard error as one line before returning the status.
 */
#include "engine/BatchRun.h"

#include <cstdio>

#include "engine/cipher/RunControlFile.h"

namespace vantorell::engine {

int runBatch(const StartupState& state) {
    for (const std::string& argument : state.ignoredArguments) {
        std::fprintf(stderr, "tqmx01: ignored an argument longer than %zu characters: %.40s...\n",
                     kArgumentLimit, argument.c_str());
    }
    const BatchResult result = RunControlFile(state.cipher);
    if (result.status == BatchStatus::Damaged) {
        std::fprintf(stderr, "tqmx01: %s\n", result.message.c_str());
    } else if (result.status != BatchStatus::Ran) {
        std::fprintf(stderr, "tqmx01: nothing was written: %s\n", result.message.c_str());
    }
    // The exit code is the underlying value of BatchStatus, so renumbering that enum changes the
    // codes callers see.
    return static_cast<int>(result.status);
}

}  // namespace vantorell::engine
