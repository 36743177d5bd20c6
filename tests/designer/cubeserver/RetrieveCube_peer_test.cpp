// Retrieving cubes end to end: the session logs in on the test's cube server, lists the
// cubes in "output", deletes and downloads the chosen ones, and the real engine program
// deciphers them into the chosen folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "designer/cubeserver/RetrieveCubeSession.h"
#include "platform/FileSystem.h"
#include "tests/support/CipherRequests.h"
#include "tests/support/CubeSessionFolders.h"
#include "tests/support/RandomBytes.h"
#include "tests/support/RealEngine.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

using test::kCubePassword;
using test::kCubeUser;

// The account has 0 cubes and a busy server, which Retrieve Cube ignores; the session is created
// once per test, and each logIn shows it again.
class RetrieveCubeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The start failure's reason goes into the failure message, and SetUp stops there.
        ASSERT_TRUE(sites.start(test::accountFile("enabled", 0, "busy"))) << sites.failure;
        session = std::make_unique<RetrieveCubeSession>(
            folders.context(sites.maker.lookupUrl(), sites.cube.port()));
        // A zero unit makes the pauses before connections take no time.
        session->pauseUnit = std::chrono::milliseconds(0);
        session->FormCreate();
    }

    // Cubes are listed from the "output" folder under the user's home on the cube server.
    std::string output(const std::string& name) const {
        return sites.cube.home(kCubeUser) + "output/" + name;
    }

    // A cube as the server leaves it: enciphered by the engine with the account's password.
    std::string cube(const std::string& name, const std::string& bytes) {
        // The plain bytes are kept in the work folder and enciphered with the account password
        // straight into the server's output folder; the plain bytes are returned so the deciphered
        // result can be compared with them.
        const std::string plain = work.write(name + ".plain", bytes);
        EXPECT_TRUE(test::encipherAsTheEngine(plain, output(name), kCubePassword, ""));
        return bytes;
    }

    void logIn() {
        // Showing first brings the dialog back to identification, so logIn can run a second time
        // in one test.
        session->FormShow();
        session->edtUserIDChange(kCubeUser);
        session->metPasswordChange(kCubePassword);
        session->btnIdentificationClick();
    }

    // One flag for each listed cube, in list order.
    void select(std::initializer_list<bool> flags) { session->lbxSelectionFilesClick(flags); }

    test::CubeSites sites;
    test::CubeSessionFolders folders;
    test::TempFolder work;
    test::TempFolder target;
    test::TestMessages messages;
    std::unique_ptr<RetrieveCubeSession> session;
};

