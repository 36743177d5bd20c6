// Logging in on the test's cube server (pyftpdlib) found through the maker's page
// (http.server): the account file decides how each dialog's session goes on.
#include <gtest/gtest.h>

#include "tests/support/CubeSessionFolders.h"

namespace vantorell {
namespace {

using test::accountFile;
using test::kCubePassword;
using test::kCubeUser;
using test::PlainCubeSession;

// Shorthands for the two dialog kinds; one session of each can run against the same sites and
// account file.
constexpr CubeDialogKind kSend = CubeDialogKind::SendModel;
constexpr CubeDialogKind kRetrieve = CubeDialogKind::RetrieveCube;

// Each test starts the sites first and then builds sessions through context(), so every session
// points at the maker's lookup URL and at the cube server's port of this run.
class CubeLoginTest : public ::testing::Test {
protected:
    // A start failure is recorded as a non-fatal failure with the sites' reason, and false is
    // returned so the caller can stop with ASSERT_TRUE; asProxy and cubeHost go straight to the
    // sites, where cubeHost is the host the lookup page names.
    bool startSites(const std::string& statusIni, bool asProxy = false,
                    const std::string& cubeHost = "127.0.0.1") {
        if (!sites.start(statusIni, asProxy, cubeHost)) {
            ADD_FAILURE() << sites.failure;
            return false;
        }
        return true;
    }

    void logIn(PlainCubeSession& session, const std::string& password = kCubePassword) {
        // A zero unit makes the pause before a connection take no time (the default unit is 1440
        // ms).
        session.pauseUnit = std::chrono::milliseconds(0);
        // Created and shown before typing, because showing resets the dialog to identification
        // with an empty password; only then do the two changes enable Continue, and the click's
        // outcome is read as soon as it returns.
        session.FormCreate();
        session.FormShow();
        session.edtUserIDChange(kCubeUser);
        session.metPasswordChange(password);
        session.btnIdentificationClick();
    }

    // Built again for each session, so a second session in one test aims at the same URL and port.
    CubeSessionContext context() {
        return folders.context(sites.maker.lookupUrl(), sites.cube.port());
    }

    test::CubeSites sites;
    test::CubeSessionFolders folders;
};

// The first login reads three cubes and marks the account file busy on the server; the second
// login reads that mark and is refused.
TEST_F(CubeLoginTest, SendModelLogsInMarksTheServerBusyAndIsThenRefused) {
    ASSERT_TRUE(startSites(accountFile("Enabled", 3)));
    PlainCubeSession send(kSend, context());
    logIn(send);
    EXPECT_EQ(send.intStage, kStageAcceptance);
    EXPECT_EQ(send.lblProgress[1], "Authenticated.");
    EXPECT_EQ(send.imgStage[1].tag, 21);
    EXPECT_EQ(send.lblProgress[2], "You are allowed to generate up to 3 cubes.");
    EXPECT_TRUE(send.stage2Controls);
    // Send Model lists no cubes: only Retrieve Cube adds entries here.
    EXPECT_TRUE(send.availabilityRuns.empty());
    EXPECT_FALSE(send.ftpClient.Connected());
    EXPECT_NE(sites.cube.statusIni(kCubeUser).find("ServerStatus=busy"), std::string::npos);
    // The account file is fetched into the program folder and removed after reading.
    EXPECT_FALSE(folders.program.read("status.ini").size() > 0);  // the copy is gone

    // The port changes from run to run, so it is spliced into the expected log.
    const std::string port = sites.cube.portText();
    EXPECT_EQ(folders.log("SendModel.log"),
              "! Started...\r\n! - Looking for Server...\r\n \r\n! Authenticating...\r\n"
              "! - Host: 127.0.0.1\r\n! - Port: " +
                  port +
                  "\r\n! - User: analyst\r\n"
                  "! - Passive?: 1\r\n \r\n! - Connecting... \r\n"
                  "! - Connected... Authenticating...\r\n! - Retrieving authentication file\r\n"
                  "! - Updating authentication file\r\n! - Authenticated.\r\n"
                  "! - You are allowed to generate up to 3 cubes.\r\n");

    // This session reads the ServerStatus=busy that the first login wrote.
    PlainCubeSession again(kSend, context());
    logIn(again);
    EXPECT_EQ(again.intStage, kStageIdentification);
    EXPECT_EQ(again.lblProgress[1], "Server busy, please try again later.");
    EXPECT_EQ(again.imgStage[1].tag, 31);
    EXPECT_TRUE(again.btnClose.enabled);
    EXPECT_EQ(again.metPassword.text, kCubePassword);  // the fields are kept
}

// Both dialogs run once per row: a disabled account refuses both, while no cubes, a negative count
// or a busy server refuse only Send Model, and Retrieve Cube still logs in.
TEST_F(CubeLoginTest, TheAccountFileDecides) {
    struct Case {
        std::string statusIni;
        const char* sendText;  // nullptr: Send Model goes on to acceptance
        bool retrieveLogsIn;
    };
    // Mixed-case values such as "ENABLED" and "Busy" decide like lower-case ones, since the
    // account file's statuses are read lower-cased.
    const Case cases[] = {
        {accountFile("disabled", 5), "Account expired, contact sales.", false},
        {accountFile("ENABLED", 0, "busy"), "No more cubes available, if desired, purchase more.",
         true},
        {accountFile("enabled", 2, "Busy"), "Server busy, please try again later.", true},
        // A count below 0 leaves no cube either.
        {accountFile("enabled", -5), "No more cubes available, if desired, purchase more.", true},
        {accountFile("enabled", 1), nullptr, true},
    };
    // The sites start with the first row; the loop writes each row again before every session.
    ASSERT_TRUE(startSites(cases[0].statusIni));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statusIni);
        // Rewritten here because a Send Model that got through in an earlier row leaves the server
        // marked busy.
        sites.cube.setStatusIni(kCubeUser, c.statusIni);
        PlainCubeSession send(kSend, context());
        logIn(send);
        if (c.sendText == nullptr) {
            EXPECT_EQ(send.intStage, kStageAcceptance);
        } else {
            EXPECT_EQ(send.intStage, kStageIdentification);
            EXPECT_EQ(send.lblProgress[1], c.sendText);
        }

