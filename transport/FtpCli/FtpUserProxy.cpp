/*
 * Points a client either straight at a server, or at a proxy that learns the real server from the
 * user name.
 */
#include "transport/FtpCli/FtpUserProxy.h"

namespace vantorell::transport {

void FtpAimAtServer(TCustomFtpCli& Client, const std::string& Host, const std::string& Port,
                    const std::string& User, bool ThroughProxy, const std::string& ProxyHost,
                    const std::string& ProxyPort) {
    Client.SetServerInUserName(ThroughProxy);
    if (ThroughProxy) {
        Client.SetHostName(ProxyHost);
        Client.SetPort(ProxyPort);
        Client.SetUserName(User + "@" + Host + ":" + Port);
    } else {
        Client.SetHostName(Host);
        Client.SetPort(Port);
        Client.SetUserName(User);
    }
}

}  // namespace vantorell::transport
