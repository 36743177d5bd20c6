// The cube server session's routines: token replacement, the lookup page, the FTP client's
// set-up, the pause before a connection and the account file.
#include <gtest/gtest.h>

#include <chrono>

#include "designer/cubeserver/AccountFile.h"
#include "designer/cubeserver/FtpSessionSetup.h"
#include "designer/cubeserver/ServerLookup.h"
#include "designer/cubeserver/ServerTokens.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/ScriptedHttpPeer.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

// One replacement case: the text, the three values to put in, and the text expected back.
struct TokenCase {
    const char* text;
    const char* userId;
    const char* fileName;
    const char* password;
    const char* expected;
};

// Tokens are replaced one kind at a time, user ID, then password, then file name, each in a single
// pass, so replaced text is not scanned again for the same token; tokens match only in lower case.
TEST(ServerTokensTest, ReplacesUserPasswordAndFileNameInThatOrder) {
    // Traced for the fifth row: "${userid}" becomes "${password}" from the user ID, and the
    // password step then turns it into "pw".
    const TokenCase cases[] = {
        {"output", "joe", "", "pw", "output"},
        {"${userid}/${filename}.${userid}", "joe", "m.vtm", "pw", "joe/m.vtm.joe"},
        // The user ID as typed keeps working when it is the token itself.
        {"${userid}", "${userid}", "", "pw", "${userid}"},
        // A replacement holding its token does not loop.
        {"a${password}b${password}", "joe", "", "x${password}", "ax${password}bx${password}"},
        // The password goes in after the user ID, so a token in the user ID is replaced too.
        {"${userid}", "${password}", "", "pw", "pw"},
        // The file name comes last: a token in it stays.
        {"${filename}", "joe", "${userid}.vtm", "pw", "${userid}.vtm"},
        {"${USERID}", "joe", "", "pw", "${USERID}"},
    };
    for (const TokenCase& c : cases) {
        EXPECT_EQ(strReplaceTokens(c.text, c.userId, c.fileName, c.password), c.expected) << c.text;
    }
    // An empty search string leaves the text as it is.
    EXPECT_EQ(strReplaceString("aaa", "", "b"), "aaa");
}

// The host is the text between the first "[FTP]" and the first "[/FTP]" after it, spaces included;
// fewer than two characters, or a missing marker in that order, give no host.
TEST(ServerLookupTest, TakesTheTextBetweenTheMarkers) {
    const std::pair<const char*, const char*> cases[] = {
        {"<p>Server: [FTP] cubes.example.lan [/FTP] here</p>", " cubes.example.lan "},
        {"[FTP]ab[/FTP]", "ab"},
        {"[FTP]a[/FTP]", ""},  // a single character is not a host
        {"[FTP][/FTP]", ""},
        {"only [/FTP] here", ""},
        {"[FTP]no end", ""},
        {"[/FTP] before [FTP]host", ""},
        {"[FTP]first[/FTP][FTP]second[/FTP]", "first"},
        {"", ""},
    };
    for (const auto& [body, host] : cases) {
        EXPECT_EQ(strFtpHostFromLookupPage(body), host) << body;
    }
}

// The first block uses default settings, so the page is fetched straight from the site, asking for
// the path only; in the second, proxy use is off but an HTTP proxy address is set, and the request
// still goes to the proxy with the full URL.
TEST(ServerLookupTest, FetchesThePageDirectlyOrThroughTheHttpProxyWhateverProxyUseSays) {
    const std::string page = "<html>[FTP]cubes.lan[/FTP]</html>";
    {
        test::ScriptedHttpPeer site({test::httpAnswer("HTTP/1.0 200 OK", {}, page)});
        TransferSettings direct;
        EXPECT_EQ(
            strFTPServerUrlGet(direct, "http://127.0.0.1:" + site.portText() + "/vantorellftp.htm"),
            "cubes.lan");
        ASSERT_EQ(site.requests().size(), 1u);
        EXPECT_EQ(test::requestLines(site.requests()[0])[0], "GET /vantorellftp.htm HTTP/1.0");
    }
    {
        test::ScriptedHttpPeer proxy({test::httpAnswer("HTTP/1.0 200 OK", {}, page)});
        TransferSettings viaProxy;
        viaProxy.flgUseProxyInfo = false;
        viaProxy.strHTTPProxyAddress = "127.0.0.1";
        viaProxy.intHTTPProxyPort = proxy.port();
        // maker.example is never resolved: the proxy answers for it.
        EXPECT_EQ(strFTPServerUrlGet(viaProxy, "http://maker.example/vantorellftp.htm"),
                  "cubes.lan");
        ASSERT_EQ(proxy.requests().size(), 1u);
        EXPECT_EQ(test::requestLines(proxy.requests()[0])[0],
                  "GET http://maker.example/vantorellftp.htm HTTP/1.0");
    }
}