        // Rewritten after Send Model, so the comparison at the end of the loop shows only what
        // Retrieve Cube wrote.
        sites.cube.setStatusIni(kCubeUser, c.statusIni);
        PlainCubeSession retrieve(kRetrieve, context());
        logIn(retrieve);
        if (c.retrieveLogsIn) {
            // The server is looked up again, and the cubes are listed at the first host.
            EXPECT_EQ(retrieve.intStage, kStageAcceptance);
            EXPECT_EQ(retrieve.lblProgress[1], "Authenticated.");
            EXPECT_EQ(retrieve.lblProgress[2], "Retrieving available cubes...");
            EXPECT_EQ(retrieve.imgStage[1].tag, 21);
            EXPECT_FALSE(retrieve.btnClose.enabled);
            EXPECT_EQ(retrieve.strServerHost, "127.0.0.1");
            // Each listing run records host:port, so exactly one entry means the cubes were listed
            // once, at the cube server of this run.
            EXPECT_EQ(retrieve.availabilityRuns,
                      std::vector<std::string>{"127.0.0.1:" + sites.cube.portText()});
        } else {
            EXPECT_EQ(retrieve.intStage, kStageIdentification);
            EXPECT_EQ(retrieve.lblProgress[1], "Account expired, contact sales.");
            EXPECT_TRUE(retrieve.availabilityRuns.empty());
        }
        // Retrieve Cube never marks the server.
        EXPECT_EQ(sites.cube.statusIni(kCubeUser), c.statusIni);
    }
}

// A wrong password gets the FTP reply 530; then a missing account file gets 550 when Retrieve Cube
// fetches it, and the connection is closed afterwards.
TEST_F(CubeLoginTest, ARefusedLoginOrAMissingAccountFileFailsTheAuthentication) {
    ASSERT_TRUE(startSites(accountFile("enabled", 1)));
    PlainCubeSession wrong(kSend, context());
    logIn(wrong, "not it");
    EXPECT_EQ(wrong.intStage, kStageIdentification);
    // An rfind at position 0 checks only that the text begins with the prefix; the server's
    // wording may follow.
    EXPECT_EQ(wrong.lblProgress[1].rfind("Authentication failed: 530", 0), 0u)
        << wrong.lblProgress[1];
    EXPECT_EQ(wrong.imgStage[1].tag, 31);
    // The wrong password never reaches the log.
    EXPECT_EQ(folders.log("SendModel.log").find("not it"), std::string::npos);

    // The account file is removed from the user's home on the server, so the next fetch of
    // status.ini fails.
    std::remove(sites.cube.home(kCubeUser).append("status.ini").c_str());
    PlainCubeSession missing(kRetrieve, context());
    logIn(missing);
    EXPECT_EQ(missing.intStage, kStageIdentification);
    EXPECT_EQ(missing.lblProgress[1].rfind("Authentication failed: authentication file, 550", 0),
              0u)
        << missing.lblProgress[1];
    EXPECT_FALSE(missing.ftpClient.Connected());
    EXPECT_EQ(folders.log("RetrieveCube.log").find(kCubePassword), std::string::npos);
}

TEST_F(CubeLoginTest, WithProxyInformationTheClientGoesThroughTheFtpProxy) {
    // The test's server stands in for the FTP proxy; the page names a host nobody resolves.
    ASSERT_TRUE(startSites(accountFile("enabled", 1), true, "cubes.example"));
    // With proxy use on, the client connects to the FTP proxy address and port, and the page's
    // host and the session's port move into the user name.
    folders.transfer.flgUseProxyInfo = true;
    folders.transfer.strFTPProxyAddress = "127.0.0.1";
    folders.transfer.intFTPProxyPort = sites.cube.port();
    // Port 22 is never dialed: it only ends up in the user name as "@cubes.example:22".
    PlainCubeSession send(kSend, folders.context(sites.maker.lookupUrl(), 22));
    logIn(send);
    EXPECT_EQ(send.intStage, kStageAcceptance) << send.lblProgress[1];
    // The server sees the login user with the target host and port appended, as an FTP proxy would
    // receive it.
    EXPECT_EQ(sites.cube.usersSeen(), "analyst@cubes.example:22\n");
    // The log names the proxy as the host it connected to, and the user name carrying the target.
    EXPECT_NE(folders.log("SendModel.log")
                  .find("! - Host: 127.0.0.1\r\n! - Port: " + sites.cube.portText() +
                        "\r\n! - User: analyst@cubes.example:22\r\n"),
              std::string::npos);
}

}  // namespace
}  // namespace vantorell
