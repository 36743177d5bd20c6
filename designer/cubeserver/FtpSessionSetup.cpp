/*
 * Sets up the FTP client for a cube session and writes its settings to the log.
 * nulFtpClientPrepare gives fixed settings. nulFtpClientConfigure, run before each connection,
 * closes any open connection, pauses, and points the client at the host, through a proxy if the
 * transfer settings ask for one. strFtpClientSettingsLines turns the result into log lines.
 */
#include "designer/cubeserver/FtpSessionSetup.h"

#include <thread>

#include "designer/cubeserver/ServerTokens.h"
#include "platform/eventloop/TerminationRequest.h"
#include "transport/FtpCli/FtpUserProxy.h"

namespace vantorell {

// Waits n units, so n = 2 with a 500 ms unit waits one second. Nothing is waited when n or the
// unit is zero or less.
void nulPause(int n, std::chrono::milliseconds unit) {
    // A program that is ending does not wait for a session it will not open.
    if (n > 0 && unit.count() > 0 && !terminationRequested()) {
        std::this_thread::sleep_for(unit * n);
    }
}

void nulFtpClientPrepare(transport::TFtpClient& client) {
    client.SetTimeout(15);
    client.SetBinary(true);
    client.SetOptions({transport::ftpAcceptLF});
    client.SetConnectionType(transport::ftpDirect);
    client.SetLocalAddr("0.0.0.0");
}

void nulFtpClientConfigure(transport::TFtpClient& client, const TransferSettings& transfer,
                           const std::string& host, const std::string& password,
                           const std::string& user, int port, std::chrono::milliseconds pauseUnit) {
    // An open connection is closed first, so it is never left open when the host changes.
    if (client.Connected()) {
        client.Quit();
    }
    nulPause(1, pauseUnit);
    transport::FtpAimAtServer(client, host, std::to_string(port), user, transfer.flgUseProxyInfo,
                              transfer.strFTPProxyAddress,
                              std::to_string(transfer.intFTPProxyPort));
    client.SetPassWord(password);
    client.SetPassive(transfer.flgUsePassiveTransfer);
}

std::vector<std::string> strFtpClientSettingsLines(const transport::TFtpClient& client) {
    // The password is replaced with asterisks wherever it appears in the user name, so the log
    // never shows it. With no password, the name is logged unchanged.
    const std::string user =
        client.PassWord().empty()
            ? client.UserName()
            : strReplaceString(client.UserName(), client.PassWord(), "********");
    return {"! - Host: " + client.HostName(), "! - Port: " + client.Port(), "! - User: " + user,
            std::string("! - Passive?: ") + (client.Passive() ? "1" : "0")};
}

}  // namespace vantorell
