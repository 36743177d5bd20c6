/*
 * Checks how a window's placement is named, read back, fitted to the screen and written.
 * strPlacementSection turns a caption into the settings section. placementRead restores a stored
 * placement inside the available screen area, optionally less a window manager's frame, and
 * placementFit applies the same fitting to a placement already shown. placementWrite stores the
 * placement again, and strCaptionWithFile, which builds the caption the section is derived from,
 * is checked at the end.
 */
#include "designer/settings/FormPlacement.h"

#include <gtest/gtest.h>

#include "designer/editing/Caption.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

using test::TempFolder;

TEST(FormPlacementTest, SectionIsTheCaptionBeforeTheFileName) {
    // Only the text before the first " - " counts, so a dash inside the file name is ignored. A
    // dash without spaces, as in Sales-2024, stays part of the title.
    const std::pair<std::string, std::string> cases[] = {
        {"Vantorell", "Vantorell Form"},
        {"Vantorell - /models/a - b.vtm", "Vantorell Form"},
        {"Send Model", "Send Model Form"},
        {"Open Dimension/Category List (Continued)",
         "Open Dimension/Category List (Continued) Form"},
        {"Sales-2024", "Sales-2024 Form"},
    };
    for (const auto& [caption, section] : cases) {
        EXPECT_EQ(strPlacementSection(caption), section) << caption;
    }
}

struct ReadCase {
    std::string name;
    std::string section;  // lines of "[Vantorell Form]"
    bool sizeable;
    // Given as left, top, width and height, as the offset case below shows.
    ScreenArea screen;
    WindowPlacement expected;
};

class PlacementReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PlacementReadTest, RestoresInsideTheScreen) {
    TempFolder dir;
    const IniFile settings(dir.write("Vantorell.ini", "[Vantorell Form]\n" + GetParam().section));
    // The window's present placement; only a fixed border keeps its 300 by 200 size from it.
    const WindowPlacement current{0, 0, 300, 200, kWindowStateNormal};
    const WindowPlacement got =
        placementRead(settings, "Vantorell Form", GetParam().sizeable, current, GetParam().screen);
    const WindowPlacement& want = GetParam().expected;
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.windowState, want.windowState);
}

const ScreenArea kScreen{0, 0, 1280, 1024};

// With nothing stored, a 1024x768 window is centred: (1280-1024)/2=128 and (1024-768)/2=128, plus
// the area's 100,40 offset in the last case. Odd sizes truncate: (1280-641)/2=319. A stored left
// of 5000 is pulled to 1280-1024=256 and a top of -300 to 0. A 3000x2000 size is cut to the screen
// and moved to 0,0. Minimised and unknown states restore as normal. A fixed border ignores the
// stored size and centres 300x200 at 490,412.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementReadTest,
    ::testing::Values(
        ReadCase{"NothingStoredIsCentred1024x768", "", true, kScreen, {128, 128, 1024, 768, 0}},
        ReadCase{"NothingStoredOnASmallScreenFillsIt",
                 "",
                 true,
                 ScreenArea{0, 0, 800, 600},
                 {0, 0, 800, 600, 0}},
        ReadCase{"OddSizesCentreTruncated",
                 "Width=641\nHeight=481\n",
                 true,
                 kScreen,
                 {319, 271, 641, 481, 0}},
        ReadCase{"StoredPlacement",
                 "Top=20\nLeft=10\nWidth=700\nHeight=500\nWindowState=2\n",
                 true,
                 kScreen,
                 {10, 20, 700, 500, 2}},
        ReadCase{"MinimisedRestoresNormal",
                 "Top=5\nLeft=6\nWindowState=1\n",
                 true,
                 kScreen,
                 {6, 5, 1024, 768, 0}},
        ReadCase{
            "UnknownStateIsNormal", "WindowState=7\n", true, kScreen, {128, 128, 1024, 768, 0}},
        ReadCase{"OffTheRightAndTopIsPulledIn",
                 "Top=-300\nLeft=5000\n",
                 true,
                 kScreen,
                 {256, 0, 1024, 768, 0}},
        ReadCase{"LargerThanTheScreenIsCut",
                 "Top=10\nLeft=10\nWidth=3000\nHeight=2000\n",
                 true,
                 kScreen,
                 {0, 0, 1280, 1024, 0}},
        ReadCase{"FixedBorderKeepsItsSize",
                 "Width=700\nHeight=500\n",
                 false,
                 kScreen,
                 {490, 412, 300, 200, 0}},
        ReadCase{"ScreenAreaWithAnOffset",
                 "",
                 true,
                 ScreenArea{100, 40, 1280, 1024},
                 {228, 168, 1024, 768, 0}}),
    [](const auto& info) { return info.param.name; });

