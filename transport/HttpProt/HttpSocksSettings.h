#pragma once
// The SOCKS settings of the client: the socket checks each value (and refuses it while it
// is open), and forgets them at every close, so the client keeps what the socket took and
// gives it again before every connection.

#include <string>

#include "transport/WSocket/SocksWSocket.h"

namespace vantorell::transport {

class HttpSocksSettings {
public:
    const std::string& Server() const { return FServer; }
    const std::string& Level() const { return FLevel; }
    const std::string& Port() const { return FPort; }
    const std::string& Usercode() const { return FUsercode; }
    void SetUsercode(const std::string& Value) { FUsercode = Value; }
    const std::string& Password() const { return FPassword; }
    void SetPassword(const std::string& Value) { FPassword = Value; }
    TSocksAuthentication Authentication() const { return FAuthentication; }
    void SetAuthentication(TSocksAuthentication Value) { FAuthentication = Value; }

    void SetServer(TCustomSocksWSocket& Socket, const std::string& Value);
    void SetLevel(TCustomSocksWSocket& Socket, const std::string& Value);
    void SetPort(TCustomSocksWSocket& Socket, const std::string& Value);
    void ApplyTo(TCustomSocksWSocket& Socket) const;

private:
    static void Set(TCustomSocksWSocket& Socket,
                    void (TCustomSocksWSocket::*Setter)(const std::string&),
                    const std::string& (TCustomSocksWSocket::*Getter)() const, std::string& Kept,
                    const std::string& Value);

    std::string FServer;
    std::string FLevel = "5";
    std::string FPort;
    std::string FUsercode;
    std::string FPassword;
    TSocksAuthentication FAuthentication = socksNoAuthentication;
};

}  // namespace vantorell::transport
