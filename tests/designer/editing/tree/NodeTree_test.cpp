// The node tree and the tree routines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "designer/editing/tree/rtnTrees.h"

namespace vantorell {
namespace {

// Node data that logs its code when it is destroyed, so a test can see whether and when the tree
// frees a node's data.
struct CodeData : TreeNodeData {
    explicit CodeData(std::string c, std::vector<std::string>* log = nullptr)
        : code(std::move(c)), freed(log) {}
    ~CodeData() override {
        if (freed != nullptr) {
            freed->push_back(code);
        }
    }
    std::string code;
    std::vector<std::string>* freed;
};

// Texts in pre-order, each prefixed by its level.
std::string outline(const NodeTree& tree) {
    std::string text;
    // getNext walks every node in pre-order regardless of expansion.
    for (const TreeNode* n = tree.getFirstNode(); n != nullptr; n = n->getNext()) {
        text += std::to_string(n->level()) + n->text() + " ";
    }
    return text;
}

// Region { North { N1 N2 } South } Product { P1 }
class NodeTreeTest : public ::testing::Test {
protected:
    // addChild makes the text a child of the node given, or a top-level node for nullptr. add
    // makes it a sibling of the node given.
    NodeTreeTest() {
        region = tree.addChild(nullptr, "Region");
        north = tree.addChild(region, "North");
        n1 = tree.addChild(north, "N1");
        n2 = tree.add(n1, "N2");
        south = tree.add(north, "South");
        product = tree.add(region, "Product");
        p1 = tree.addChild(product, "P1");
    }

