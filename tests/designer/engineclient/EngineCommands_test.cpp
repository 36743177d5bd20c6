// The fixed commands to the engine, the point generator and the updater, with stand-ins of
// the programs in the test's program folder.
#include "designer/engineclient/EngineCommands.h"

#include <gtest/gtest.h>

#include "designer/engineclient/EngineRequests.h"
#include "platform/FileSystem.h"
#include "tests/support/StandInPrograms.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

using test::TempFolder;

// Each program path is the folder joined with the program name plus ".exe", in quotes. The model
// path is added after -D, in quotes so a space stays inside one argument, and only when the flag
// is true.
TEST(EngineCommandsTest, CommandLineTexts) {
    EXPECT_EQ(strGeneratorCommandLine("/opt/v/", true, "/m/sales 1.vtm"),
              "\"/opt/v/tqmx01.exe\" -Er6413T%T -D\"/m/sales 1.vtm\"");
    EXPECT_EQ(strGeneratorCommandLine("/opt/v/", false, "/m/sales 1.vtm"),
              "\"/opt/v/tqmx01.exe\" -Er6413T%T");
    EXPECT_EQ(strUpdaterCommandLine("/opt/v/"), "\"/opt/v/update.exe\" -U");
}

// The control file is CRLF-separated letter and value lines ending with E. As the two cases show,
// the S line for the second key appears only when that key is not empty.
TEST(EngineCommandsTest, DecryptCubeWritesTheControlFileAndRunsTheEngineHidden) {
    struct Case {
        std::string secondKey;
        std::string control;
    } cases[] = {
        {"", "F\r\n/w/Temp/sales.mdc\r\nO\r\n/out/sales.mdc\r\nP\r\npass word\r\nE\r\n"},
        {"key 2",
         "F\r\n/w/Temp/sales.mdc\r\nO\r\n/out/sales.mdc\r\nP\r\npass word\r\nS\r\nkey 2\r\nE\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondKey);
        TempFolder program;
        TempFolder record;
        // The recording program writes into the record folder a copy of the control file it found,
        // its arguments one per line, and its working folder.
        test::installRecordingProgram(program, "tqmx01", record);
        EXPECT_TRUE(flgDecryptCube(program.path(), "/w/Temp/sales.mdc", "pass word", c.secondKey,
                                   "/out/sales.mdc"));
        EXPECT_EQ(record.read("control.copy"), c.control);
        // The -f argument names the control file inside the program folder, -d selects
        // deciphering, and the engine's working folder is the program folder.
        EXPECT_EQ(record.read("args.txt"), "-BK7#LmmP\n-f" + program.path() + "control.bec\n-d\n");
        EXPECT_EQ(record.read("cwd.txt"), test::recordedFolder(program) + "\n");
        // The password does not stay behind in the program folder.
        EXPECT_FALSE(fileExists(program.file(kControlFile)));
    }
}

// An empty password stops the request before any control file is written or any program started,
// even when a second key is given. nulDecryptCube, which returns nothing, behaves the same way.
TEST(EngineCommandsTest, DecryptCubeWithoutAPasswordDoesNothing) {
    TempFolder program;
    TempFolder record;
    test::installRecordingProgram(program, "tqmx01", record);
    EXPECT_FALSE(flgDecryptCube(program.path(), "in.mdc", "", "key", "out.mdc"));
    nulDecryptCube(program.path(), "in.mdc", "", "", "out.mdc");
    EXPECT_FALSE(fileExists(program.file(kControlFile)));
    EXPECT_FALSE(fileExists(record.file("args.txt")));
}

// A missing engine and an engine exiting with status 1 both give false. A password holding CR LF
// would add a line to the control file, so it throws EngineRequestError instead.
TEST(EngineCommandsTest, DecryptCubeReportsAFailedRun) {
    TempFolder program;
    EXPECT_FALSE(flgDecryptCube(program.path(), "in.mdc", "pw", "", "out.mdc"));  // no engine
    TempFolder record;
    test::installRecordingProgram(program, "tqmx01", record, 1);
    EXPECT_FALSE(flgDecryptCube(program.path(), "in.mdc", "pw", "", "out.mdc"));
    EXPECT_THROW(flgDecryptCube(program.path(), "in.mdc", "pw\r\nO", "", "out.mdc"),
                 EngineRequestError);
}

// The model path reaches the engine as one argument after -D only when the flag is true. Without
// the flag, only the fixed switch is passed.
TEST(EngineCommandsTest, StartEnginePassesTheModelOnlyWithTheFlag) {
    struct Case {
        bool withFile;
        std::string args;
    } cases[] = {
        {true, "-Er6413T%T\n-D/models/sales 2024.vtm\n"},
        {false, "-Er6413T%T\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withFile);
        TempFolder program;
        TempFolder record;
        test::installRecordingProgram(program, "tqmx01", record);
        nulStartEngine(program.path(), c.withFile, "/models/sales 2024.vtm");
        EXPECT_EQ(record.read("args.txt"), c.args);
        EXPECT_EQ(record.read("cwd.txt"), test::recordedFolder(program) + "\n");
    }
}

// The recording updater exits with status 5 and the call still returns normally, so a nonzero
// status does not raise.
TEST(EngineCommandsTest, CheckUpdatesStartsTheUpdater) {
    TempFolder program;
    TempFolder record;
    test::installRecordingProgram(program, "update", record, 5);
    nulCheckUpdates(program.path());  // the updater's exit status is not looked at
    EXPECT_EQ(record.read("args.txt"), "-U\n");
}

TEST(EngineCommandsTest, ProgramsThatCannotBeStartedRaise) {
    TempFolder program;
    try {
        nulStartEngine(program.path(), true, "/m/a.vtm");
        ADD_FAILURE() << "no exception";
    } catch (const EngineRequestError& e) {
        // The message names the program path without ".exe", followed by the system's error text.
        EXPECT_EQ(std::string(e.what()), "The point generator " + program.path() +
                                             "tqmx01 could not be started: No such file or "
                                             "directory.");
    }
    EXPECT_THROW(nulCheckUpdates(program.path()), EngineRequestError);

    // A quote in the model's name would split it into other arguments.
    TempFolder record;
    test::installRecordingProgram(program, "tqmx01", record);
    // The quoted name is refused before the start, which the test sees because the recording
    // program never wrote its arguments.
    EXPECT_THROW(nulStartEngine(program.path(), true, "/m/say \"hi\".vtm"), EngineRequestError);
    EXPECT_FALSE(fileExists(record.file("args.txt")));
}

}  // namespace
}  // namespace vantorell
