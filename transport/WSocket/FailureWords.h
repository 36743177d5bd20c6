#pragma once
// A failed connection in plain words, for the user: the host and port tried and what
// happened there ("127.0.0.1:2121: connection refused"). The messages keep their own
// texts and error numbers; the words follow them after an empty line.

#include <chrono>
#include <string>

namespace vantorell::transport {

// Where a connection went.
struct TFailurePlace {
    std::string Host;
    std::string Port;
    bool Proxy = false;  // a proxy stands between the client and the server
};

// The words for a socket error (a Winsock number) at Place; empty for 0.
std::string SocketFailureWords(const TFailurePlace& Place, int Error);
// A connection to Place that was not made: a SOCKS error (the SOCKS server at Place
// refused, for SocksReason) or a socket error.
std::string ConnectFailureWords(const TFailurePlace& Place, int Error,
                                const std::string& SocksReason);
// Nothing came from Place for Waited.
std::string TimeoutFailureWords(const TFailurePlace& Place, std::chrono::milliseconds Waited);
// The proxy at Place took the connection but refused to go on, for Reason.
std::string ProxyRefusalWords(const TFailurePlace& Place, const std::string& Reason);

// Message, an empty line and Words; Message alone when there are no words.
std::string WithFailureWords(const std::string& Message, const std::string& Words);

}  // namespace vantorell::transport
