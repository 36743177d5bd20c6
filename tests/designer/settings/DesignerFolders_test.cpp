/*
 * Checks how designerFoldersFind picks the settings, work and defaults folders for a program
 * folder, and how designerFoldersLogLines describes that choice. Each test sets or clears the XDG
 * and HOME variables through a ScopedEnvironment, which holds them only for its own scope. Each
 * test works in two temporary folders, one standing for the program folder and one for the user's
 * home. When the second argument is false, the folders move to the user's XDG or HOME folders;
 * with no home at all, they stay beside the program.
 */
#include "designer/settings/DesignerFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/FileSystem.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

using test::ScopedEnvironment;
using test::TempFolder;

class DesignerFoldersTest : public ::testing::Test {
protected:
    TempFolder program;
    TempFolder user;
    // These are declared after user, so user is already constructed when these initialisers call
    // its file method. This one is the settings folder expected while XDG_CONFIG_HOME points at
    // user's cfg.
    const std::string config = user.file("cfg/Vantorell/");
    const std::string runtime = user.file("run/");
};

TEST_F(DesignerFoldersTest, AProgramFolderThatTakesFilesKeepsEverythingBesideTheProgram) {
    const ScopedEnvironment environment({{"XDG_CONFIG_HOME", user.file("cfg")}});
    program.write("Vantorell.ini", "[Vantorell Form]\r\n");
    for (const DesignerFolders& folders :
         {designerFoldersFind(program.path()), designerFoldersFind(program.path(), true)}) {
        EXPECT_EQ(folders.settingsFolder, program.path());
        EXPECT_EQ(folders.workFolder, program.file("Temp/"));
        EXPECT_EQ(folders.settingsDefaultsFile, "");
        EXPECT_TRUE(folders.besideTheProgram());
        EXPECT_TRUE(designerFoldersLogLines(folders).empty());
    }
    // Finding the folders beside the program creates nothing under the user's configured folder.
    EXPECT_FALSE(directoryExists(user.file("cfg")));
}

TEST_F(DesignerFoldersTest, OneThatDoesNotSendsThemToTheUsersFolders) {
    ::mkdir(runtime.c_str(), 0700);
    const ScopedEnvironment environment(
        {{"XDG_CONFIG_HOME", user.file("cfg")}, {"XDG_RUNTIME_DIR", runtime}});
    program.write("Vantorell.ini", "[Vantorell Form]\r\n");

    const DesignerFolders folders = designerFoldersFind(program.path(), false);
    EXPECT_EQ(folders.programFolder, program.path());
    EXPECT_EQ(folders.settingsFolder, config);
    EXPECT_EQ(folders.workFolder, runtime + "Vantorell/Temp/");
    // The file shipped beside the program serves as the defaults while the user has no settings
    // file of their own.
    EXPECT_EQ(folders.settingsDefaultsFile, program.file("Vantorell.ini"));
    EXPECT_FALSE(folders.besideTheProgram());
    // Made for the user alone; the work folder itself is made at start-up.
    EXPECT_EQ(test::permissionBits(config), 0700u);
    EXPECT_EQ(test::permissionBits(user.file("cfg")), 0700u);
    EXPECT_EQ(test::permissionBits(runtime + "Vantorell"), 0700u);
    EXPECT_FALSE(directoryExists(folders.workFolder));

    const std::string where = "The program folder " + program.path() +
                              " cannot be written: settings and logs are kept in " + config +
                              ", the work folder is " + runtime + "Vantorell/Temp/.";
    EXPECT_EQ(
        designerFoldersLogLines(folders),
        (std::vector<std::string>{where, "Settings read from " + program.file("Vantorell.ini") +
                                             " until " + config + "Vantorell.ini is written."}));
    // Once the user's own settings file exists, the second log line goes. designerFoldersLogLines
    // looks at the file on each call, not at anything stored in folders.
    user.write("cfg/Vantorell/Vantorell.ini", "");
    EXPECT_EQ(designerFoldersLogLines(folders), std::vector<std::string>{where});

    // Nothing shipped beside the program: nothing stands in for the user's settings.
    deleteFile(program.file("Vantorell.ini"));
    EXPECT_EQ(designerFoldersFind(program.path(), false).settingsDefaultsFile, "");
}

TEST_F(DesignerFoldersTest, WithoutARuntimeFolderTheWorkFolderGoesToTheCache) {
    // HOME is set and every XDG variable removed, so settings fall back to HOME/.config and, with
    // no runtime folder, the work folder falls back to HOME/.cache.
    const ScopedEnvironment environment({{"HOME", user.path()},
                                         {"XDG_CONFIG_HOME", std::nullopt},
                                         {"XDG_CACHE_HOME", std::nullopt},
                                         {"XDG_RUNTIME_DIR", std::nullopt}});
    const DesignerFolders folders = designerFoldersFind(program.path(), false);
    EXPECT_EQ(folders.settingsFolder, user.file(".config/Vantorell/"));
    EXPECT_EQ(folders.workFolder, user.file(".cache/Vantorell/Temp/"));
}

TEST_F(DesignerFoldersTest, WithNoHomeFolderEverythingStaysBesideTheProgram) {
    const ScopedEnvironment environment({{"HOME", std::nullopt},
                                         {"XDG_CONFIG_HOME", std::nullopt},
                                         {"XDG_CACHE_HOME", std::nullopt},
                                         {"XDG_RUNTIME_DIR", std::nullopt}});
    const DesignerFolders folders = designerFoldersFind(program.path(), false);
    // Even with false passed, having no home leaves the program folder as the only place for both
    // folders.
    EXPECT_TRUE(folders.besideTheProgram());
    EXPECT_EQ(folders.workFolder, program.file("Temp/"));
}

}  // namespace
}  // namespace vantorell
