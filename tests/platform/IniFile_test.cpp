/*
 * Tests IniFile, which reads and writes INI files. Section and key lookups ignore case, and only
 * the first of any duplicate key or section counts. Values are trimmed unless quoted, and integers
 * may be decimal or hex written with "$" or "0x". Every write reaches the file at once, leaves the
 * other lines as they stood and writes CRLF line ends. A defaults file may stand in for an own
 * file that does not exist yet.
 */
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/FileSystem.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

using test::TempFolder;

TEST(IniFileTest, ReadsLikeTheProfileRoutines) {
    TempFolder dir;
    // The text mixes CRLF and LF line ends, and both are read.
    const std::string path = dir.write("x.ini",
                                       "; leading comment\r\n"
                                       "[Vantorell Form]\r\n"
                                       "Width = 800 \r\n"
                                       "width=1\r\n"  // a duplicate: the first one wins
                                       "Path=C:\\Models\\a.vtm\n"
                                       "Quoted=\"  padded  \"\n"
                                       "Hex=$1F\n"
                                       "Bad=12abc\n"
                                       "Flag=1\n"
                                       "[vantorell form]\n"
                                       "Top=5\n");
    IniFile ini(path);
    struct Case {
        const char* key;
        std::string expected;
    } strings[] = {
        {"WIDTH", "800"},
        {"Path", "C:\\Models\\a.vtm"},
        {"Quoted", "  padded  "},
        {"Missing", "dflt"},
    };
    for (const Case& c : strings) {
        // The section is asked for in another case than the file uses, and "Width = 800 " comes
        // back trimmed to "800".
        EXPECT_EQ(ini.readString("VANTORELL FORM", c.key, "dflt"), c.expected) << c.key;
    }
    EXPECT_EQ(ini.readInteger("Vantorell Form", "Width", 0), 800);
    // "$1F" is read as hex, giving 31.
    EXPECT_EQ(ini.readInteger("Vantorell Form", "Hex", 0), 31);
    // "12abc" is not a whole number, so the default 7 comes back.
    EXPECT_EQ(ini.readInteger("Vantorell Form", "Bad", 7), 7);
    // Top sits in the second section of that name, which is ignored, so it is not found.
    EXPECT_EQ(ini.readInteger("Vantorell Form", "Top", 9), 9);  // second section of that name
    EXPECT_TRUE(ini.readBool("Vantorell Form", "Flag", false));
    EXPECT_TRUE(ini.readBool("Vantorell Form", "Missing", true));
    // Key names come in file order, without the later duplicate width.
    EXPECT_EQ(ini.readSection("Vantorell Form"),
              (std::vector<std::string>{"Width", "Path", "Quoted", "Hex", "Bad", "Flag"}));
}

TEST(IniFileTest, WritesThroughAndKeepsOtherLines) {
    TempFolder dir;
    const std::string path = dir.write("x.ini",
                                       "[A]\n"
                                       "; keep me\n"
                                       "One=1\n"
                                       "\n"
                                       "[B]\n"
                                       "Two=2\n");
    IniFile ini(path);
    ini.writeString("a", "one", "uno");  // existing key keeps its spelling and place
    ini.writeInteger("A", "Three", 3);   // new key after the last entry, before the blank line
    ini.writeBool("C", "Flag", true);    // new section at the end
    // Every line comes out with CRLF, even the ones read with LF.
    EXPECT_EQ(dir.read("x.ini"),
              "[A]\r\n; keep me\r\nOne=uno\r\nThree=3\r\n\r\n[B]\r\nTwo=2\r\n[C]\r\nFlag=1\r\n");

    // Erasing and deleting also ignore case; a fresh IniFile over the same path shows that both
    // reached the file.
    ini.eraseSection("b");
    ini.deleteKey("A", "THREE");
    IniFile again(path);
    EXPECT_FALSE(again.sectionExists("B"));
    EXPECT_FALSE(again.valueExists("A", "Three"));
    EXPECT_EQ(again.readString("A", "One", ""), "uno");
    EXPECT_EQ(again.readSectionValues("C"), std::vector<std::string>{"Flag=1"});
}

