#pragma once
// The client's data connection: the server connects to a port the client listens on
// (PORT), or the client connects to the server (PASV). Only the control connection's
// peer may hand in a connection.

#include <cstdint>
#include <string>

#include "transport/WSocket/WSocket.h"

namespace vantorell::transport {

class FtpDataConnection {
public:
    FtpDataConnection(TWSocket& Control, TWSocket& Data) : FControl(Control), FData(Data) {}

    // Closes the data socket and drops its handlers, ready for the next transfer.
    void Reset();
    // Listens where the control connection runs, so that no other network can reach the
    // port; the PORT command that announces it.
    std::string Listen();
    // Takes a connection that came to the listening socket: only one from the control
    // connection's peer, which ends the listening; any other is closed, named in Refused,
    // and the socket listens on. INVALID_SOCKET when none was taken.
    TSocket Accept(std::string& Refused);
    // Makes an accepted connection the data connection, with the transfer's handlers.
    void Adopt(TSocket Accepted, TSessionClosed Closed, TDataAvailable Available, TDataSent Sent);
    // Readies the socket to connect to the server's data address; the caller connects.
    void PrepareConnect(const std::string& Addr, std::uint16_t Port, const std::string& LocalAddr,
                        TSessionConnected Connected);

private:
    TWSocket& FControl;
    TWSocket& FData;
};

}  // namespace vantorell::transport
