/*
 * Tests where the user's configuration and runtime folders are found, from the desktop's XDG
 * variables or HOME. They also check whether a folder can take new files, and that private folder
 * trees are created for the owner only. ScopedEnvironment sets or clears the variables for each
 * case.
 */
#include "platform/UserFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "platform/FileSystem.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

using test::ScopedEnvironment;
using test::TempFolder;

TEST(UserFoldersTest, TheDesktopsVariablesComeFirstThenTheHomeFolder) {
    TempFolder dir;
    const std::string runtime = dir.path() + "run";  // without its "/", as the desktop sets it
    ::mkdir(runtime.c_str(), 0700);
    const std::optional<std::string> unset;
    struct Case {
        std::optional<std::string> home, config, runtime, cache;
        std::string expectedConfig, expectedRuntime;
    } cases[] = {
        {"/home/u", "/cfg", runtime, "/cache", "/cfg/", runtime + "/"},
        {"/home/u/", unset, unset, unset, "/home/u/.config/", "/home/u/.cache/"},
        // A runtime folder that does not exist, or relative paths, do not count.
        {"/home/u", "relative", dir.path() + "gone", "/cache", "/home/u/.config/", "/cache/"},
        {"/home/u", "", unset, "relative", "/home/u/.config/", "/home/u/.cache/"},
        {unset, unset, unset, unset, "", ""},
        {"relative", unset, unset, unset, "", ""},
    };
    for (const Case& c : cases) {
        const ScopedEnvironment environment({{"HOME", c.home},
                                             {"XDG_CONFIG_HOME", c.config},
                                             {"XDG_RUNTIME_DIR", c.runtime},
                                             {"XDG_CACHE_HOME", c.cache}});
        EXPECT_EQ(userConfigFolder(), c.expectedConfig) << c.home.value_or("(no HOME)");
        EXPECT_EQ(userRuntimeFolder(), c.expectedRuntime) << c.home.value_or("(no HOME)");
    }
}

TEST(UserFoldersTest, AFolderTakesFilesWhenOneCanBeMadeThereAndKeepsNone) {
    TempFolder dir;
    // A folder with or without its trailing "/" works, and the probe file is removed. A missing
    // folder or a regular file gives false.
    EXPECT_TRUE(folderTakesFiles(dir.path()));
    EXPECT_TRUE(folderTakesFiles(dir.path().substr(0, dir.path().size() - 1)));
    EXPECT_TRUE(findEntries(dir.path() + "*").empty());
    EXPECT_FALSE(folderTakesFiles(dir.file("missing/")));
    EXPECT_FALSE(folderTakesFiles(dir.write("file", "x")));
}

TEST(UserFoldersTest, PrivateFoldersAreMadeForTheUserOnly) {
    TempFolder dir;
    const std::string folder = dir.file("a/b/Vantorell/");
    // Every level made gets 0700. An existing folder succeeds again, while a path under a regular
    // file and an empty path fail.
    ASSERT_TRUE(privateFolderCreate(folder));
    for (const std::string& made : {dir.file("a"), dir.file("a/b"), folder}) {
        EXPECT_EQ(test::permissionBits(made), 0700u) << made;
    }
    EXPECT_TRUE(privateFolderCreate(folder));  // already there
    EXPECT_FALSE(privateFolderCreate(dir.write("file", "x") + "/sub/"));
    EXPECT_FALSE(privateFolderCreate(""));
}

}  // namespace
}  // namespace vantorell
