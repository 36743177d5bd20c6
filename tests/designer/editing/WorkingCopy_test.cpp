// The working copy in the tree nodes: node data, working arrays of the kind for the node's
// level, their defaults, measure rows added in step with them, codes, the code list and the
// commit of pending edits.
#include <gtest/gtest.h>

#include "designer/editing/DimsCatsCodes.h"
#include "designer/editing/DimsCatsEditor.h"
#include "designer/editing/EditorState.h"
#include "designer/editing/MeasuresEditor.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/MeasuresWorkingData.h"
#include "designer/editing/grid/GridRows.h"
#include "designer/editing/tree/rtnTrees.h"

namespace vantorell {
namespace {

// A node with data and working data as the tree editor makes one.
TreeNode* addNode(EditorState& e, TreeNode* parent) {
    // Adds a root node, which is a dimension, or a child, which is a category. It then creates its
    // data, sizes its working arrays to the current measure row count and fills them with
    // defaults.
    TreeNode* node = parent == nullptr ? e.tvwDimsCats.add(nullptr, "node")
                                       : e.tvwDimsCats.addChild(parent, "node");
    nulDimsCatsNodeDataCreate(*node, true, {});
    nulDimsCatsNodeExtDataCreate(*node, intMeasureRowsCount(e.sgdMeasures), false);
    nulDimsCatsNodeExtDataSetDefaults(e.sgdMeasures, *node);
    return node;
}

// Setting the type text alone is not enough: the call then applies the defaults that go with a
// weighted row.
void setWeighted(EditorState& e, int row) {
    e.sgdMeasures.setCell(kMeasuresType, row, kMeasureTypeTexts[kMeasureTypeWeighted]);
    nulMeasuresTypeSetRowDefaults(e.sgdMeasures, row);
}

// A root node gets irregularity arrays and no measure values, and a category gets the reverse.
TEST(WorkingCopyTest, WorkingArraysFollowTheNodesLevel) {
    EditorState e;
    TreeNode* dimension = e.tvwDimsCats.add(nullptr, "D");
    TreeNode* category = e.tvwDimsCats.addChild(dimension, "C");
    for (TreeNode* n : {dimension, category}) {
        nulDimsCatsNodeDataCreate(*n, false, {});
        EXPECT_EQ(strNodeCode(*n), "");
        EXPECT_FALSE(nodeData(*n)->hasExtData());
        nulDimsCatsNodeExtDataCreate(*n, 2, false);
    }
    ASSERT_NE(nodeData(*dimension)->irregularities(), nullptr);
    EXPECT_EQ(nodeData(*dimension)->measureValues(), nullptr);
    ASSERT_NE(nodeData(*category)->measureValues(), nullptr);
    EXPECT_EQ(nodeData(*category)->irregularities(), nullptr);

    // Growing keeps what is there and zero-fills; recreating starts afresh.
    measureValueItem(*category, 1)->intPercentage = 5;
    // Growing from 2 to 3 items keeps item 1 at 5 and adds item 2 zero-filled.
    nulDimsCatsNodeExtDataCreate(*category, 3, false);
    EXPECT_EQ(measureValueItem(*category, 1)->intPercentage, 5);
    EXPECT_EQ(*measureValueItem(*category, 2), TMeasureValuesWorksetItem{});
    nulDimsCatsNodeExtDataCreate(*category, 3, true);
    EXPECT_EQ(measureValueItem(*category, 1)->intPercentage, 0);
    // After recreating at size 3, index 3 is out of range and gives nullptr.
    EXPECT_EQ(measureValueItem(*category, 3), nullptr);

    // A category that becomes a dimension gets irregularity data and its icons.
    category->moveTo(nullptr, NodeAttachMode::Add);
    // After the move to root the node needs the switch call, which changes both its working arrays
    // and its icons to the dimension kind.
    nulDimsCatsNodesExtDataSwitchLevelType(e.sgdMeasures, *category);
    EXPECT_NE(nodeData(*category)->irregularities(), nullptr);
    EXPECT_EQ(category->imageIndex(), kDimensionImage);
    EXPECT_EQ(category->selectedIndex(), kDimensionSelectedImage);
    EXPECT_TRUE(flgDimsCatsNodeExtDataDelete(*category));
    // The second delete finds nothing left, so it reports false.
    EXPECT_FALSE(flgDimsCatsNodeExtDataDelete(*category));
}

TEST(WorkingCopyTest, TheFirstMeasureFillsTheBlankRow) {
    EditorState e;
    TreeNode* dimension = addNode(e, nullptr);
    TreeNode* category = addNode(e, dimension);
    // A fresh grid holds one blank row, so each node starts with one item.
    EXPECT_EQ(nodeData(*category)->extDataSize(), 1u);  // the blank row's

    // The first add fills the blank row instead of appending, so it returns row 1.
    EXPECT_EQ(intMeasuresAddRow(e, false), 1);
    const std::vector<std::string> row = {
        "Measure 1", "MEAS1", "Independent", "0", "0", "Vary by Global Percentage", "100", "", ""};
    for (int c = 0; c < kMeasuresColumnCount; ++c) {
        EXPECT_EQ(e.sgdMeasures.cell(c, 1), row[static_cast<std::size_t>(c)]) << c;
    }
    EXPECT_EQ(e.strCellPreviousText, "Measure 1");
    // With true the add also selects the new row 2 and starts editing it, as the next checks show.
    EXPECT_EQ(intMeasuresAddRow(e, true), 2);
    EXPECT_EQ(e.sgdMeasures.cell(kMeasuresName, 2), "Measure 2");
    EXPECT_EQ(e.sgdMeasures.cell(kMeasuresCode, 2), "MEAS2");
    EXPECT_EQ(e.sgdMeasures.row(), 2);
    EXPECT_TRUE(e.sgdMeasures.editorMode());
    EXPECT_EQ(nodeData(*dimension)->extDataSize(), 2u);
    EXPECT_EQ(nodeData(*category)->extDataSize(), 2u);
    // The new measure gives the only category 1000000.
    EXPECT_EQ(measureValueItem(*category, 1)->intPercentage, 1000000);
}

TEST(WorkingCopyTest, DefaultsOfACategory) {
    EditorState e;
    intMeasuresAddRow(e, false);
    intMeasuresAddRow(e, false);
    setWeighted(e, 2);
    TreeNode* dimension = addNode(e, nullptr);
    TreeNode* first = addNode(e, dimension);
    TreeNode* second = addNode(e, dimension);
    TreeNode* child = addNode(e, first);

    // Three expected items: both share fields at 1000000 with zero ratios, everything at 0, and
    // zero shares with all ratios at 1.0.
    const TMeasureValuesWorksetItem whole{false, 1000000, 1000000, 0, 0, 0};
    const TMeasureValuesWorksetItem none{false, 0, 0, 0, 0, 0};
    const TMeasureValuesWorksetItem ratios{false, 0, 0, 1.0, 1.0, 1.0};
    // Only the first category of a group gets the whole; child is the only child of first, so it
    // also gets the whole.
    EXPECT_EQ(*measureValueItem(*first, 0), whole);
    EXPECT_EQ(*measureValueItem(*second, 0), none);
    EXPECT_EQ(*measureValueItem(*child, 0), whole);
    for (TreeNode* n : {first, second, child}) {
        // Measure 1 is weighted, so every category gets ratios of 1.0 and no shares.
        EXPECT_EQ(*measureValueItem(*n, 1), ratios);
    }
    EXPECT_EQ(*irregularityItem(*dimension, 0), TIrregularitiesWorksetItem{});
    // The positive shares of second's group add up to 1000000.
    EXPECT_EQ(intArrSiblingsGetTotalPercentages(e.sgdMeasures, *second, 0, false), 1000000);

    // A group whose shares went elsewhere gives the whole to the next category.
    measureValueItem(*first, 0)->intNegPercentage = 0;
    // The group's negative side now sums to 0, so re-running the defaults on second gives it the
    // whole negative share; the positive side still sums to 100 % through first and stays 0.
    nulArrMeasureValuesWorksetSetDefaults(e.sgdMeasures, *second, 0);
    EXPECT_EQ(measureValueItem(*second, 0)->intNegPercentage, 1000000);
    EXPECT_EQ(measureValueItem(*second, 0)->intPercentage, 0);
}

TEST(WorkingCopyTest, AMeasureInsertedBeforeOthersGetsDefaultsOfItsOwn) {
    EditorState e;
    intMeasuresAddRow(e, false);
    TreeNode* dimension = addNode(e, nullptr);
    TreeNode* first = addNode(e, dimension);
    TreeNode* second = addNode(e, dimension);
    // The existing measure gives all to the second category.
    measureValueItem(*first, 0)->intPercentage = 0;
    measureValueItem(*second, 0)->intPercentage = 1000000;
    irregularityItem(*dimension, 0)->intIrregularityFamilyNumber = 3;

    // Grid row 1 is measure index 0, so the new row and the add at index 0 both go before the
    // existing measure.
    nulGridRowInsert(e.sgdMeasures, 1, {"New", "NEW", "Independent", "0", "0"});
    nulMeasureAddToDimsCats(e, 0);
    // The old measure's data shifted to index 1, and the new index 0 got fresh defaults: first 100
    // %, and the dimension's family 0.
    EXPECT_EQ(measureValueItem(*first, 0)->intPercentage, 1000000);
    EXPECT_EQ(measureValueItem(*second, 0)->intPercentage, 0);
    EXPECT_EQ(measureValueItem(*first, 1)->intPercentage, 0);
    EXPECT_EQ(measureValueItem(*second, 1)->intPercentage, 1000000);
    EXPECT_EQ(irregularityItem(*dimension, 0)->intIrregularityFamilyNumber, 0);
    EXPECT_EQ(irregularityItem(*dimension, 1)->intIrregularityFamilyNumber, 3);
}

TEST(WorkingCopyTest, GeneratedCodesAreUniqueInTheWholeTree) {
    EditorState e;
    TreeNode* d1 = addNode(e, nullptr);
    TreeNode* d2 = addNode(e, nullptr);
    TreeNode* c1 = addNode(e, d2);
    TreeNode* c2 = addNode(e, d2);
    // Codes are numbered across the whole tree: DIM and DIM1 for the roots, CAT and CAT1 for the
    // categories.
    EXPECT_EQ(strNodeCode(*d1), "DIM");
    EXPECT_EQ(strNodeCode(*d2), "DIM1");
    EXPECT_EQ(strNodeCode(*c1), "CAT");
    EXPECT_EQ(strNodeCode(*c2), "CAT1");

    // A category holding "DIM2" keeps the next dimension from taking it.
    nodeData(*c2)->strCode = "DIM2";
    // DIM2 is taken by a category, so the dimension's next code skips to DIM3. strTreeCalcNextCode
    // with these arguments still returns DIM2, so it does not count that category.
    EXPECT_EQ(strDimsCatsCalcNextCode(*addNode(e, nullptr), {}), "DIM3");
    EXPECT_EQ(strTreeCalcNextCode(e.tvwDimsCats, 0, 0, "DIM"), "DIM2");

    // A base of 25 bytes is cut so that base and number fit a model record.
    const std::string base(25, 'B');
    nodeData(*c1)->strCode = base;
    const std::string next = strDimsCatsCalcNextCode(*c2, base);
    // The 25-byte base loses one byte to make room for the number: 24 Bs plus "1" is again 25
    // bytes.
    EXPECT_EQ(next, std::string(24, 'B') + "1");

    // The registry collects the tree's codes and counts each code it hands out as taken: X and
    // then X1.
    DimsCatsCodeRegistry registry;
    registry.addTree(e.tvwDimsCats);
    // c1 now holds the long base and c2 holds DIM2, so CAT and then CAT1 are free.
    EXPECT_EQ(registry.next({}, false), "CAT");  // freed by c1 above
    EXPECT_EQ(registry.next({}, false), "CAT1");
    // DIM through DIM3 are already in the tree, so the next one is DIM4.
    EXPECT_EQ(registry.next("DIM", true), "DIM4");
    EXPECT_EQ(registry.next("X", true), "X");
    EXPECT_EQ(registry.next("X", true), "X1");
}

TEST(WorkingCopyTest, TheCodeListShowsTheVisibleRowsItCanHold) {
    EditorState e;
    TreeNode* d1 = addNode(e, nullptr);
    addNode(e, d1);
    addNode(e, nullptr);
    int changes = 0;
    e.lvwDimsCats.onChanged = [&] { ++changes; };
    const auto captions = [&] {
        std::vector<std::string> texts;
        for (const CodeListItem& item : e.lvwDimsCats.items()) {
            texts.push_back(item.caption);
        }
        return texts;
    };
    // With d1 collapsed only the two root codes are listed, and onChanged fires once.
    nulDimsCatsDisplayCodes(e);
    EXPECT_EQ(captions(), (std::vector<std::string>{"DIM", "DIM1"}));
    EXPECT_EQ(changes, 1);
    d1->setExpanded(true);
    nulDimsCatsDisplayCodes(e);
    // Expanding d1 puts its child's code between the roots, and each item keeps its node.
    EXPECT_EQ(captions(), (std::vector<std::string>{"DIM", "CAT", "DIM1"}));
    EXPECT_EQ(e.lvwDimsCats.items()[1].node, d1->getFirstChild());
    e.lvwDimsCats.setVisibleRowCount(2);
    nulDimsCatsDisplayCodes(e);
    // With room for two rows the list keeps the first two.
    EXPECT_EQ(captions(), (std::vector<std::string>{"DIM", "CAT"}));
}

// A tree port that logs every endEdit and always reports editing; log must outlive the port.
class RecordingTreePort : public TreePort {
public:
    explicit RecordingTreePort(std::vector<std::string>& log) : log_(log) {}
    void editText(TreeNode&) override {}
    void endEdit(bool cancel) override { log_.push_back(cancel ? "tree cancel" : "tree end"); }
    bool isEditing() const override { return true; }
    TreeNode* topItem() const override { return nullptr; }
    void focusTree() override {}

private:
    std::vector<std::string>& log_;
};

TEST(WorkingCopyTest, PendingEditsAreCommittedTreeFirstThenTheThreeGrids) {
    EditorState e;
    std::vector<std::string> log;
    RecordingTreePort port(log);
    e.tvwDimsCats.setPort(&port);
    e.sgdMeasuresExit = [&] { log.push_back("measures"); };
    e.sgdMeasureValuesExit = [&] { log.push_back("measure values"); };
    e.sgdIrregularitiesExit = [&] { log.push_back("irregularities"); };

    // With no node selected, the tree's edit is not ended, and only the three grid exit handlers
    // run, in the order measures, measure values, irregularities.
    nulGridsSaveValues(e);
    EXPECT_EQ(log, (std::vector<std::string>{"measures", "measure values", "irregularities"}));
    log.clear();
    e.tvwDimsCats.setSelected(e.tvwDimsCats.add(nullptr, "D"));
    // Once a node is selected, the tree's edit is ended without cancel before the grids.
    nulGridsSaveValues(e);
    EXPECT_EQ(log, (std::vector<std::string>{"tree end", "measures", "measure values",
                                             "irregularities"}));
    // port is declared after e, so it is destroyed first; detaching it here keeps the tree from
    // pointing to it after that.
    e.tvwDimsCats.setPort(nullptr);
}

}  // namespace
}  // namespace vantorell
