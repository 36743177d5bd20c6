// Editing and drawing the import dialog's grids: the "Include?" toggles, digits only in the
// category limit, new names and codes refused where the tree or the grid has them, the list
// over "Import Measure", and the cells as they are drawn.
#include <gtest/gtest.h>

#include "designer/editing/grid/GridComboBox.h"
#include "designer/editing/importmeasures/ImportDimsCatsCells.h"
#include "designer/editing/importmeasures/ImportDrawing.h"
#include "designer/editing/importmeasures/ImportMeasuresCells.h"
#include "tests/support/GridFakes.h"
#include "tests/support/ImportModels.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEditors.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

using namespace test;

// Fixture for both import grids. Members are built in declaration order, so `program` must come
// before `editors` (which takes its path) and `editors` before `dialog`.
class ImportCellsTest : public ::testing::Test {
protected:
    // The target model has to be in the editors before FormShow reads the import file, because the
    // proposals and clash checks compare the imported dimensions against it.
    void SetUp() override {
        ASSERT_TRUE(editors.internalize(importTargetModel()));
        dialog.strImportFile = writtenModel(program.file("import.vtm"), importSourceModel());
        ASSERT_TRUE(dialog.FormShow());
    }

    StringGrid& dims() { return dialog.sgdDimsCatsImport; }
    // The key handler can change the key it is given. It returns 0 when it consumed or dropped the
    // key, and the same key when the key goes on to the grid.
    char32_t press(char32_t key) {
        sgdDimsCatsImportKeyPress(dialog, key);
        return key;
    }
    // Types the text into the cell's in-place editor, as the view does.
    void type(int col, int row, const std::string& text) {
        // Editor mode must be on when the text lands, so the next Enter, move or exit treats the
        // cell as an edit to end. The assert catches a column that refuses the editor.
        ASSERT_TRUE(dims().setCurrentCell(col, row));
        dims().setEditorMode(true);
        ASSERT_TRUE(dims().editorMode());
        dims().setCell(col, row, text);
    }

    // The temporary folder holds the written import file for each test.
    TempFolder program;
    // Messages the dialog shows are checked here: a test queues the expected text and its answer
    // before the action that shows it.
    TestMessages messages;
    TestEditors editors{program.path()};
    ImportDialogState dialog{editors};
};

// The Include cell of row 1 starts as True. Space and Enter each flip it and are consumed; any
// other key passes on unchanged.
TEST_F(ImportCellsTest, IncludeTogglesBySpaceEnterAndDoubleClick) {
    ASSERT_TRUE(dims().setCurrentCell(kImportInclude, 1));
    // Include has no goEditing, so a toggle key can never open a text editor over the True/False
    // cell.
    EXPECT_FALSE(dims().hasOption(goEditing));
    EXPECT_EQ(press(U' '), 0u);
    EXPECT_EQ(dims().cell(kImportInclude, 1), "False");
    EXPECT_EQ(press(U'\r'), 0u);
    EXPECT_EQ(dims().cell(kImportInclude, 1), "True");
    EXPECT_EQ(press(U'x'), U'x');  // passes on, and the grid does not edit here
    sgdDimsCatsImportDblClick(dialog);
    EXPECT_EQ(dims().cell(kImportInclude, 1), "False");
    // A text other than True or False turns to False on a double click, just as True does.
    dims().setCell(kImportInclude, 1, "maybe");
    sgdDimsCatsImportDblClick(dialog);
    EXPECT_EQ(dims().cell(kImportInclude, 1), "False");
    // Elsewhere a double click changes nothing.
    ASSERT_TRUE(dims().setCurrentCell(kImportNewDimensionName, 2));
    EXPECT_TRUE(dims().hasOption(goEditing));
    sgdDimsCatsImportDblClick(dialog);
    EXPECT_EQ(dims().cell(kImportInclude, 2), "True");
    // The import dimension's name cannot be chosen.
    EXPECT_FALSE(dims().setCurrentCell(kImportDimension, 2));
    EXPECT_EQ(dims().col(), kImportNewDimensionName);
}

// Digits, backspace (8) and Enter pass on. Letters, minus, point, space and accented letters are
// zeroed, so only an unsigned whole number can be typed.
TEST_F(ImportCellsTest, TheCategoryLimitTakesDigitsOnly) {
    ASSERT_TRUE(dims().setCurrentCell(kImportCategoryLimit, 1));
    for (const char32_t passes : {U'0', U'7', U'9', char32_t{8}, U'\r'}) {
        EXPECT_EQ(press(passes), passes);
    }
    for (const char32_t dropped : {U'a', U'-', U'.', U' ', U'é'}) {
        EXPECT_EQ(press(dropped), 0u);
    }
}

