// The irregularities editor on screen: its page comes with a measure that varies by
// dimension, its presets and typed percentages reach the dimensions' working data.
#include <gtest/gtest.h>

#include <QAction>
#include <QTabWidget>
#include <QTest>

#include "designer/editing/ArraysConversion.h"
#include "designer/editing/IrregularitiesEditor.h"
#include "designer/editing/WorkingCopy.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "designer/ui/views/GridView.h"
#include "platform/eventloop/EventLoop.h"
#include "tests/support/SmallModel.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

TEST(IrregularitiesPaneTest, PresetsAndTypingReachTheWorkingData) {
    test::TempFolder program;
    test::TestMessages messages;
    TForm1 form(program.path());
    form.show();
    // Lets the freshly shown window handle its pending events before the working data is loaded.
    processMessages();
    EditorState& e = form.editors;
    ModelArrays model = test::smallModel();
    std::string checksum;
    ASSERT_TRUE(
        nulInternalizeReaderWriterArrays(e, model, checksum, {}, {}, false, "Test", "Arrays.log"));
    // Selecting Region and Revenue's row, then setting the panels, decides the tabs. The
    // irregularities page must be visible for this measure.
    e.tvwDimsCats.setSelected(e.tvwDimsCats.getFirstNode());
    e.sgdMeasures.setCurrentCell(0, 1);  // Revenue: up to 2 families
    nulMeasureValuesAndIrregularitiesSetPanels(e);
    EXPECT_TRUE(form.pclValues->isTabVisible(form.pclValues->indexOf(form.tstIrregularities)));

    // The half preset writes 0.5 straight into Region's first irregularity item, with no grid edit
    // involved.
    form.btnIrregularitiesPercentHalf->trigger();
    TreeNode* region = e.tvwDimsCats.getFirstNode();
    EXPECT_DOUBLE_EQ(irregularityItem(*region, 0)->dblStandardIrregularity, 0.5);

    form.pclValues->setCurrentWidget(form.tstIrregularities);
    processMessages();
    form.sgdIrregularities->setFocus();
    ASSERT_TRUE(e.sgdIrregularities.setCurrentCell(kIrregularitiesAdjustment, 1));
    // The first key goes to the grid and opens its in-place editor. The next keys go to whatever
    // has the focus, which is that editor, so the cell becomes "75" on Return.
    QTest::keyClicks(form.sgdIrregularities, "7");
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(e.sgdIrregularities.cell(kIrregularitiesAdjustment, 1), "75");
    form.btnIrregularitiesPercentNone->trigger();  // commits the grid first
    EXPECT_DOUBLE_EQ(irregularityItem(*region, 0)->dblStandardIrregularity, 0.0);
    // After the preset, the grid shows the stored value again, as a whole percent.
    EXPECT_EQ(e.sgdIrregularities.cell(kIrregularitiesAdjustment, 1), "0");
}

}  // namespace
}  // namespace vantorell
