/*
 * Drives the data socket for one transfer at a time: Reset clears it between transfers, Listen and
 * Accept serve the active mode, and PrepareConnect readies the passive mode. Listen binds to the
 * local address of the control connection and formats the PORT command from it. Accept keeps only
 * a connection from the control peer, and Adopt then attaches it to the data socket with the
 * transfer's handlers.
 */
#include "transport/FtpCli/FtpDataConnection.h"

#include "transport/WSocket/WinsockApi.h"

namespace vantorell::transport {

void FtpDataConnection::Reset() {
    if (FData.State() != wsClosed) {
        FData.Close();
    }
    // Handlers of the last transfer would otherwise still fire on the next one.
    FData.OnSessionAvailable = nullptr;
    FData.OnSessionClosed = nullptr;
    FData.OnDataAvailable = nullptr;
    FData.SetProto("tcp");
    // Port 0 lets the system pick a free port when the socket listens.
    FData.SetPort("0");
}

std::string FtpDataConnection::Listen() {
    TSockAddrIn local{};
    int length = sizeof local;
    FControl.GetSockName(local, length);
    FData.SetAddr(WSocket_inet_ntoa(local.sin_addr));
    FData.SetLingerOnOff(wsLingerOn);
    FData.SetLingerTimeout(10);
    FData.Listen();
    TSockAddrIn listening{};
    length = sizeof listening;
    FData.GetSockName(listening, length);
    // The port is split into its high and low byte: port 50000 gives 195,80.
    const unsigned port = WSocket_ntohs(listening.sin_port);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&local.sin_addr.s_addr);
    const std::string ports = std::to_string(port >> 8) + "," + std::to_string(port & 0xFF);
    // A loopback control connection announces 127,0,0,1 instead of the local address bytes.
    if (FControl.GetPeerAddr() == "127.0.0.1") {
        return "PORT 127,0,0,1," + ports;
    }
    return "PORT " + std::to_string(bytes[0]) + "," + std::to_string(bytes[1]) + "," +
           std::to_string(bytes[2]) + "," + std::to_string(bytes[3]) + "," + ports;
}

TSocket FtpDataConnection::Accept(std::string& Refused) {
    const TSocket accepted = FData.Accept();
    if (accepted == INVALID_SOCKET) {
        return INVALID_SOCKET;
    }
    TSockAddrIn from{};
    int length = sizeof from;
    const std::string peer =
        WSocket_getpeername(accepted, reinterpret_cast<TSockAddr*>(&from), &length) == 0
            ? WSocket_inet_ntoa(from.sin_addr)
            : std::string("unknown");
    if (peer != FControl.GetPeerAddr()) {
        // Anyone who can reach the data port could hand in the file; the server can only
        // come from where the control connection goes.
        WSocket_closesocket(accepted);
        Refused = peer;
        return INVALID_SOCKET;
    }
    FData.Close();  // the listening socket
    return accepted;
}

void FtpDataConnection::Adopt(TSocket Accepted, TSessionClosed Closed, TDataAvailable Available,
                              TDataSent Sent) {
    FData.OnSessionClosed = std::move(Closed);
    FData.OnDataAvailable = std::move(Available);
    FData.OnDataSent = std::move(Sent);
    FData.Dup(Accepted);
    FData.SetComponentOptions({wsoNoReceiveLoop});
}

void FtpDataConnection::PrepareConnect(const std::string& Addr, std::uint16_t Port,
                                       const std::string& LocalAddr, TSessionConnected Connected) {
    if (FData.State() != wsClosed) {
        FData.Close();
    }
    FData.SetAddr(Addr);
    FData.SetPort(std::to_string(Port));
    FData.SetProto("tcp");
    FData.SetLocalAddr(LocalAddr);
    FData.OnSessionConnected = std::move(Connected);
    // No linger here, unlike Listen, which sets linger on with a ten-second timeout.
    FData.SetLingerOnOff(wsLingerOff);
    FData.SetLingerTimeout(0);
    FData.SetComponentOptions({wsoNoReceiveLoop});
}

}  // namespace vantorell::transport
