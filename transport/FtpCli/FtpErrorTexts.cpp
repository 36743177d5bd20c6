/*
 * Turns a socket error number into the client's text, preferring the SOCKS server's reason when
 * the error is a SOCKS one and a reason is known.
 */
#include "transport/FtpCli/FtpErrorTexts.h"

#include "transport/WSocket/SocketErrors.h"
#include "transport/WSocket/SocksNegotiation.h"

namespace vantorell::transport {

std::string FtpSocketErrorText(TWord Error, const std::string& SocksReason) {
    if (IsSocksError(Error) && !SocksReason.empty()) {
        return SocksReason + " (SOCKS error #" + std::to_string(Error) + ")";
    }
    return WSocketErrorDesc(Error) + " (Winsock error #" + std::to_string(Error) + ")";
}

std::string FtpDataConnectionFailure(TWord Error, const std::string& SocksReason) {
    // Error 10061 gives "Unable to establish data connection, error #10061".
    std::string text = "Unable to establish data connection, error #" + std::to_string(Error);
    if (IsSocksError(Error) && !SocksReason.empty()) {
        text += " (" + SocksReason + ")";
    }
    return text;
}

}  // namespace vantorell::transport
