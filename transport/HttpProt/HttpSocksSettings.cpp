/*
 * Passes each SOCKS value to the socket, whose setter checks it, and keeps a copy only when the
 * socket was closed at the call; ApplyTo hands every kept value back before a connection, server
 * and port before level.
 */
#include "transport/HttpProt/HttpSocksSettings.h"

namespace vantorell::transport {

void HttpSocksSettings::Set(TCustomSocksWSocket& Socket,
                            void (TCustomSocksWSocket::*Setter)(const std::string&),
                            const std::string& (TCustomSocksWSocket::*Getter)() const,
                            std::string& Kept, const std::string& Value) {
    // The state is read before the setter runs, and the kept copy is what the getter reports
    // afterwards, so it holds the socket's form of the value rather than the caller's text.
    const bool closed = Socket.State() == wsClosed;
    (Socket.*Setter)(Value);
    if (closed) {
        Kept = (Socket.*Getter)();
    }
}

void HttpSocksSettings::SetServer(TCustomSocksWSocket& Socket, const std::string& Value) {
    Set(Socket, &TCustomSocksWSocket::SetSocksServer, &TCustomSocksWSocket::SocksServer, FServer,
        Value);
}

void HttpSocksSettings::SetLevel(TCustomSocksWSocket& Socket, const std::string& Value) {
    Set(Socket, &TCustomSocksWSocket::SetSocksLevel, &TCustomSocksWSocket::SocksLevel, FLevel,
        Value);
}

void HttpSocksSettings::SetPort(TCustomSocksWSocket& Socket, const std::string& Value) {
    Set(Socket, &TCustomSocksWSocket::SetSocksPort, &TCustomSocksWSocket::SocksPort, FPort, Value);
}

void HttpSocksSettings::ApplyTo(TCustomSocksWSocket& Socket) const {
    Socket.SetSocksServer(FServer);
    Socket.SetSocksPort(FPort);
    Socket.SetSocksLevel(FLevel);
    Socket.SetSocksUsercode(FUsercode);
    Socket.SetSocksPassword(FPassword);
    Socket.SetSocksAuthentication(FAuthentication);
}

}  // namespace vantorell::transport
