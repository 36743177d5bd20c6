// A designer whose program folder its user cannot write (a system-wide install) still makes
// and reads protected copies: the control file and "temp.dat" go to the user's runtime
// folder, where the engine runs, and nothing is written beside the program. The designer's
// side runs as a user without write rights there: this test program, started again as that
// user, runs the part below whose name starts with DISABLED_.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "designer/engineclient/EngineRequests.h"
#include "designer/engineclient/ProtectedModelReader.h"
#include "designer/engineclient/ProtectedModelWriter.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "tests/support/CipherRequests.h"
#include "tests/support/ModelCompare.h"
#include "tests/support/RealEngine.h"
#include "tests/support/SmallModel.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnprivilegedUser.h"

namespace vantorell {
namespace {

using test::TempFolder;

constexpr const char* kProgramVariable = "VANTORELL_TEST_PROGRAM_FOLDER";
constexpr const char* kCopyVariable = "VANTORELL_TEST_PROTECTED_COPY";

// Run only by the test below, as the user without rights on the program folder.
TEST(ProtectedCopyUserFolderE2eTest, DISABLED_AsTheUser) {
    const char* program = std::getenv(kProgramVariable);
    const char* copy = std::getenv(kCopyVariable);
    ASSERT_TRUE(program != nullptr && copy != nullptr);
    const std::string requests = withTrailingSlash(std::getenv("XDG_RUNTIME_DIR")) + "Vantorell/";
    EXPECT_EQ(strEngineRequestFolder(program), requests);

    ModelArrays written = test::smallModel();
    std::string digest;
    ASSERT_TRUE(flgWriteFile(program, copy, "pass word", "", 0, digest, true, true, true, written,
                             test::kSmallModelPoints));
    EXPECT_EQ(test::folderEntries(requests), std::vector<std::string>{});

    ModelArrays read;
    std::int32_t points = 0;
    ASSERT_TRUE(flgReadFile(program, copy, "pass word", "", 0, true, points, read));
    EXPECT_TRUE(test::sameModel(written, read));
    EXPECT_EQ(points, test::kSmallModelPoints);
    EXPECT_EQ(test::folderEntries(requests), std::vector<std::string>{});
}

TEST(ProtectedCopyUserFolderE2eTest, TheEngineRunsInTheUsersRuntimeFolder) {
    const test::UnprivilegedUser user;
    TempFolder root;
    std::filesystem::permissions(root.path(), static_cast<std::filesystem::perms>(0755));
    const std::string program = root.file("program/");
    std::filesystem::create_directory(program);
    ::chmod(test::installRealEngine(program).c_str(), 0755);
    const std::string home = root.file("home/");
    const std::string runtime = root.file("run/");
    for (const std::string& folder : {home, runtime}) {
        std::filesystem::create_directory(folder);
        ::chmod(folder.c_str(), 0700);
        user.own(folder);
    }
    user.denyWrites(program);
    struct WritesBack {
        const test::UnprivilegedUser& user;
        std::string folder;
        ~WritesBack() { user.allowWrites(folder); }
    } writesBack{user, program};

    std::string output;
    const int status =
        user.run(executablePath(),
                 {"--gtest_also_run_disabled_tests",
                  "--gtest_filter=ProtectedCopyUserFolderE2eTest.DISABLED_AsTheUser"},
                 {{"HOME", home},
                  {"XDG_RUNTIME_DIR", runtime},
                  {"QT_QPA_PLATFORM", "offscreen"},
                  {kProgramVariable, program},
                  {kCopyVariable, home + "sales copy.vte"}},
                 home, output);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos);
    EXPECT_TRUE(fileExists(home + "sales copy.vte"));
    EXPECT_EQ(test::folderEntries(program), std::vector<std::string>{"tqmx01"});
}

}  // namespace
}  // namespace vantorell
