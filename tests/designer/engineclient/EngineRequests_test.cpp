/*
 * Tests the low-level engine requests: the command line text, the choice of folder for the control
 * file, the control file written for each direction, and how failed runs and unsafe values are
 * handled. Most cases install a recording engine named tqmx01 that stores its arguments, working
 * folder, a file mode and the control file it found. Each test compares those records with what
 * the request should have produced. After every request the control file is gone from the program
 * folder, and after encryption so is the temp data file.
 */
#include "designer/engineclient/EngineRequests.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "platform/FileSystem.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/StandInPrograms.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

using test::TempFolder;

// An engine that records how it was started and the control file as it found it.
void installRecordingEngine(const TempFolder& program, const TempFolder& record,
                            int exitStatus = 0) {
    test::installRecordingProgram(program, "tqmx01", record, exitStatus);
}

TEST(EngineRequestsTest, CommandLineText) {
    // The control file path comes from the program folder unless a request folder is passed as the
    // third argument. It is always quoted, and the last switch is -d or -e depending on the
    // direction.
    EXPECT_EQ(strEngineCommandLine("/opt/v/", CipherDirection::Decipher),
              "\"/opt/v/tqmx01.exe\" -BK7#LmmP -f\"/opt/v/control.bec\" -d");
    EXPECT_EQ(strEngineCommandLine("/opt/v/", CipherDirection::Encipher),
              "\"/opt/v/tqmx01.exe\" -BK7#LmmP -f\"/opt/v/control.bec\" -e");
    EXPECT_EQ(strEngineCommandLine("/opt/v/", CipherDirection::Decipher, "/run/user/7/Vantorell/"),
              "\"/opt/v/tqmx01.exe\" -BK7#LmmP -f\"/run/user/7/Vantorell/control.bec\" -d");
}

// The requests stay in a program folder that takes files; one that does not sends them to
// the user's runtime folder, made for the user alone.
TEST(EngineRequestsTest, TheRequestFolder) {
    TempFolder program;
    TempFolder user;
    const std::string missing = program.file("gone/");
    {
        // The runtime folder is pointed at a folder created on the next line. The fallback request
        // folder is a Vantorell subfolder inside it, made with mode 0700.
        const test::ScopedEnvironment environment({{"XDG_RUNTIME_DIR", user.path() + "run"}});
        ::mkdir(user.file("run").c_str(), 0700);
        // An existing program folder is returned unchanged. A missing one falls back to the
        // runtime folder.
        EXPECT_EQ(strEngineRequestFolder(program.path()), program.path());
        EXPECT_EQ(strEngineRequestFolder(missing), user.file("run/Vantorell/"));
        EXPECT_EQ(test::permissionBits(user.file("run/Vantorell")), 0700u);
    }
    {
        // Nowhere to go: the request fails where it always did.
        const test::ScopedEnvironment environment({{"XDG_RUNTIME_DIR", std::nullopt},
                                                   {"XDG_CACHE_HOME", std::nullopt},
                                                   {"HOME", std::nullopt}});
        // With XDG_RUNTIME_DIR, XDG_CACHE_HOME and HOME all unset there is no fallback, so the
        // missing folder comes back as given.
        EXPECT_EQ(strEngineRequestFolder(missing), missing);
    }
}

// Four cases cover both directions, each with and without a second key. Deciphering writes the
// input into the temp data file. Enciphering reads the temp data file into the output and adds a T
// line holding the date and time.
TEST(EngineRequestsTest, ControlFileLinesAndTheEngineStart) {
    const std::string tLine = "<T>";
    struct Case {
        CipherDirection direction;
        std::string secondKey;
        std::string expected;  // with tLine standing for the date and time
    } cases[] = {
        {CipherDirection::Decipher, "",
         "F\r\n/in/cube 1.mdc\r\nO\r\ntemp.dat\r\nP\r\npass word#%\r\nE\r\n"},
        {CipherDirection::Decipher, "second",
         "F\r\n/in/cube 1.mdc\r\nO\r\ntemp.dat\r\nP\r\npass word#%\r\nS\r\nsecond\r\nE\r\n"},
        {CipherDirection::Encipher, "",
         "F\r\ntemp.dat\r\nO\r\n/out/model.vte\r\nP\r\npass word#%\r\nT\r\n<T>\r\nE\r\n"},
        {CipherDirection::Encipher, "second",
         "F\r\ntemp.dat\r\nO\r\n/out/model.vte\r\nP\r\npass word#%\r\nS\r\nsecond\r\n"
         "T\r\n<T>\r\nE\r\n"},
    };
    for (const Case& c : cases) {
        const bool decipher = c.direction == CipherDirection::Decipher;
        SCOPED_TRACE(std::string(decipher ? "-d" : "-e") + " second key '" + c.secondKey + "'");
        TempFolder program;
        TempFolder record;
        installRecordingEngine(program, record);
        bool ran = false;
        if (decipher) {
            // The last argument is a flags value. Zero asks for no debug messages.
            ran = flgRunDecryption(program.path(), "/in/cube 1.mdc", kTempDataFile, "pass word#%",
                                   c.secondKey, 0);
        } else {
            // The encryption input has to be in the program folder before the engine runs, because
            // the control file names it as the source.
            program.write(kTempDataFile, "records");
            ran = flgRunEncryption(program.path(), "/out/model.vte", "pass word#%", c.secondKey);
        }
        EXPECT_TRUE(ran);

        std::string control = record.read("control.copy");
        if (!decipher) {
            // This matches a one- or two-digit month and day, a four-digit year, and a 12-hour
            // time with AM or PM. The matched line is then replaced by <T> so that the fixed
            // expected text can be compared.
            const std::regex dateTime(
                R"(T\r\n(\d{1,2}/\d{1,2}/\d{4} \d{1,2}:\d\d:\d\d [AP]M)\r\n)");
            EXPECT_TRUE(std::regex_search(control, dateTime)) << control;
            control = std::regex_replace(control, dateTime, "T\r\n" + tLine + "\r\n");
        }
        EXPECT_EQ(control, c.expected);
        EXPECT_EQ(record.read("args.txt"), "-BK7#LmmP\n-f" + program.path() + "control.bec\n" +
                                               (decipher ? "-d\n" : "-e\n"));
        EXPECT_EQ(record.read("cwd.txt"), test::recordedFolder(program) + "\n");
        // The file the recording engine checked had mode 600, so only the owner could read it
        // while the engine ran.
        EXPECT_EQ(record.read("mode.txt"), "600\n");
        EXPECT_FALSE(fileExists(program.file(kControlFile)));
        if (!decipher) {
            // Encryption also deletes its input, so the records do not stay behind in the program
            // folder.
            EXPECT_FALSE(fileExists(program.file(kTempDataFile)));
        }
    }
}