    NodeTree tree;
    TreeNode *region, *north, *n1, *n2, *south, *product, *p1;
};

TEST_F(NodeTreeTest, BuildsInPreOrderWithLevelsIndexesAndSiblings) {
    EXPECT_EQ(outline(tree), "0Region 1North 2N1 2N2 1South 0Product 1P1 ");
    EXPECT_EQ(tree.count(), 7);
    // index counts among siblings from 0. absoluteIndex counts in pre-order over the whole tree:
    // Region 0, North 1, N1 2, N2 3, South 4.
    EXPECT_EQ(south->index(), 1);
    EXPECT_EQ(south->absoluteIndex(), 4);
    EXPECT_EQ(south->getPrevSibling(), north);
    EXPECT_EQ(south->getNextSibling(), nullptr);
    EXPECT_EQ(region->parent(), nullptr);
    EXPECT_EQ(n2->parent(), north);
    EXPECT_TRUE(region->isAncestorOf(*n2));
    EXPECT_FALSE(north->isAncestorOf(*south));

    // insert puts the new node before the given one. East takes index 0, and North's index becomes
    // 1.
    TreeNode* inserted = tree.insert(north, "East");
    EXPECT_EQ(outline(tree), "0Region 1East 1North 2N1 2N2 1South 0Product 1P1 ");
    EXPECT_EQ(north->index(), 1);
    tree.insert(nullptr, "Time");
    // add with nullptr appends at the end of the top level, so Scenario is the fourth top-level
    // node.
    tree.add(nullptr, "Scenario");
    EXPECT_EQ(tree.topLevelCount(), 4);
    EXPECT_EQ(tree.topLevelItem(3)->text(), "Scenario");
    EXPECT_EQ(inserted->level(), 1);
}

TEST_F(NodeTreeTest, OnlyChildFirstSiblingAndTopLevel) {
    // P1 is Product's only child. Region is not an only child because top-level Product is its
    // sibling.
    EXPECT_TRUE(flgTreeNodeIsOnlyChild(*p1));
    EXPECT_FALSE(flgTreeNodeIsOnlyChild(*n1));
    EXPECT_FALSE(flgTreeNodeIsOnlyChild(*region));

    // A top-level node answers the tree's first node, with or without a previous sibling.
    EXPECT_EQ(tneTreeNodeFirstSibling(region), region);
    EXPECT_EQ(tneTreeNodeFirstSibling(product), region);
    EXPECT_EQ(tneTreeNodeFirstSibling(n2), n1);
    EXPECT_EQ(tneTreeNodeFirstSibling(south), north);
    // A first child answers itself, and nullptr answers nullptr.
    EXPECT_EQ(tneTreeNodeFirstSibling(n1), n1);
    EXPECT_EQ(tneTreeNodeFirstSibling(nullptr), nullptr);

    // Climbs to the top-level ancestor; a top-level node answers itself.
    EXPECT_EQ(tneTreeNodeTopLevel(n2), region);
    EXPECT_EQ(tneTreeNodeTopLevel(product), product);
    EXPECT_EQ(tneTreeNodeTopLevel(p1), product);
}

TEST_F(NodeTreeTest, MovesKeepTheSubtreeAndRefuseCycles) {
    // Insert places the node before the target and AddChild places it as the target's last child.
    // The subtree moves along, so N1 and N2 go from level 2 to level 3.
    EXPECT_TRUE(south->moveTo(north, NodeAttachMode::Insert));  // move up
    EXPECT_EQ(outline(tree), "0Region 1South 1North 2N1 2N2 0Product 1P1 ");
    EXPECT_TRUE(north->moveTo(south, NodeAttachMode::AddChild));  // move right
    EXPECT_EQ(outline(tree), "0Region 1South 2North 3N1 3N2 0Product 1P1 ");
    EXPECT_TRUE(n1->moveTo(n2, NodeAttachMode::Add));
    EXPECT_EQ(outline(tree), "0Region 1South 2North 3N2 3N1 0Product 1P1 ");
    // Inserting before a top-level node moves North to the top level with its children, and its
    // parent becomes nullptr.
    EXPECT_TRUE(north->moveTo(product, NodeAttachMode::Insert));  // to the top level
    EXPECT_EQ(outline(tree), "0Region 1South 0North 1N2 1N1 0Product 1P1 ");
    EXPECT_EQ(north->parent(), nullptr);
    EXPECT_TRUE(p1->moveTo(nullptr, NodeAttachMode::AddFirst));
    EXPECT_EQ(outline(tree), "0P1 0Region 1South 0North 1N2 1N1 0Product ");

    // A node cannot become a child of itself or of its own descendant. Inserting it before itself
    // is accepted and changes nothing.
    EXPECT_FALSE(north->moveTo(n2, NodeAttachMode::AddChild));
    EXPECT_FALSE(north->moveTo(north, NodeAttachMode::AddChildFirst));
    EXPECT_TRUE(north->moveTo(north, NodeAttachMode::Insert));  // stays where it is
    EXPECT_EQ(outline(tree), "0P1 0Region 1South 0North 1N2 1N1 0Product ");
    // After the moves, every top-level index again matches its position.
    for (int i = 0; i < tree.topLevelCount(); ++i) {
        EXPECT_EQ(tree.topLevelItem(i)->index(), i);
    }
    EXPECT_EQ(tree.count(), 7);
}

TEST_F(NodeTreeTest, DeletionVisitsChildrenFirstWhileTheTreeIsWhole) {
    std::vector<std::string> freed;
    for (TreeNode* n = tree.getFirstNode(); n != nullptr; n = n->getNext()) {
        n->setData(std::make_unique<CodeData>(n->text(), &freed));
    }
    std::vector<std::string> visited;
    // The handler sees each deleted node with its data still set. It records the parent's child
    // count, to show the tree is unchanged while it runs.
    tree.onDeletion = [&](TreeNode& node) {
        visited.push_back(node.dataAs<CodeData>()->code + "/" +
                          std::to_string(node.parent() ? node.parent()->count() : -1));
    };
    tree.setSelected(n2);
    tree.deleteNode(north);
    // Children are reported before their parent, and North still counts 2 children at each call,
    // so all removal waits until every node has been visited.
    EXPECT_EQ(visited, (std::vector<std::string>{"N1/2", "N2/2", "North/2"}));
    EXPECT_EQ(freed.size(), 3u);
    // N2 was in the deleted subtree, so the selection is cleared.
    EXPECT_EQ(tree.selected(), nullptr);
    EXPECT_EQ(outline(tree), "0Region 1South 0Product 1P1 ");
    EXPECT_EQ(south->index(), 0);
    EXPECT_EQ(tree.count(), 4);

    visited.clear();
    // clear runs the same handler for each of the 4 remaining nodes.
    tree.clear();
    EXPECT_EQ(visited.size(), 4u);
    EXPECT_EQ(tree.count(), 0);
    EXPECT_EQ(tree.getFirstNode(), nullptr);
}

TEST_F(NodeTreeTest, VisibleWalkFollowsExpansion) {
    // With only Region expanded, North's children stay hidden. getNextVisible therefore skips from
    // North to South, and from South to the next top-level node, Product.
    region->setExpanded(true);
    EXPECT_TRUE(south->isVisible());
    EXPECT_FALSE(n1->isVisible());
    EXPECT_EQ(north->getNextVisible(), south);
    EXPECT_EQ(south->getNextVisible(), product);
    EXPECT_EQ(product->getPrevVisible(), south);
    north->setExpanded(true);
    EXPECT_EQ(north->getNextVisible(), n1);
    // Once North is expanded, the node visible before South is North's last visible descendant,
    // N2.
    EXPECT_EQ(south->getPrevVisible(), n2);
    EXPECT_EQ(region->getPrevVisible(), nullptr);
    tree.fullCollapse();
    EXPECT_FALSE(region->expanded());
    tree.fullExpand();
    EXPECT_TRUE(p1->isVisible());
}

TEST_F(NodeTreeTest, EditedLetsTheHandlerRefuseTheText) {
    // The handler gets the text by reference and the node takes whatever it leaves, so writing the
    // old text back refuses an empty name.
    tree.onEdited = [](TreeNode& node, std::string& text) {
        if (text.empty()) {
            text = node.text();
        }
    };
    tree.edited(*north, "Norte");
    EXPECT_EQ(north->text(), "Norte");
    tree.edited(*north, "");
    EXPECT_EQ(north->text(), "Norte");
}

// Records the order of the notifications a view gets.
class ListenerLog : public TreeListener {
public:
    // Logs "+parent index" before an insert and ">node:parent index" before a move, with "-" for
    // the top level.
    void treeAboutToInsert(TreeNode* parent, int index) override {
        log += "+" + (parent ? parent->text() : std::string("-")) + std::to_string(index) + " ";
    }
    void treeInserted() override { log += "inserted "; }
    void treeAboutToRemove(TreeNode& node) override { log += "-" + node.text() + " "; }
    void treeRemoved() override { log += "removed "; }
    void treeAboutToMove(TreeNode& node, TreeNode* parent, int index) override {
        log += ">" + node.text() + ":" + (parent ? parent->text() : std::string("-")) +
               std::to_string(index) + " ";
    }
    void treeMoved() override { log += "moved "; }
    void treeAboutToReset() override { log += "resetting "; }
    void treeReset() override { log += "reset "; }
    void treeNodeChanged(TreeNode& node) override { log += "changed:" + node.text() + " "; }
    void treeExpansionChanged(TreeNode& node) override { log += "expanded:" + node.text() + " "; }
    void treeSelectionChanged() override { log += "selected "; }
    std::string log;
};

TEST_F(NodeTreeTest, ViewsAreToldBeforeAndAfterEachChangeAndOnceForABatch) {
    ListenerLog listener;
    tree.setListener(&listener);
    tree.addChild(south, "S1");
    n1->moveTo(nullptr, NodeAttachMode::Add);
    tree.deleteNode(n2);
    south->setText("Sud");
    // S1 is South's first child, hence index 0. N1 moved to the top level with Add lands at index
    // 2, after Region and Product.
    EXPECT_EQ(listener.log, "+South0 inserted >N1:-2 moved -N2 removed changed:Sud ");

    listener.log.clear();
    // Updates nest: nothing is reported until the outermost endUpdate, and then only one reset
    // pair, with no insert, expansion or removal notes.
    tree.beginUpdate();
    tree.addChild(region, "West");
    tree.beginUpdate();
    region->setExpanded(true);
    tree.endUpdate();
    tree.deleteNode(product);
    tree.endUpdate();
    EXPECT_EQ(listener.log, "resetting reset ");
    // The fixture's tree outlives this local listener, so it is detached before the listener goes.
    tree.setListener(nullptr);
}

TEST_F(NodeTreeTest, AdoptedNodesJoinTheEndWithTheirDataAndBothViewsHearOfOneReset) {
    std::vector<std::string> freed;
    NodeTree aside;
    TreeNode* extra = aside.addChild(nullptr, "Extra");
    TreeNode* e1 = aside.addChild(extra, "E1");
    e1->setData(std::make_unique<CodeData>("e1", &freed));
    aside.setSelected(e1);
    ListenerLog mine;
    ListenerLog theirs;
    tree.setListener(&mine);
    aside.setListener(&theirs);

    // All of the other tree's nodes join the end of this tree's top level with their data and
    // children. The other tree is left empty with no selection, and each tree reports one reset.
    tree.adoptNodes(aside);
    EXPECT_EQ(mine.log, "resetting reset ");
    EXPECT_EQ(theirs.log, "resetting reset ");
    EXPECT_EQ(outline(tree), "0Region 1North 2N1 2N2 1South 0Product 1P1 0Extra 1E1 ");
    EXPECT_EQ(tree.count(), 9);
    EXPECT_EQ(aside.count(), 0);
    EXPECT_EQ(aside.getFirstNode(), nullptr);
    EXPECT_EQ(aside.selected(), nullptr);
    EXPECT_EQ(&e1->owner(), &tree);
    EXPECT_EQ(extra->index(), 2);
    EXPECT_EQ(extra->parent(), nullptr);
    EXPECT_EQ(tneTreeNodeFirstSibling(extra), region);
    // No data was freed, so the data moved with the nodes instead of being rebuilt.
    EXPECT_TRUE(freed.empty());

    // Adopted nodes are the tree's own: they go with it.
    tree.setListener(nullptr);
    // Both trees outlive these local listeners, so both are detached first.
    aside.setListener(nullptr);
    tree.deleteNode(extra);
    // Deleting Extra frees e1's data, which shows the receiving tree now owns it.
    EXPECT_EQ(freed, std::vector<std::string>{"e1"});
}

// A chain 5000 levels deep plus 100000 children of one node. The walk, the count and the deletion
// of the chain all have to work at these sizes, which a recursion per level could not survive.
TEST(NodeTree, HundredThousandNodesWalkAndFreeWithoutRecursion) {
    NodeTree tree;
    TreeNode* top = tree.addChild(nullptr, "Dimension");
    TreeNode* deep = top;
    for (int i = 0; i < 5000; ++i) {
        deep = tree.addChild(deep, "D");  // a deep chain
    }
    for (int i = 0; i < 100000; ++i) {
        tree.addChild(top, "C" + std::to_string(i));  // and a wide level
    }
    int walked = 0;
    for (TreeNode* n = tree.getFirstNode(); n != nullptr; n = n->getNext()) {
        ++walked;
    }
    EXPECT_EQ(walked, tree.count());
    // 1 top node + 5000 chain nodes + 100000 children = 105001.
    EXPECT_EQ(walked, 105001);
    EXPECT_EQ(deep->level(), 5000);
    // Child 0 of the top node is the chain's first node, so C99999 sits at index 100000.
    EXPECT_EQ(top->item(99999 + 1)->text(), "C99999");
    tree.deleteNode(top->getFirstChild());  // the chain
    // Deleting the chain removes all 5000 of its nodes, leaving the top node and its 100000
    // children.
    EXPECT_EQ(tree.count(), 100001);
}

}  // namespace
}  // namespace vantorell