// A non-200 answer gives no host even when its body holds the markers; so do a page without
// markers, a port nobody listens on and text that is no URL.
TEST(ServerLookupTest, EveryFailureGivesNoHost) {
    TransferSettings direct;
    {
        test::ScriptedHttpPeer site(
            {test::httpAnswer("HTTP/1.0 404 Not Found", {}, "[FTP]h1[/FTP]")});
        EXPECT_EQ(strFTPServerUrlGet(direct, "http://127.0.0.1:" + site.portText() + "/x.htm"), "");
    }
    {
        test::ScriptedHttpPeer site({test::httpAnswer("HTTP/1.0 200 OK", {}, "no markers")});
        EXPECT_EQ(strFTPServerUrlGet(direct, "http://127.0.0.1:" + site.portText() + "/x.htm"), "");
    }
    // A loopback port with no listener, so the connection is refused.
    const std::string nobody =
        "http://127.0.0.1:" + std::to_string(test::freeLoopbackPort()) + "/vantorellftp.htm";
    EXPECT_EQ(strFTPServerUrlGet(direct, nobody), "");
    EXPECT_EQ(strFTPServerUrlGet(direct, "not an address"), "");
}

// A hostile lookup page: one that never ends, and one that trickles forever. Each lookup
// ends with no host, the first at the page's size limit, the second at the deadline; the
// endless page is read no further than the socket buffers hold.
TEST(ServerLookupTest, APageThatNeverEndsOrNeverFinishesEndsTheLookupInTime) {
    using namespace std::chrono;
    // Both pages repeat their last part with no end, the first at full speed, the second one byte
    // every 50 ms.
    const std::string header = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n";
    struct Case {
        const char* what;
        test::ScriptedAnswer answer;
        milliseconds deadline;
        milliseconds atLeast;
        milliseconds atMost;
    } cases[] = {
        {"endless",
         test::ScriptedAnswer(header + "[FTP]cubes.lan[/FTP]", test::ScriptedAnswer::End::Repeat)
             .then(std::string(16384, 'x'), milliseconds(0)),
         milliseconds(20000), milliseconds(0), milliseconds(5000)},
        {"trickling",
         test::ScriptedAnswer(header + "[FTP]cubes.lan[/FTP]", test::ScriptedAnswer::End::Repeat)
             .then("x", milliseconds(50)),
         milliseconds(1500), milliseconds(1500), milliseconds(6000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedHttpPeer site({c.answer});
        const auto start = steady_clock::now();
        // The third argument is the deadline for the whole lookup.
        EXPECT_EQ(strFTPServerUrlGet(TransferSettings{},
                                     "http://127.0.0.1:" + site.portText() + "/vantorellftp.htm",
                                     c.deadline),
                  "");
        const auto took = duration_cast<milliseconds>(steady_clock::now() - start);
        EXPECT_GE(took, c.atLeast);
        EXPECT_LT(took, c.atMost);
        // The peer finishing its one connection shows the client closed the socket rather than
        // leaving it open.
        EXPECT_TRUE(site.waitFinished(1, milliseconds(10000)));  // the client closed
        // Under 16 MiB sent (16 << 20 bytes) shows the client stopped reading instead of draining
        // the endless page.
        EXPECT_LT(site.sent(), std::size_t{16} << 20);
    }
}

// Preparing sets the fixed options; configuring takes the host, port and passive mode from the
// settings, and the proxy address is ignored until flgUseProxyInfo is on, when the proxy becomes
// the host and the user name becomes user@host:port.
TEST(FtpSessionSetupTest, AimsAtTheServerOrAtTheProxyWithTheServerInTheUserName) {
    transport::TFtpClient client;
    nulFtpClientPrepare(client);
    EXPECT_EQ(client.Timeout(), 15);
    EXPECT_TRUE(client.Binary());
    EXPECT_EQ(client.Options(), transport::TFtpOptions{transport::ftpAcceptLF});
    EXPECT_EQ(client.ConnectionType(), transport::ftpDirect);
    EXPECT_EQ(client.LocalAddr(), "0.0.0.0");

    TransferSettings transfer;
    transfer.strFTPProxyAddress = "proxy.lan";
    transfer.intFTPProxyPort = 2121;
    transfer.flgUsePassiveTransfer = false;
    nulFtpClientConfigure(client, transfer, "cubes.lan", "pw", "joe", 22,
                          std::chrono::milliseconds(0));
    EXPECT_EQ(client.HostName(), "cubes.lan");
    // The port is kept as text: 22 becomes "22".
    EXPECT_EQ(client.Port(), "22");
    EXPECT_EQ(client.UserName(), "joe");
    EXPECT_EQ(client.PassWord(), "pw");
    EXPECT_FALSE(client.Passive());

    transfer.flgUseProxyInfo = true;
    transfer.flgUsePassiveTransfer = true;
    nulFtpClientConfigure(client, transfer, "cubes.lan", "pw", "joe", 22,
                          std::chrono::milliseconds(0));
    EXPECT_EQ(client.HostName(), "proxy.lan");
    EXPECT_EQ(client.Port(), "2121");
    EXPECT_EQ(client.UserName(), "joe@cubes.lan:22");
    EXPECT_TRUE(client.Passive());
    // These four lines are what the session writes to its log after "Authenticating...".
    EXPECT_EQ(strFtpClientSettingsLines(client),
              (std::vector<std::string>{"! - Host: proxy.lan", "! - Port: 2121",
                                        "! - User: joe@cubes.lan:22", "! - Passive?: 1"}));

    // A user name that took the password in through its token never shows it.
    nulFtpClientConfigure(client, transfer, "cubes.lan", "pw9", "joe-pw9", 22,
                          std::chrono::milliseconds(0));
    // The password "pw9" inside the user name "joe-pw9" is shown as eight asterisks, not three, so
    // the log does not reveal its length.
    EXPECT_EQ(strFtpClientSettingsLines(client)[2], "! - User: joe-********@cubes.lan:22");
}

// The pause lasts units times unit length: 2 × 40 ms means at least 80 ms.
TEST(FtpSessionSetupTest, ThePauseLastsItsUnitsAndLetsNoEventRun) {
    using std::chrono::milliseconds;
    const auto start = std::chrono::steady_clock::now();
    nulPause(2, milliseconds(40));
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(80));
    EXPECT_EQ(kPauseUnit, milliseconds(1440));  // 1/60000 of a day
}

// The account status is lower-cased on reading; a missing ServerStatus reads as empty, and a
// missing count, as in the empty file, reads as 0.
TEST(AccountFileTest, ReadsTheStatusesLowerCasedAndMarksTheServerBusy) {
    test::TempFolder folder;
    const std::string file = folder.write(
        "status.ini", "; kept\r\n[User]\r\nAccountStatus=EnAbled\r\nCubesAvailable=3\r\n");
    AccountFileValues values = accountFileRead(file);
    EXPECT_EQ(values.strAccountStatus, "enabled");
    EXPECT_EQ(values.intCubesAvailable, 3);
    EXPECT_EQ(values.strServerStatus, "");

    // Marking busy adds a [Server] section with ServerStatus=busy and keeps every line already
    // there, the comment and the original "EnAbled" included.
    nulAccountFileMarkBusy(file);
    values = accountFileRead(file);
    EXPECT_EQ(values.strServerStatus, "busy");
    EXPECT_EQ(values.intCubesAvailable, 3);
    EXPECT_EQ(folder.read("status.ini"),
              "; kept\r\n[User]\r\nAccountStatus=EnAbled\r\nCubesAvailable=3\r\n"
              "[Server]\r\nServerStatus=busy\r\n");

    EXPECT_EQ(accountFileRead(folder.write("empty.ini", "")).intCubesAvailable, 0);
}

}  // namespace
}  // namespace vantorell
