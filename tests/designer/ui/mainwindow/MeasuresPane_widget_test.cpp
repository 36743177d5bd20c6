// The measures editor on screen: its buttons run its commands and follow the grid, a list
// cell opens its list over the cell, and typing in the grid reaches the editor's checks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/grid/GridRows.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "designer/ui/views/GridModel.h"
#include "designer/ui/views/GridView.h"
#include "designer/ui/views/OverlayComboBox.h"
#include "platform/eventloop/EventLoop.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

class MeasuresPaneTest : public ::testing::Test {
protected:
    // Shows and activates the form and waits for it, so the key clicks in the tests reach it.
    MeasuresPaneTest() {
        form.show();  // File New: one measure, Dimension 1 with Category 1
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Window point at the centre of a grid cell; the grid counts its header as row 0 while the
    // view's model does not, so grid row 1 is model row 0.
    QPoint centreOf(int col, int row) const {
        const QModelIndex index = form.sgdMeasures->gridModel().index(row - 1, col);
        return form.sgdMeasures->visualRect(index).center();
    }

    test::TempFolder program;
    test::TestMessages messages;
    // Declared after program, whose folder it needs, and before grid, which refers into its
    // editors.
    TForm1 form{program.path()};
    StringGrid& grid = form.editors.sgdMeasures;
};

TEST_F(MeasuresPaneTest, ButtonsRunTheCommandsAndFollowTheGrid) {
    // From one measure, Add gives three grid rows counting the header, names the new one Measure 2
    // and opens its name for editing.
    form.tbnMeasureAdd->trigger();
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(kMeasuresName, 2), "Measure 2");
    EXPECT_TRUE(form.sgdMeasures->inplaceEditor()->isVisible()) << "the new name in editing";
    form.tbnMeasureRem->trigger();
    form.tbnMeasureRem->trigger();
    EXPECT_TRUE(flgGridIsEmpty(grid));
    // With the grid empty, Remove and Move Down disable while Insert stays on to start a new list.
    EXPECT_FALSE(form.tbnMeasureRem->isEnabled());
    EXPECT_FALSE(form.tbnMeasureMoveDown->isEnabled());
    EXPECT_TRUE(form.tbnMeasureInsert->isEnabled());
    form.tbnMeasureInsert->trigger();
    EXPECT_TRUE(form.tbnMeasureRem->isEnabled());
}

TEST_F(MeasuresPaneTest, AListCellOpensItsListAndTypingReachesTheChecks) {
    processMessages();
    QTest::mouseClick(form.sgdMeasures->viewport(), Qt::LeftButton, {}, centreOf(kMeasuresType, 1));
    ASSERT_EQ(grid.col(), kMeasuresType);
    // Return on a list cell opens its combo box over the cell instead of the text editor.
    QTest::keyClick(form.sgdMeasures, Qt::Key_Return);
    ASSERT_TRUE(form.cbxMeasuresType->isVisible());
    EXPECT_FALSE(form.sgdMeasures->inplaceEditor()->isVisible());
    QTest::keyClick(form.cbxMeasuresType, Qt::Key_Right);  // the last entry: Weighted
    QTest::keyClick(form.cbxMeasuresType, Qt::Key_Return);
    processMessages();
    EXPECT_FALSE(form.cbxMeasuresType->isVisible());
    EXPECT_EQ(grid.cell(kMeasuresType, 1), "Weighted");
    // Choosing Weighted empties the measure's global percentage cell.
    EXPECT_EQ(grid.cell(kMeasuresGlobalPercentage, 1), "");

    QTest::mouseClick(form.sgdMeasures->viewport(), Qt::LeftButton, {}, centreOf(kMeasuresCode, 1));
    QTest::keyClicks(form.sgdMeasures, "M");
    ASSERT_TRUE(form.sgdMeasures->inplaceEditor()->isVisible());
    QTest::keyClicks(form.sgdMeasures->inplaceEditor(), " 2");
    QTest::keyClick(form.sgdMeasures->inplaceEditor(), Qt::Key_Return);
    // The space typed after M is not kept: the code cell's checks leave M2.
    EXPECT_EQ(grid.cell(kMeasuresCode, 1), "M2");
    EXPECT_FALSE(form.sgdMeasures->inplaceEditor()->isVisible());
}

}  // namespace
}  // namespace vantorell
