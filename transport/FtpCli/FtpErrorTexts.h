#pragma once
// Socket failures as the client reports them: the Winsock description, or the SOCKS
// server's own reason for a SOCKS error.

#include <string>

#include "transport/WSocket/WinsockTypes.h"

namespace vantorell::transport {

// A socket error as a reply text.
std::string FtpSocketErrorText(TWord Error, const std::string& SocksReason);
// A data connection that could not be made.
std::string FtpDataConnectionFailure(TWord Error, const std::string& SocksReason);

}  // namespace vantorell::transport
