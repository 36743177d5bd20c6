// The plain words of a failed connection, through the real HTTP and FTP clients against
// peers on 127.0.0.1: a port nobody listens on, a name that does not resolve, a server that
// takes the connection and says nothing, one that resets it, and proxies that refuse. The
// texts with the error numbers stay as they were; the words come beside them.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <optional>
#include <sstream>

#include "tests/servers/HttpServers.h"
#include "tests/servers/SocksServers.h"
#include "tests/support/HttpTestCalls.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/WinsockFaults.h"
#include "transport/FtpCli/FtpClient.h"
#include "transport/FtpCli/FtpUserProxy.h"
#include "transport/HttpProt/HttpCli.h"

namespace vantorell::transport {
namespace {

// Resets the first connection the peer gets, from inside the client's wait.
void resetWhenConnected(test::LoopbackPeer& peer) {
    QTimer::singleShot(0, [&peer] {
        ASSERT_TRUE(peer.accept(std::chrono::seconds(10)));
        peer.closeConnection(true);
    });
}

// What every case has to hand: the peers and proxies it points a client at.
class FailureTextPeer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        tinyproxy = test::startTinyproxy(failure, "analyst", "s3cret");
        ASSERT_TRUE(tinyproxy) << failure;
        microsocks = test::startMicrosocks(failure, "analyst", "s3cret");
        ASSERT_TRUE(microsocks) << failure;
    }

    std::string loopback(int port) const { return "127.0.0.1:" + std::to_string(port); }

    const int refused = test::freeLoopbackPort();
    test::LoopbackPeer silent;       // takes connections (the backlog does) and never answers
    test::LoopbackPeer silentSocks;  // the same, as a SOCKS server
    test::LoopbackPeer resetting;
    std::unique_ptr<test::PeerServer> tinyproxy;   // asks for credentials
    std::unique_ptr<test::PeerServer> microsocks;  // asks for credentials
};

struct Case {
    const char* what;
    bool unknownNames;  // every name lookup fails, as for a name that does not exist
    std::function<void()> aim;
    std::string reason;  // the text with the error number, or a part of it
    std::string words;
};

