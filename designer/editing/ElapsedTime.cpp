/*
 * Formats the time between two steady_clock points for display.
 */
#include "designer/editing/ElapsedTime.h"

#include <cstdio>

namespace vantorell {

std::string strElapsedTimeGet(std::chrono::steady_clock::time_point now,
                              std::chrono::steady_clock::time_point start) {
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
    if (ms < 0) {
        ms = 0;
    }
    char text[48];
    // Worked example: 3,723,456 ms gives 1 hour, 62 % 60 = 2 minutes, 3723 % 60 = 3 seconds and
    // 456 ms, shown as "01:02:03.456".
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", ms / 3'600'000,
                  ms / 60'000 % 60, ms / 1000 % 60, ms % 1000);
    return text;
}

}  // namespace vantorell
