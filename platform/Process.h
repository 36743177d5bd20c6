#pragma once
// Starting programs without waiting, as the engine starts installers; the designer's
// start-and-wait is eventloop/ProcessWait.h.
// Programs start without a shell, with the caller's environment, with standard input,
// output and error inherited and every other open file left behind.

#include <sys/types.h>

#include <string>
#include <vector>

namespace vantorell {

// Starts a program without waiting; it belongs to no session of ours and needs no reaping.
// Returns 0 when it started, else the errno of the failed start (2 for a missing program).
int startDetached(const std::vector<std::string>& arguments, const std::string& workingFolder);

}  // namespace vantorell
