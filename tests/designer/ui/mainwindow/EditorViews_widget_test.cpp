// The main window shows the editors' working copy: after internalize the tree view, the
// code list and the measures grid show the model, and the status bar its counts.
#include <gtest/gtest.h>

#include <QListView>
#include <QStatusBar>

#include "designer/editing/ArraysConversion.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "designer/ui/views/ElidedStatusBar.h"
#include "designer/ui/views/GridModel.h"
#include "designer/ui/views/GridView.h"
#include "designer/ui/views/NodeTreeView.h"
#include "tests/support/SmallModel.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

namespace vantorell {
namespace {

// Creates the form over a fresh temporary program folder and shows it, then checks that the
// editors' state was given that same folder path.
TEST(EditorViewsTest, TheWindowShowsTheWorkingCopyAfterInternalize) {
    test::TempFolder program;
    test::TestMessages messages;
    TForm1 form(program.path());
    form.show();
    EXPECT_EQ(form.editors.strProgramFolder, program.path());

    // Loads the small model's arrays into the editors' working copy. The checksum string is an
    // output of the call, and the load must succeed before any view is read.
    ModelArrays model = test::smallModel();
    std::string checksum;
    ASSERT_TRUE(nulInternalizeReaderWriterArrays(form.editors, model, checksum, {}, {}, false,
                                                 "Internalizing for file load... small.vtm",
                                                 "Arrays.log"));

    // The views read the working copy. The tree has two top-level dimensions with Region first,
    // and the second dimension has two categories under it.
    QAbstractItemModel* tree = form.tvwDimsCats->model();
    ASSERT_EQ(tree->rowCount(), 2);
    EXPECT_EQ(tree->index(0, 0).data().toString(), "Region");
    EXPECT_EQ(tree->rowCount(tree->index(1, 0)), 2);  // Hardware, Services

    // The code list may hold more rows than the two checked, so only a lower bound is asserted,
    // and its order follows the tree's order.
    const QAbstractItemModel* codes = form.lvwDimsCats->model();
    ASSERT_GE(codes->rowCount(), 2);
    EXPECT_EQ(codes->index(0, 0).data().toString(), "REG");
    EXPECT_EQ(codes->index(1, 0).data().toString(), "PRD");

    // The measures grid has one row per measure. Column 0 is headed "Name", and the second
    // measure's cells at columns 2 and 8 carry the model's texts.
    const GridModel& grid = form.sgdMeasures->gridModel();
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Name");
    EXPECT_EQ(grid.index(0, 0).data().toString(), "Revenue");
    EXPECT_EQ(grid.index(1, 2).data().toString(), "Weighted");
    EXPECT_EQ(grid.index(1, 8).data().toString(), "Product");

    // Only the counts at the end are matched exactly; the timing in between varies from run to
    // run. No read step ran, so the text opens with the separator before "Internalize".
    EXPECT_TRUE(form.statusBar()->currentMessage().startsWith(", Internalize: "));
    EXPECT_TRUE(form.statusBar()->currentMessage().endsWith(
        "(2 Dimensions, 9 Categories, 2 Measures, 2 Irregularities, 13 Measure Values)"));
}

// A status text longer than the bar, as an import leaves: it ends in "..." where the bar
// ends, and the whole text is the bar's tool tip.
TEST(EditorViewsTest, AStatusTextLongerThanTheBarIsElidedWithTheWholeTextAsToolTip) {
    test::TempFolder program;
    test::TestMessages messages;
    TForm1 form(program.path());
    form.show();
    // qobject_cast gives null unless the form's status bar really is an ElidedStatusBar, so the
    // test stops there rather than dereferencing it.
    auto* bar = qobject_cast<ElidedStatusBar*>(form.statusBar());
    ASSERT_NE(bar, nullptr);
    // 500 pixels is narrower than the long text below needs, so the bar must elide it.
    form.resize(500, form.height());
    const std::string text =
        "Read: 0.02 sec., Internalize: 0.01 sec. (3 Dimensions, 48 Categories, 3 Measures, 9 "
        "Irregularities, 135 Measure Values), Internalize: 0.01 sec. (5 Dimensions, 96 "
        "Categories, 3 Measures, 15 Irregularities, 270 Measure Values)";
    form.editors.setStatusText(text);
    EXPECT_EQ(bar->currentMessage().toStdString(), text);
    // U+2026 is the single ellipsis character, not three dots. The shown text must end with it and
    // still fit within the bar's width.
    EXPECT_TRUE(bar->shownMessage().endsWith(QChar(0x2026))) << bar->shownMessage().toStdString();
    EXPECT_LE(bar->fontMetrics().horizontalAdvance(bar->shownMessage()), bar->width());
    EXPECT_EQ(bar->toolTip().toStdString(), text);

    // A text that fits is shown whole and the tool tip is cleared, so a state left by a long text
    // does not linger.
    form.editors.setStatusText("Read: 0.02 sec.");
    EXPECT_EQ(bar->shownMessage(), bar->currentMessage());
    EXPECT_TRUE(bar->toolTip().isEmpty());
}

}  // namespace
}  // namespace vantorell
