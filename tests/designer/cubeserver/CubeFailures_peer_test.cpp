// Continue at identification when the maker's page or the cube server cannot be reached: the
// stage message keeps its own text and says after an empty line where the session went and
// what happened there; the session log keeps one line per message.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "tests/servers/HttpServers.h"
#include "tests/support/CubeSessionFolders.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/WinsockFaults.h"

namespace vantorell {
namespace {

using test::PlainCubeSession;

// The fixed first part of the stage message; every lookup case in the first test begins with it.
constexpr const char* kHostNotFound =
    "Host not found, check your internet connection and try again.";

// Each test starts the maker's page and a proxy that wants credentials; a failed start ends the
// test through ASSERT.
class CubeFailuresTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(maker.start()) << maker.failure();
        std::string failure;
        // The session sends no credentials, so this proxy answers 407.
        tinyproxy = test::startTinyproxy(failure, "analyst", "s3cret");  // wants credentials
        ASSERT_TRUE(tinyproxy) << failure;
    }

    // Continue at identification, looking the server up at `lookupUrl` and logging in on
    // `cubePort`; the authentication stage's message.
    std::string cont(PlainCubeSession& session) {
        // No pause, so stages advance without waiting.
        session.pauseUnit = std::chrono::milliseconds(0);
        // Same order as the dialog: create, show, enter the user and password, then press
        // Identification.
        session.FormCreate();
        session.FormShow();
        session.edtUserIDChange(test::kCubeUser);
        session.metPasswordChange(test::kCubePassword);
        session.btnIdentificationClick();
        // In every case the session stays at identification, and the authentication stage's image
        // carries tag 31. Its progress label is returned.
        EXPECT_EQ(session.intStage, kStageIdentification);
        EXPECT_EQ(session.imgStage[kStageAuthentication].tag, 31);
        return session.lblProgress[kStageAuthentication];
    }

    static std::string loopback(int port) { return "127.0.0.1:" + std::to_string(port); }

    test::MakerSite maker;  // names 127.0.0.1 as the cube server
    std::unique_ptr<test::PeerServer> tinyproxy;
    // A free port with no listener, so connecting to it is refused.
    const int refused = test::freeLoopbackPort();
    test::LoopbackPeer silent;  // takes connections and never answers
    test::CubeSessionFolders folders;
};

TEST_F(CubeFailuresTest, AFailedLookupSaysWhereAndWhat) {
    struct Case {
        const char* what;
        std::string lookupUrl;
        std::function<void(PlainCubeSession&)> aim;
        std::string words;
    };
    const Case cases[] = {
        {"refused", "http://" + loopback(refused) + "/vantorellftp.htm", nullptr,
         loopback(refused) + ": connection refused"},
        {"unknown name", "http://maker.invalid/vantorellftp.htm", nullptr,
         "maker.invalid:80: name not found"},
        {"silent", "http://" + loopback(silent.port()) + "/vantorellftp.htm",
         [](PlainCubeSession& s) { s.lookupDeadline = std::chrono::milliseconds(300); },
         loopback(silent.port()) + ": timed out after 0.3 s"},
        {"HTTP proxy refuses", maker.lookupUrl(),
         [this](PlainCubeSession&) {
             folders.transfer.strHTTPProxyAddress = "127.0.0.1";
             folders.transfer.intHTTPProxyPort = tinyproxy->port();
         },
         "proxy " + loopback(tinyproxy->port()) + " refused: 407 Proxy Authentication Required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset for each case, so one case's proxy settings never reach the next.
        folders.transfer = TransferSettings{};
        // The cube port is the refused one, but the lookup fails first, so it is never tried.
        PlainCubeSession send(CubeDialogKind::SendModel, folders.context(c.lookupUrl, refused));
        if (c.aim) {
            c.aim(send);
        }
        // Only the unknown-name case forces host lookups to fail, so the result does not depend on
        // the machine's resolver. The optional keeps the override for this pass only.
        std::optional<test::ApiOverride> faults;
        if (std::string(c.what) == "unknown name") {
            test::failHostLookups(faults.emplace());
        }
        // Fixed text, an empty line, then where the session went and what happened there.
        EXPECT_EQ(cont(send), kHostNotFound + std::string("\n\n") + c.words);
        // In the log the detail moves into parentheses on the message's one line, after a line
        // holding one space.
        EXPECT_EQ(folders.log("SendModel.log"),
                  "! Started...\r\n! - Looking for Server...\r\n \r\n! - " +
                      std::string(kHostNotFound) + " (" + c.words + ")\r\n");
    }

    // A page that names no server is no failed connection.
    folders.transfer = TransferSettings{};
    // A page without a server gives the fixed text alone, with no detail after it.
    maker.setPage("no server today");
    PlainCubeSession send(CubeDialogKind::SendModel, folders.context(maker.lookupUrl(), refused));
    EXPECT_EQ(cont(send), kHostNotFound);
}

TEST_F(CubeFailuresTest, AFailedConnectionToTheCubeServerSaysWhereAndWhat) {
    struct Case {
        const char* what;
        int cubePort;
        std::function<void(PlainCubeSession&)> aim;
        std::string reply;
        std::string words;
    };
    const Case cases[] = {
        {"refused", refused, nullptr, "500 Connection refused (Winsock error #10061)",
         loopback(refused) + ": connection refused"},
        {"silent", silent.port(), [](PlainCubeSession& s) { s.ftpClient.SetTimeout(1); },
         "426 Timeout", loopback(silent.port()) + ": timed out after 1 s"},
        {"FTP proxy not there", silent.port(),
         [this](PlainCubeSession&) {
             // With the proxy on the refused port, the silent server is never reached, and the
             // detail names the proxy.
             folders.transfer.flgUseProxyInfo = true;
             folders.transfer.strFTPProxyAddress = "127.0.0.1";
             folders.transfer.intFTPProxyPort = refused;
         },
         "500 Connection refused (Winsock error #10061)",
         "proxy " + loopback(refused) + ": connection refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folders.transfer = TransferSettings{};
        PlainCubeSession retrieve(CubeDialogKind::RetrieveCube,
                                  folders.context(maker.lookupUrl(), c.cubePort));
        if (c.aim) {
            c.aim(retrieve);
        }
        const std::string message = "Authentication failed: " + c.reply;
        EXPECT_EQ(cont(retrieve), message + "\n\n" + c.words);
        const std::string log = folders.log("RetrieveCube.log");
        // Searched rather than compared, since the retrieve log has other lines around this one.
        EXPECT_NE(log.find("\r\n! - " + message + " (" + c.words + ")\r\n"), std::string::npos)
            << log;
    }
}

}  // namespace
}  // namespace vantorell
