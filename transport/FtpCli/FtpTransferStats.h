#pragma once
// The figures a transfer reports at its end.

#include <cstdint>
#include <string>

namespace vantorell::transport {

// Milliseconds of a steady clock, wrapping at 32 bits, for the transfer statistics.
std::uint32_t FtpTickCount();

// "N bytes received/sent in S seconds (R Bytes/sec)" for Bytes moved between two ticks.
std::string FtpTransferStatsText(std::int64_t Bytes, std::uint32_t StartTime,
                                 std::uint32_t StopTime);

}  // namespace vantorell::transport
