// Installing downloaded components: a staging file moved over the program it stands for,
// and the installers started from the program folder.
#include "engine/update/ComponentInstall.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "tests/support/FileWait.h"
#include "tests/support/StandInPrograms.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell::engine {
namespace {

using namespace std::chrono_literals;

// Both installers run through the same checks: CopyGUI moves instage.exe over Vantorell, and
// SQLCopy moves sqstage.exe over tqmx03. Each case gets a fresh folder, so one install never sees
// the other's files.
TEST(ComponentInstallTest, AStagingFileReplacesItsProgram) {
    struct Case {
        void (*install)(const std::string&);
        const char* staging;
        const char* program;
        const char* created;
    } cases[] = {
        {CopyGUI, "instage.exe", "Vantorell", "Vantorell main file created."},
        {SQLCopy, "sqstage.exe", "tqmx03", "Database Generator file created."},
    };
    for (const Case& c : cases) {
        test::TempFolder program;
        program.write(c.staging, "the new program");
        program.write(c.program, "the old program");
        test::TestMessages messages;
        // The expected text is registered before the install shows it, and shown() then keeps the
        // icon it was shown with.
        messages.expect(c.created);
        c.install(program.path());
        EXPECT_EQ(messages.shown().at(0).icon, MessageIcon::Information);
        EXPECT_EQ(program.read(c.program), "the new program");
        // The program that was moved into place must be executable: 0755 is read, write and
        // execute for the owner, and read and execute for group and others.
        EXPECT_EQ(test::permissionBits(program.file(c.program)), 0755u);
        // The staging file is moved rather than copied, so it is gone afterwards.
        EXPECT_FALSE(fileExists(program.file(c.staging)));
    }
}

// With no staging file, the install shows an error and the old program keeps its contents byte for
// byte.
TEST(ComponentInstallTest, WithoutItsStagingFileNothingChanges) {
    test::TempFolder program;
    program.write("Vantorell", "the old program");
    test::TestMessages messages;
    messages.expect("File to install from does not exist, unable to update.");
    CopyGUI(program.path());
    EXPECT_EQ(messages.shown().at(0).icon, MessageIcon::Error);
    EXPECT_EQ(program.read("Vantorell"), "the old program");
}

TEST(ComponentInstallTest, AMoveThatFailsSaysSoAndLeavesBothFiles) {
    test::TempFolder program;
    program.write("sqstage.exe", "the new program");
    // Writing tqmx03/inside makes tqmx03 a folder, so the move over it fails. The staging file and
    // the folder's file are both left as they were.
    program.write("tqmx03/inside", "a folder where the program would go");
    test::TestMessages messages;
    messages.expectContaining("could not be moved into place");
    SQLCopy(program.path());
    EXPECT_EQ(messages.shown().at(0).icon, MessageIcon::Error);
    EXPECT_EQ(program.read("sqstage.exe"), "the new program");
    EXPECT_EQ(program.read("tqmx03/inside"), "a folder where the program would go");
}

TEST(ComponentInstallTest, SetupStartsFromTheProgramFolder) {
    test::TempFolder program;
    test::TempFolder record;
    test::installRecordingProgram(program, "setup.exe", record);
    RunSetup(program.path());
    // RunSetup does not wait for setup.exe, so the test polls for up to 20 seconds until the
    // recording program has written its working folder.
    EXPECT_TRUE(test::waitForFileContents(
        record.file("cwd.txt"), [](const std::string& text) { return !text.empty(); }, 20s));
    EXPECT_EQ(record.read("args.txt"), "\n");  // no arguments
}

TEST(ComponentInstallTest, TheInstallersRenameIsWrittenForItsBatchFile) {
    test::TempFolder program;
    // The folder is empty, yet temp.bat is still written. Its two lines, with CR LF endings,
    // delete remove.exe and rename eistage.exe to take its place.
    InstallerCopyButtonClick(program.path());
    EXPECT_EQ(program.read("temp.bat"), "del remove.exe\r\nrename eistage.exe remove.exe\r\n");
}

}  // namespace
}  // namespace vantorell::engine