// Names are checked against the tree's dimensions and the grid's other rows. Codes are checked
// against the tree's categories as well: "S" clashes with South's code at tree row 3. Each message
// breaks its lines with "\r".
TEST_F(ImportCellsTest, ANewNameOrCodeInUseIsRefusedWhenTheEditEnds) {
    struct Case {
        int col;
        std::string typed;
        std::string message;
    };
    const Case cases[] = {
        {kImportNewDimensionName, "Region",
         "Sorry, the value entered (i.e. Region), \ris already being used by row 1 (i.e. Region) "
         "\rin the current models Dimensions/Category Tree."},
        {kImportNewDimensionCode, "S",
         "Sorry, the value entered (i.e. S), \ris already being used by row 3 (i.e. South) \rin "
         "the current models Dimensions/Category Tree."},
        {kImportNewDimensionName, "Channel",
         "Sorry, the value entered (i.e. Channel), \ris already being used by row 2 (i.e. "
         "Channel) \rin the Import Dimension/Category Grid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Before the edit, the cell holds the proposal FormShow wrote. A refused value must give
        // it back.
        const std::string before = dims().cell(c.col, 1);  // the proposal
        type(c.col, 1, c.typed);
        // The clash check runs inside the Enter handler, so the expected message has to be queued
        // before the key is pressed.
        messages.expect(c.message, MessageAnswer::Cancel);
        // Enter is not consumed even when the value is refused, so the grid still gets it and
        // closes its editor.
        EXPECT_EQ(press(U'\r'), U'\r');  // the grid closes its editor
        EXPECT_EQ(dims().cell(c.col, 1), before);
        EXPECT_EQ(messages.shown().back().buttons, unsigned{kButtonCancel});
        // The editor is closed by hand so the next case's type() starts from a closed editor.
        dims().setEditorMode(false);
    }
    // A free value stays, without a message.
    type(kImportNewDimensionCode, 1, "PRD");  // free in the tree, and no grid row's name
    press(U'\r');
    EXPECT_EQ(dims().cell(kImportNewDimensionCode, 1), "PRD");
    // Column 0 checks a name, and names are compared with dimensions only, so the category name
    // South is free (-1). Column 1 checks a code, so "S" is not free.
    EXPECT_EQ(intImportValueClash(dialog, "South", 0), -1);  // a category, not a dimension
    // These direct calls show their clash messages without a queued expectation, so any message
    // containing "Sorry" is let through.
    messages.allowContaining("Sorry");
    EXPECT_EQ(intImportValueClash(dialog, "S", 1), 2);
    EXPECT_EQ(intImportValueClash(dialog, "Channel", 0), 2);
}

// Moving to row 2 ends the edit of row 1, not of the newly current cell. Row 1 gets its proposal
// "Region 1" back, row 2 keeps its empty name, and the saved previous text is cleared.
TEST_F(ImportCellsTest, MovingOnEndsTheEditInItsOwnCell) {
    ASSERT_EQ(dims().cell(kImportNewDimensionName, 1), "Region 1");
    type(kImportNewDimensionName, 1, "Region");
    // The check runs during the move, so the message is queued before setCurrentCell.
    messages.expectContaining("is already being used by row 1 (i.e. Region)");
    ASSERT_TRUE(dims().setCurrentCell(kImportNewDimensionName, 2));
    EXPECT_FALSE(dims().editorMode());
    EXPECT_EQ(dims().cell(kImportNewDimensionName, 1), "Region 1");
    EXPECT_EQ(dims().cell(kImportNewDimensionName, 2), "");
    EXPECT_EQ(dialog.strCellPreviousText, "");

    // Leaving the grid does the same.
    type(kImportNewDimensionName, 2, "Region");
    messages.expectContaining("is already being used by row 1 (i.e. Region)");
    // Losing focus runs the same end-of-edit check. With no pending messages left, the queued
    // clash message was shown.
    sgdDimsCatsImportExit(dialog);
    EXPECT_FALSE(dims().editorMode());
    EXPECT_EQ(dims().cell(kImportNewDimensionName, 2), "");
    EXPECT_EQ(messages.pending(), 0u);
}

// In the measures grid only the Import Measure column can be current. Asking for the editor leaves
// the grid's own editor closed and shows the list at that row instead. Here the list holds Qty and
// the empty choice for none.
TEST_F(ImportCellsTest, OnlyTheImportMeasureIsChosenThroughItsList) {
    StringGrid& grid = dialog.sgdMeasuresImport;
    FakeGridPort port(grid);
    EXPECT_FALSE(grid.setCurrentCell(kTargetMeasure, 1));
    EXPECT_FALSE(grid.setCurrentCell(kTargetType, 1));
    ASSERT_TRUE(grid.setCurrentCell(kImportMeasure, 2));
    EXPECT_TRUE(grid.hasOption(goEditing));
    grid.setEditorMode(true);  // as Enter, a click or typing ask for it
    EXPECT_FALSE(grid.editorMode());
    ComboBox& list = dialog.cbxImportMeasures;
    ASSERT_TRUE(list.visible());
    EXPECT_EQ(list.items(), (std::vector<std::string>{"Qty", ""}));
    EXPECT_EQ(list.row(), 2);
    list.setItemIndex(0);
    // Leaving the list writes the chosen item into the cell it covers.
    cbxImportMeasuresExit(dialog);
    EXPECT_EQ(grid.cell(kImportMeasure, 2), "Qty");

    // Escape gives the text before editing back.
    grid.setEditorMode(true);
    list.setItemIndex(1);
    // Escape hides the list and restores "Qty", the text the cell had when this edit began,
    // instead of the empty item selected.
    cbxImportMeasuresKeyDown(dialog, vk::Escape, {});
    EXPECT_FALSE(list.visible());
    EXPECT_EQ(grid.cell(kImportMeasure, 2), "Qty");
}

TEST_F(ImportCellsTest, CellsAreDrawnAsTheMeasuresGridDrawsThem) {
    const Rect rect{0, 0, 120, 24};
    // Each draw call records its operations on a fresh canvas, so one cell's bitmaps and texts
    // never mix with another's.
    const auto draw = [&](int col, int row, bool measures = false) {
        RecordingCanvas canvas;
        if (measures) {
            sgdMeasuresImportDrawCell(dialog, col, row, rect, {}, canvas);
        } else {
            sgdDimsCatsImportDrawCell(dialog, col, row, rect, {}, canvas);
        }
        return canvas;
    };
    const auto bitmap = [](const RecordingCanvas& canvas) {
        const auto drawn = canvas.ofKind(CanvasOp::Kind::Bitmap);
        // The text of the first bitmap drawn, or an empty string when the cell drew none.
        return drawn.empty() ? std::string() : drawn.front().text;
    };
    // With row 1 current, the dimension column draws row 1 as selected and row 2 as unselected.
    // The measures grid marks its row 1 and row 2 the same way.
    ASSERT_TRUE(dims().setCurrentCell(kImportInclude, 1));
    EXPECT_EQ(bitmap(draw(kImportDimension, 1)), kDimsSelectedBitmap);
    EXPECT_EQ(bitmap(draw(kImportDimension, 2)), kDimsUnselectedBitmap);
    EXPECT_EQ(bitmap(draw(kTargetMeasure, 1, true)), "MEASURESSELECTED");
    EXPECT_EQ(bitmap(draw(kTargetMeasure, 2, true)), "MEASURESUNSELECTED");

    dims().setCell(kImportInclude, 2, "False");
    EXPECT_EQ(bitmap(draw(kImportInclude, 1)), kTrueMarkBitmap);
    EXPECT_EQ(bitmap(draw(kImportInclude, 2)), kFalseMarkBitmap);
    const RecordingCanvas mark = draw(kImportInclude, 1);
    // The mark is centred: (120 - 16) / 2 = 52, for a 16-wide mark in a 120-wide rect.
    EXPECT_EQ(mark.ofKind(CanvasOp::Kind::Bitmap).front().x, (120 - 16) / 2);
    dims().setCell(kImportInclude, 2, "?");
    // A text that is neither True nor False draws the unknown mark.
    EXPECT_EQ(bitmap(draw(kImportInclude, 2)), "UNKNOWNMARK");

    // A limit shows with thousands separators at the right; 0 shows nothing.
    EXPECT_TRUE(draw(kImportCategoryLimit, 1).ofKind(CanvasOp::Kind::TextRect).empty());
    dims().setCell(kImportCategoryLimit, 1, "1234567");
    const auto limit = draw(kImportCategoryLimit, 1).ofKind(CanvasOp::Kind::TextRect);
    ASSERT_EQ(limit.size(), 1u);
    EXPECT_EQ(limit[0].text, "1,234,567");
    // "1,234,567" has 9 characters and is right-aligned. Its left edge is the rect's width minus
    // the text width minus a 2 + 1 margin.
    EXPECT_EQ(limit[0].x, 120 - 9 * kCharWidth - 2 - 1);

    // Headings in button colours; a grid without data rows draws backgrounds only.
    const auto heading = draw(0, 0).ofKind(CanvasOp::Kind::TextRect);
    ASSERT_EQ(heading.size(), 1u);
    EXPECT_EQ(heading[0].text, "Import Dimension");
    EXPECT_EQ(heading[0].brush, clBtnFace);
    // Showing the dialog again over an empty target leaves the measures grid with no data rows.
    // Drawing its row 1 then paints backgrounds only, with no text and no bitmap.
    ASSERT_TRUE(editors.internalize({}));
    ASSERT_TRUE(dialog.FormShow());
    const RecordingCanvas empty = draw(kTargetMeasure, 1, true);
    EXPECT_TRUE(empty.ofKind(CanvasOp::Kind::TextRect).empty());
    EXPECT_TRUE(empty.ofKind(CanvasOp::Kind::Bitmap).empty());
}

// Leading zeros are dropped, an empty or all-zero string gives "0", and digits are grouped by
// three from the right: "123456" becomes "123,456".
TEST(ImportDrawingTest, ThousandsSeparators) {
    const std::pair<const char*, const char*> cases[] = {
        {"1", "1"},        {"100", "100"}, {"1234", "1,234"}, {"1234567", "1,234,567"},
        {"000123", "123"}, {"0000", "0"},  {"", "0"},         {"123456", "123,456"}};
    for (const auto& [digits, text] : cases) {
        EXPECT_EQ(strThousandsText(digits), text) << digits;
    }
}

}  // namespace
}  // namespace vantorell