// Setting bit 2048 in the flags value makes flgRunDecryption post one message before the run and
// one after. With only bit 1 set, the second block expects no message at all.
TEST(EngineRequestsTest, DebugMessagesAroundTheDecryption) {
    TempFolder program;
    TempFolder record;
    installRecordingEngine(program, record);
    {
        test::TestMessages messages;
        messages.expect("About to run comprehensive decryption program.")
            .expect("Decryption program run");
        flgRunDecryption(program.path(), "in.mdc", kTempDataFile, "pw", "", 2048 | 1);
    }
    {
        test::TestMessages messages;  // no bit 2048: no message
        flgRunDecryption(program.path(), "in.mdc", kTempDataFile, "pw", "", 1);
    }
}

// With no engine present, decryption returns false and also deletes a stale temp data file from an
// earlier run, so no old output is left to be read as new.
TEST(EngineRequestsTest, FailedRunsReportFailure) {
    {
        TempFolder program;  // no engine at all
        program.write(kTempDataFile, "stale output of an earlier run");
        EXPECT_FALSE(flgRunDecryption(program.path(), "in.mdc", kTempDataFile, "pw", "", 0));
        EXPECT_FALSE(fileExists(program.file(kTempDataFile)));
        EXPECT_FALSE(fileExists(program.file(kControlFile)));
    }
    {
        TempFolder program;
        TempFolder record;
        // An engine exiting with status 1 makes encryption return false, and the control file is
        // still removed.
        installRecordingEngine(program, record, 1);
        program.write(kTempDataFile, "records");
        EXPECT_FALSE(flgRunEncryption(program.path(), "/out/x.vte", "pw", ""));
        EXPECT_FALSE(fileExists(program.file(kControlFile)));
    }
}

// Each of these values is refused with EngineRequestError before the control file is written or
// the engine started: CR LF or a newline that would break the line layout, a NUL byte, or a
// 256-character password.
TEST(EngineRequestsTest, ValuesTheControlFileCannotCarryAreRefused) {
    TempFolder program;
    TempFolder record;
    installRecordingEngine(program, record);
    const std::string tooLong(256, 'p');
    EXPECT_THROW(flgRunDecryption(program.path(), "in.mdc", kTempDataFile, "pw\r\nO", "", 0),
                 EngineRequestError);
    EXPECT_THROW(flgRunDecryption(program.path(), "in\n.mdc", kTempDataFile, "pw", "", 0),
                 EngineRequestError);
    EXPECT_THROW(flgRunEncryption(program.path(), "/out/x.vte", tooLong, ""), EngineRequestError);
    EXPECT_THROW(flgRunEncryption(program.path(), "/out/x.vte", "pw", std::string("k\0", 2)),
                 EngineRequestError);
    EXPECT_FALSE(fileExists(program.file(kControlFile)));
    EXPECT_FALSE(fileExists(record.file("args.txt")));

    // A program folder whose path holds a double quote cannot be quoted on the command line, so
    // the request is refused and no control file is created in it.
    TempFolder parent;
    const std::string quoted = parent.path() + "a\"b/";
    createDirectory(quoted);
    EXPECT_THROW(flgRunDecryption(quoted, "in.mdc", kTempDataFile, "pw", "", 0),
                 EngineRequestError);
    EXPECT_FALSE(fileExists(quoted + kControlFile));
}

}  // namespace
}  // namespace vantorell