// An entry that is not written keeps its text: a quoted value keeps the blanks the quotes
// protect, so writing one value changes no other.
TEST(IniFileTest, WritingOneValueLeavesTheOtherEntriesAsTheyStand) {
    TempFolder dir;
    const std::string path = dir.write("status.ini",
                                       "[User]\r\n"
                                       "  AccountStatus = \" enabled \" \r\n"
                                       "Name=\"\"\r\n"
                                       "[Server]\r\n"
                                       "ServerStatus=idle\r\n");
    IniFile ini(path);
    ini.writeString("Server", "ServerStatus", "busy");
    // Apart from the ServerStatus line, the file is unchanged byte for byte, including the blanks
    // around AccountStatus.
    EXPECT_EQ(dir.read("status.ini"),
              "[User]\r\n  AccountStatus = \" enabled \" \r\nName=\"\"\r\n[Server]\r\n"
              "ServerStatus=busy\r\n");
    const IniFile again(path);
    // Reading strips the quotes but keeps the blanks inside them, and an empty "" reads as an
    // empty string rather than the default.
    EXPECT_EQ(again.readString("User", "AccountStatus", ""), " enabled ");
    EXPECT_EQ(again.readString("User", "Name", "none"), "");
}

TEST(IniFileTest, MissingFileGivesDefaultsAndIsCreatedOnWrite) {
    TempFolder dir;
    IniFile ini(dir.file("new.ini"));
    // A missing file reads as empty, so defaults come back and there are no sections.
    EXPECT_EQ(ini.readInteger("S", "K", 42), 42);
    EXPECT_TRUE(ini.readSections().empty());
    ini.writeString("S", "K", "v");
    EXPECT_EQ(dir.read("new.ini"), "[S]\r\nK=v\r\n");
}

TEST(IniFileTest, ADefaultsFileStandsInUntilTheOwnFileIsWritten) {
    TempFolder dir;
    const std::string defaults =
        dir.write("defaults.ini", "; shipped\r\n[S]\r\nKept=1\r\nK=old\r\n[Other]\r\nX=2\r\n");
    const std::string own = dir.file("user/own.ini");
    std::filesystem::create_directory(dir.file("user"));
    {
        IniFile ini(own, defaults);
        // Reads come from the defaults file while the own file is missing, and reading does not
        // create it.
        EXPECT_EQ(ini.readString("S", "K", ""), "old");
        EXPECT_FALSE(fileExists(own));
        ini.writeString("S", "K", "new");
    }
    // The own file holds the defaults with the change; the defaults stay as shipped.
    EXPECT_EQ(dir.read("user/own.ini"),
              "; shipped\r\n[S]\r\nKept=1\r\nK=new\r\n[Other]\r\nX=2\r\n");
    EXPECT_EQ(dir.read("defaults.ini"),
              "; shipped\r\n[S]\r\nKept=1\r\nK=old\r\n[Other]\r\nX=2\r\n");

    // Once it exists, the own file alone is read, even when the defaults change later.
    dir.write("defaults.ini", "[S]\r\nK=changed\r\nAdded=3\r\n");
    // The own file is cut down to an empty [S] section.
    dir.write("user/own.ini", "[S]\r\n");
    const IniFile again(own, defaults);
    // Neither key is found, so the defaults are not consulted at all once the own file exists, not
    // even for keys it lacks.
    EXPECT_EQ(again.readString("S", "K", "none"), "none");
    EXPECT_EQ(again.readString("S", "Added", "none"), "none");
}

TEST(IniFileTest, UnwritableFileRaises) {
    TempFolder dir;
    // Constructing over an unreachable path succeeds; only the write raises IniFileError.
    IniFile ini(dir.file("no/such/folder/x.ini"));
    EXPECT_THROW(ini.writeString("S", "K", "v"), IniFileError);
}

TEST(IniFileTest, ProfileIntegers) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},           {"-17", true, -17}, {"+5", true, 5},
        {"0x10", true, 16},       {"$ff", true, 255}, {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"", false, 0},     {"1.5", false, 0},
        {"abc", false, 0},        {"-", false, 0},    {" 12 ", true, 12},
    };
    for (const Case& c : cases) {
        // The value is compared only when parsing succeeds, so the -999 left after a failure is
        // not checked.
        int v = -999;
        // 2147483648 is one past the largest int and is refused, surrounding blanks are allowed,
        // and a lone "-" is not a number.
        EXPECT_EQ(parseProfileInteger(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

}  // namespace
}  // namespace vantorell
