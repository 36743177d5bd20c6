/*
 * Tests two small routines. intFilesDeleteByAge deletes the files that match a wildcard path and
 * are at least a given number of days old, and returns how many it deleted. strBlanksNormalize
 * removes blanks, tabs and non-breaking spaces. The folder holds .log files dated 0, 1, 3 and -2
 * days back, a .txt file, and a folder that also matches the pattern. These show that only
 * matching files of the right age go, while other names and folders stay.
 */
#include "designer/model/SmallRoutines.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/FileSystem.h"
#include "tests/support/FileDates.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

using test::setFileDateDaysAgo;
using test::TempFolder;

struct AgeCase {
    int minimumAge;
    int expectedDeleted;
    std::vector<std::string> kept;
};

class FilesDeleteByAgeTest : public ::testing::TestWithParam<AgeCase> {};

TEST_P(FilesDeleteByAgeTest, DeletesMatchingFilesOfTheMinimumAge) {
    TempFolder dir;
    // The -2 days puts that file's date in the future.
    for (const auto& [name, age] : std::vector<std::pair<std::string, int>>{{"today.log", 0},
                                                                            {"yesterday.log", 1},
                                                                            {"old.log", 3},
                                                                            {"future.log", -2},
                                                                            {"old.txt", 3}}) {
        setFileDateDaysAgo(dir.write(name, "x"), age);
    }
    ::mkdir(dir.file("folder.log").c_str(), 0755);
    setFileDateDaysAgo(dir.file("folder.log"), 5);

    EXPECT_EQ(intFilesDeleteByAge(dir.path() + "*.log", GetParam().minimumAge),
              GetParam().expectedDeleted);
    for (const std::string& name : GetParam().kept) {
        EXPECT_TRUE(fileExists(dir.file(name))) << name;
    }
    EXPECT_TRUE(fileExists(dir.file("old.txt")));
    EXPECT_TRUE(directoryExists(dir.file("folder.log")));
}

// For example, with a minimum of 1, yesterday.log and old.log are deleted (2), while today.log and
// the future file stay. The future file is never deleted, even at 0.
INSTANTIATE_TEST_SUITE_P(
    Ages, FilesDeleteByAgeTest,
    ::testing::Values(AgeCase{0, 3, {"future.log"}}, AgeCase{1, 2, {"today.log", "future.log"}},
                      AgeCase{3, 1, {"today.log", "yesterday.log", "future.log"}},
                      AgeCase{4, 0, {"today.log", "yesterday.log", "old.log", "future.log"}}),
    [](const auto& info) { return "MinimumAge" + std::to_string(info.param.minimumAge); });

// A folder that does not exist gives 0 and no error.
TEST(FilesDeleteByAgeTest, AMissingFolderDeletesNothing) {
    EXPECT_EQ(intFilesDeleteByAge("/nonexistent-vantorell-folder/*.*", 0), 0);
}

// The non-breaking space is the byte pair C2 A0. "à" is C3 A0, with the same last byte, and it
// must stay, so only the whole pair counts. Line ends stay too.
TEST(BlanksNormalizeTest, RemovesBlanksTabsAndNonBreakingSpacesOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"NORTH", "NORTH"},
        {" N O\tR TH ", "NORTH"},
        {"A\xC2\xA0"
         "B",
         "AB"},  // non-breaking space
        {"caf\xC3\xA0 bar",
         "caf\xC3\xA0"
         "bar"},               // "à" ends in the same byte and stays
        {"a\nb\r", "a\nb\r"},  // line ends are not blanks
        {" \t\xC2\xA0 ", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(strBlanksNormalize(text), expected) << text;
    }
}

}  // namespace
}  // namespace vantorell