// Three cubes and a text file sit in output; only the .mdc files are listed, and the two chosen
// cubes must come back exactly as their plain bytes.
TEST_F(RetrieveCubeTest, ListsTheCubesAndDeciphersTheChosenOnesIntoTheFolder) {
    test::installRealEngine(folders.program.path());
    const std::string north = cube("north.mdc", test::randomBytes(30'000, 1));
    cube("south.mdc", test::randomBytes(1'000, 2));
    const std::string west = cube("west.mdc", test::randomBytes(5'000, 3));
    work.write("notes.txt", "");
    std::filesystem::copy_file(work.file("notes.txt"), output("notes.txt"));

    logIn();
    ASSERT_EQ(session->intStage, kStageSelection) << session->lblProgress[2];
    EXPECT_EQ(session->lbxItems, (std::vector<std::string>{"north.mdc", "south.mdc", "west.mdc"}));
    EXPECT_EQ(session->lblProgress[2], "Availability completed.");
    EXPECT_EQ(session->imgStage[2].tag, 21);
    EXPECT_TRUE(session->lbxSelectionFiles.enabled);
    EXPECT_TRUE(session->btnClose.enabled);
    EXPECT_FALSE(session->btnSelection.enabled);
    // The listing leaves no RemoteFileList.txt in the program folder.
    EXPECT_FALSE(fileExists(folders.program.file("RemoteFileList.txt")));

    select({true, false, true});
    EXPECT_TRUE(session->btnSelection.enabled);  // the program folder is the default
    // Without its trailing "/", the folder gets one.
    std::string folder = target.path();
    folder.pop_back();
    session->edtSelectionSaveToDirChange(folder);
    session->btnSelectionClick();
    // The lower label is shown on failure, so a failed transfer says why.
    EXPECT_EQ(session->intStage, kStageFinished) << session->lblProgress[4];
    EXPECT_EQ(session->lblProgress[4], "Transfer completed.");
    EXPECT_EQ(session->edtSelectionSaveToDir.text, target.path());
    EXPECT_EQ(target.read("north.mdc"), north);
    EXPECT_EQ(target.read("west.mdc"), west);
    // The unchosen cube is never written to the folder.
    EXPECT_FALSE(fileExists(target.file("south.mdc")));
    // The downloaded cube stays under Temp in the program folder after deciphering.
    EXPECT_TRUE(fileExists(folders.program.file("Temp/north.mdc")));

    session->FormHide();
    // Hiding stores the save-to folder with its trailing "/".
    EXPECT_EQ(folders.settings->readString("Retrieve Cube Form", "LastSaveToDir", ""),
              target.path());
    EXPECT_EQ(folders.log("RetrieveCube.log").find(kCubePassword), std::string::npos);
}

// The broken cube is named in the final text and the log, its stage picture gets tag 31, and the
// good cube is still deciphered.
TEST_F(RetrieveCubeTest, ACubeThatDoesNotDecipherIsSkippedAndTheOthersStillCome) {
    test::installRealEngine(folders.program.path());
    // An enciphered header that breaks off: the engine refuses it.
    work.write("bad.mdc", "L\n120\nT\n");
    std::filesystem::copy_file(work.file("bad.mdc"), output("bad.mdc"));
    const std::string good = cube("good.mdc", test::randomBytes(2'000, 4));
    logIn();
    select({true, true});
    session->edtSelectionSaveToDirChange(target.path());
    session->btnSelectionClick();
    EXPECT_EQ(session->intStage, kStageFinished);
    EXPECT_EQ(session->lblProgress[4], "Transfer completed; not retrieved: bad.mdc.");
    EXPECT_EQ(session->imgStage[4].tag, 31);
    EXPECT_NE(folders.log("RetrieveCube.log").find("! - Preparation Failed, file bad.mdc skipped."),
              std::string::npos);
    EXPECT_EQ(target.read("good.mdc"), good);
    EXPECT_FALSE(fileExists(target.file("bad.mdc")));
}

// A body character changed for another that still carries a byte: the engine deciphers the
// cube but finds it damaged, and the user is told so.
TEST_F(RetrieveCubeTest, ADamagedCubeIsReportedAsDamaged) {
    test::installRealEngine(folders.program.path());
    cube("torn.mdc", test::randomBytes(3'000, 5));
    std::string bytes = readWholeFile(output("torn.mdc"));
    // The character changed lies five bytes after the first "\nM\n" in the enciphered file;
    // swapping between '#' and '$' always changes it.
    const std::size_t at = bytes.find("\nM\n") + 5;
    bytes[at] = bytes[at] == '#' ? '$' : '#';
    writeFileAtomically(output("torn.mdc"), bytes);
    logIn();
    select({true});
    session->edtSelectionSaveToDirChange(target.path());
    // Expected before the click, because the box appears while the transfer runs.
    messages.expect(
        "The cube torn.mdc is damaged: its content cannot be trusted. What could be "
        "deciphered was written to " +
        target.file("torn.mdc") + ".");
    session->btnSelectionClick();
    EXPECT_EQ(session->intStage, kStageFinished);
    // The final text and the log keep the reason after the box is gone.
    const std::string reason =
        "the cube is damaged: its content cannot be trusted; what could be deciphered was "
        "written to " +
        target.file("torn.mdc");
    EXPECT_EQ(session->lblProgress[4],
              "Transfer completed; not retrieved: torn.mdc (" + reason + ").");
    EXPECT_NE(folders.log("RetrieveCube.log")
                  .find("! - Preparation Failed, file torn.mdc skipped: " + reason + ".\r\n"),
              std::string::npos)
        << folders.log("RetrieveCube.log");
    EXPECT_EQ(session->imgStage[4].tag, 31);
    EXPECT_EQ(messages.shown().back().caption, "Retrieve Cube");
    EXPECT_EQ(messages.shown().back().icon, MessageIcon::Error);
    // The damaged output is still as long as the 3000 plain bytes.
    EXPECT_EQ(target.read("torn.mdc").size(), 3'000U);
}

// An empty output folder ends the listing with "No cubes found"; with the folder removed, the
// listing gets the FTP reply 550.
TEST_F(RetrieveCubeTest, NoCubesEndAtIdentification) {
    logIn();
    EXPECT_EQ(session->intStage, kStageIdentification);
    EXPECT_EQ(session->lblProgress[2], "No cubes found for retrieval.");
    EXPECT_EQ(session->imgStage[2].tag, 31);
    EXPECT_TRUE(session->lbxItems.empty());
    EXPECT_TRUE(session->btnClose.enabled);

    std::filesystem::remove_all(sites.cube.home(kCubeUser) + "output");
    logIn();
    EXPECT_EQ(session->lblProgress[2].rfind("Availability failed, 550", 0), 0u)
        << session->lblProgress[2];
    EXPECT_EQ(session->intStage, kStageIdentification);
}

TEST_F(RetrieveCubeTest, DeletingKeepsTheStageAndTheListAndReportsARefusal) {
    cube("a.mdc", "a");
    cube("b.mdc", "b");
    cube("c.mdc", "c");
    work.write("lock", "");
    std::filesystem::copy_file(work.file("lock"), output("b.mdc.locked"));
    logIn();
    ASSERT_EQ(session->intStage, kStageSelection);
    select({true, true, false});
    session->btnSelectionDeleteFilesClick();

    EXPECT_EQ(session->intStage, kStageSelection);
    EXPECT_EQ(session->lbxItems, (std::vector<std::string>{"a.mdc", "b.mdc", "c.mdc"}));
    EXPECT_EQ(session->lbxSelected, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(fileExists(output("a.mdc")));
    EXPECT_TRUE(fileExists(output("b.mdc")));
    EXPECT_TRUE(fileExists(output("c.mdc")));
    EXPECT_TRUE(session->btnClose.enabled);
    EXPECT_TRUE(session->btnSelectionDeleteFiles.enabled);
    EXPECT_EQ(session->imgStage[3].picture, 31);  // a refusal does not end in a success
    const std::string log = folders.log("RetrieveCube.log");
    // Each removal is logged, then the failed one, and a final line names the files that were not
    // removed.
    EXPECT_NE(log.find("! Deleting files from server...\r\n"), std::string::npos);
    EXPECT_NE(log.find("! - Removing file a.mdc from server... \r\n"
                       "! - Removing file b.mdc from server... \r\n"
                       "! - Removal of file b.mdc from server failed.\r\n"
                       "! - Delete(s) completed; not removed: b.mdc.\r\n"),
              std::string::npos)
        << log;
}

// A second set of sites uses its server as the FTP proxy and a lookup page naming cubes.example;
// the session is replaced to aim at them.
TEST_F(RetrieveCubeTest, DeletingThroughTheFtpProxyReachesTheServer) {
    test::CubeSites proxied;
    ASSERT_TRUE(proxied.start(test::accountFile("enabled", 0), true, "cubes.example"))
        << proxied.failure;
    // The account file is written to the server again after the start.
    proxied.cube.setStatusIni(kCubeUser, test::accountFile("enabled", 0));
    work.write("x.mdc", "x");
    std::filesystem::copy_file(work.file("x.mdc"), proxied.cube.home(kCubeUser) + "output/x.mdc");
    folders.transfer.flgUseProxyInfo = true;
    folders.transfer.strFTPProxyAddress = "127.0.0.1";
    folders.transfer.intFTPProxyPort = proxied.cube.port();
    // Port 22 only goes into the user name; the connection goes to the proxy port.
    session = std::make_unique<RetrieveCubeSession>(folders.context(proxied.maker.lookupUrl(), 22));
    session->pauseUnit = std::chrono::milliseconds(0);
    logIn();
    ASSERT_EQ(session->intStage, kStageSelection) << session->lblProgress[2];
    select({true});
    session->btnSelectionDeleteFilesClick();
    EXPECT_FALSE(fileExists(proxied.cube.home(kCubeUser) + "output/x.mdc"));
    // Every connection of the session, the deletion's included, reached the server with the user
    // name carrying cubes.example:22.
    EXPECT_EQ(proxied.cube.usersSeen(),
              "analyst@cubes.example:22\nanalyst@cubes.example:22\nanalyst@cubes.example:22\n");
}

}  // namespace
}  // namespace vantorell