TEST_F(FailureTextPeer, TheHttpClientSaysWhereAndWhat) {
    THttpCli http;
    std::ostringstream document;
    http.SetRcvdStream(&document);
    const auto direct = [&](const std::string& host, int port) {
        return [&http, host, port] {
            http.SetURL("http://" + host + ":" + std::to_string(port) + "/update.ini");
        };
    };
    const Case cases[] = {
        {"refused", false, direct("127.0.0.1", refused), "Connection refused (Error #10061)",
         loopback(refused) + ": connection refused"},
        {"unknown name", true, direct("nonexistent.invalid", 8080),
         "can't resolve hostname to IP address", "nonexistent.invalid:8080: name not found"},
        {"silent", false,
         [&] {
             direct("127.0.0.1", silent.port())();
             http.SetTimeout(1);
         },
         "Timeout", loopback(silent.port()) + ": timed out after 1 s"},
        {"reset", false,
         [&] {
             direct("127.0.0.1", resetting.port())();
             resetWhenConnected(resetting);
         },
         "Connection reset by peer (Error #10054)",
         loopback(resetting.port()) + ": connection reset"},
        {"proxy not there", false,
         [&] {
             direct("127.0.0.1", silent.port())();
             http.SetProxy(loopback(refused));
         },
         "Connection refused (Error #10061)",
         "proxy " + loopback(refused) + ": connection refused"},
        {"proxy refuses", false,
         [&] {
             direct("127.0.0.1", silent.port())();
             http.SetProxy(loopback(tinyproxy->port()));
         },
         "Proxy Authentication Required",
         "proxy " + loopback(tinyproxy->port()) + " refused: 407 Proxy Authentication Required"},
        // The silent one is the SOCKS server, not the server it never reached.
        {"SOCKS server silent", false,
         [&] {
             direct("127.0.0.1", refused)();
             http.SetSocksServer("127.0.0.1");
             http.SetSocksPort(std::to_string(silentSocks.port()));
             http.SetTimeout(1);
         },
         "Timeout", "proxy " + loopback(silentSocks.port()) + ": timed out after 1 s"},
        {"SOCKS server refuses", false,
         [&] {
             direct("127.0.0.1", silent.port())();
             http.SetSocksServer("127.0.0.1");
             http.SetSocksPort(microsocks->portText());
         },
         "authentification method not acceptable",
         "proxy " + loopback(microsocks->port()) +
             " refused: authentification method not acceptable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        http.SetTimeout(15);
        http.SetProxy("");
        http.SetSocksServer("");
        c.aim();
        std::optional<test::ApiOverride> faults;
        if (c.unknownNames) {
            test::failHostLookups(faults.emplace());
        }
        const test::HttpRaised raised = test::raisedHttp([&] { http.Get(); });
        EXPECT_NE(raised.message.find(c.reason), std::string::npos) << raised.message;
        EXPECT_EQ(http.ReasonPhrase(), raised.message);
        EXPECT_EQ(http.FailureText(), c.words);
    }

    // An answer of the server is no failed connection.
    http.SetSocksServer("");
    test::LoopbackPeer answering;
    http.SetURL("http://" + loopback(answering.port()) + "/missing.ini");
    QTimer::singleShot(0, [&answering] {
        ASSERT_TRUE(answering.accept(std::chrono::seconds(10)));
        answering.sendAll("HTTP/1.0 404 Not Found\r\n\r\n");
        answering.closeConnection();
    });
    EXPECT_EQ(test::raisedHttp([&] { http.Get(); }).code, 404);
    EXPECT_EQ(http.FailureText(), "");
}

TEST_F(FailureTextPeer, TheFtpClientSaysWhereAndWhat) {
    TFtpClient ftp;
    ftp.SetUserName("analyst");
    ftp.SetPassWord("s3cret");
    const auto direct = [&](const std::string& host, int port) {
        return [&ftp, host, port] {
            FtpAimAtServer(ftp, host, std::to_string(port), "analyst", false, "", "");
        };
    };
    const Case cases[] = {
        {"refused", false, direct("127.0.0.1", refused),
         "500 Connection refused (Winsock error #10061)",
         loopback(refused) + ": connection refused"},
        {"unknown name", true, direct("nonexistent.invalid", 21),
         "500 Host not found (Winsock error #11001)", "nonexistent.invalid:21: name not found"},
        {"silent", false,
         [&] {
             direct("127.0.0.1", silent.port())();
             ftp.SetTimeout(1);
         },
         "426 Timeout", loopback(silent.port()) + ": timed out after 1 s"},
        {"reset", false,
         [&] {
             direct("127.0.0.1", resetting.port())();
             resetWhenConnected(resetting);
         },
         // Reported with the connection, or as it closes: the socket layer decides.
         "Connection reset by peer (Winsock error #10054)",
         loopback(resetting.port()) + ": connection reset"},
        {"proxy not there", false,
         [&] {
             FtpAimAtServer(ftp, "127.0.0.1", "22", "analyst", true, "127.0.0.1",
                            std::to_string(refused));
         },
         "500 Connection refused (Winsock error #10061)",
         "proxy " + loopback(refused) + ": connection refused"},
        {"SOCKS server silent", false,
         [&] {
             direct("127.0.0.1", refused)();
             ftp.SetConnectionType(ftpSocks5);
             ftp.SetSocksServer("127.0.0.1");
             ftp.SetSocksPort(std::to_string(silentSocks.port()));
             ftp.SetTimeout(1);
         },
         "426 Timeout", "proxy " + loopback(silentSocks.port()) + ": timed out after 1 s"},
        {"SOCKS server refuses", false,
         [&] {
             direct("127.0.0.1", silent.port())();
             ftp.SetConnectionType(ftpSocks5);
             ftp.SetSocksServer("127.0.0.1");
             ftp.SetSocksPort(microsocks->portText());
         },
         "500 authentification method not acceptable (SOCKS error #20003)",
         "proxy " + loopback(microsocks->port()) +
             " refused: authentification method not acceptable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ftp.SetTimeout(15);
        ftp.SetConnectionType(ftpDirect);
        c.aim();
        std::optional<test::ApiOverride> faults;
        if (c.unknownNames) {
            test::failHostLookups(faults.emplace());
        }
        EXPECT_FALSE(ftp.Connect());
        EXPECT_NE(ftp.ErrorMessage().find(c.reason), std::string::npos) << ftp.ErrorMessage();
        EXPECT_EQ(ftp.FailureText(), c.words);
        EXPECT_FALSE(ftp.Connected());
    }
}

}  // namespace
}  // namespace vantorell::transport