// A window manager's frame (title bar 24, borders 2 and 3) lies inside the available area
// too: the window is the area less the frame, and left and top are the frame's.
TEST(FormPlacementTest, TheFrameFitsTheAvailableArea) {
    // The borders add 2+3 across, and the title bar and bottom border add 24+3 down, so 800-5
    // gives the width 795 and 600-27 gives the height 573.
    const FrameMargins frame{2, 24, 3, 3};
    const ScreenArea screen{0, 0, 800, 600};
    struct Case {
        const char* name;
        std::string section;
        WindowPlacement expected;
    };
    // Centring counts the frame: the outer size 605x427 gives (800-605)/2=97 and (600-427)/2=86. A
    // top of 500 would put the frame's bottom below the area, so the window is raised to
    // 600-427=173.
    const Case cases[] = {
        {"FirstStartOnASmallScreen", "", {0, 0, 795, 573, 0}},
        {"StoredLargerThanTheScreen",
         "Top=10\nLeft=10\nWidth=900\nHeight=700\n",
         {0, 0, 795, 573, 0}},
        {"CentredWithItsFrame", "Width=600\nHeight=400\n", {97, 86, 600, 400, 0}},
        {"PushedUpFromBelow", "Top=500\nLeft=0\nWidth=600\nHeight=400\n", {0, 173, 600, 400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const IniFile settings(dir.write("Vantorell.ini", "[Vantorell Form]\n" + c.section));
        const WindowPlacement got =
            placementRead(settings, "Vantorell Form", true, {}, screen, frame);
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.top, c.expected.top);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
    }
    // A window placed before its frame was known is fitted once it is.
    const WindowPlacement shown = placementFit({0, 0, 800, 600, 0}, screen, frame);
    EXPECT_EQ(shown.left, 0);
    EXPECT_EQ(shown.top, 0);
    EXPECT_EQ(shown.width, 795);
    EXPECT_EQ(shown.height, 573);
    // An unknown screen changes nothing.
    EXPECT_EQ(placementFit({5, 6, 7000, 8000, 0}, {}, frame).width, 7000);
}

TEST(FormPlacementTest, MaximisedKeepsTheEarlierNormalPlacement) {
    TempFolder dir;
    IniFile settings(dir.file("Vantorell.ini"));
    placementWrite(settings, "Vantorell Form", {10, 20, 700, 500, kWindowStateNormal}, true);
    // Written while maximised, only WindowState changes. Top, Left, Width and Height keep the
    // normal placement written before.
    placementWrite(settings, "Vantorell Form", {0, 0, 800, 600, kWindowStateMaximised}, true);
    EXPECT_EQ(dir.read("Vantorell.ini"),
              "[Vantorell Form]\r\nTop=20\r\nLeft=10\r\nWidth=700\r\nHeight=500\r\n"
              "WindowState=2\r\n");
}

TEST(FormPlacementTest, AFixedBorderWritesNoSize) {
    TempFolder dir;
    IniFile settings(dir.file("x.ini"));
    placementWrite(settings, "About Form", {1, 2, 300, 200, kWindowStateNormal}, false);
    // Keys come in the order Top, Left, WindowState. Width and Height are left out for a window
    // that cannot be resized.
    EXPECT_EQ(dir.read("x.ini"), "[About Form]\r\nTop=2\r\nLeft=1\r\nWindowState=0\r\n");
}

TEST(CaptionTest, TitleThenFileName) {
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"Vantorell", "/m/a.vtm", "Vantorell - /m/a.vtm"},
        {"Vantorell - /m/a.vtm", "/m/b-c.vtm", "Vantorell - /m/b-c.vtm"},
        {"Vantorell - /m/a - b.vtm", "/x.vtm", "Vantorell - /x.vtm"},
        {"-x", "f", "-x - f"},  // nothing stands before the dash
    };
    for (const auto& [caption, file, expected] : cases) {
        // The caption's text up to its first " - " stays, and everything after it is replaced by
        // the file name. A caption with no " - " gets one appended.
        EXPECT_EQ(strCaptionWithFile(caption, file), expected) << caption;
    }
}

}  // namespace
}  // namespace vantorell
