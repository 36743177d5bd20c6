/*
 * Times transfers with a millisecond tick that wraps at 32 bits, and turns a byte count and two
 * ticks into the line reported when a transfer ends.
 */
#include "transport/FtpCli/FtpTransferStats.h"

#include <chrono>

namespace vantorell::transport {

std::uint32_t FtpTickCount() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

std::string FtpTransferStatsText(std::int64_t Bytes, std::uint32_t StartTime,
                                 std::uint32_t StopTime) {
    // Subtracting as unsigned before widening keeps a span across the wrap right: start 4294967000
    // and stop 704 give 1000 ms.
    const std::int64_t elapsed = static_cast<std::uint32_t>(StopTime - StartTime);
    std::string text = std::to_string(Bytes) + " bytes received/sent in " +
                       std::to_string(elapsed / 1000) + " seconds";
    if (elapsed != 0) {
        // Below 32768 bytes the multiplication comes first, which keeps precision: 1000 bytes in
        // 300 ms give 3333. Larger counts divide first, so the product stays small. A zero span
        // prints no rate.
        const std::int64_t rate = Bytes < 32768 ? Bytes * 1000 / elapsed : Bytes / elapsed * 1000;
        text += " (" + std::to_string(rate) + " Bytes/sec)";
    }
    return text;
}

}  // namespace vantorell::transport
