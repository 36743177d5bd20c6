/*
 * Drives the designer's main form the way a user would. The constructor copies an example model,
 * with text edits applied, into the test's program folder, then shows the form and opens the file.
 * The click and key helpers send real mouse and key events to the tree, grids, tabs and tool
 * buttons, and call processMessages after each so its effects land before the next step. changed
 * and saveAndReopen compare the editors' state with the form's strChecksum.
 */
#include "tests/support/ShownModel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <fstream>
#include <iterator>
#include <map>

#include "designer/editing/ArraysConversion.h"
#include "designer/ui/views/GridModel.h"
#include "designer/ui/views/GridView.h"
#include "designer/ui/views/NodeTreeModel.h"
#include "designer/ui/views/NodeTreeView.h"
#include "platform/eventloop/EventLoop.h"

namespace vantorell::test {
namespace {

struct NamedKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// These are the names usable between braces in keys(). Shift+Tab is sent as Backtab with Shift
// held.
const std::map<std::string, NamedKey>& namedKeys() {
    static const std::map<std::string, NamedKey> keys = {
        {"Enter", {Qt::Key_Return, {}}},
        {"Esc", {Qt::Key_Escape, {}}},
        {"Tab", {Qt::Key_Tab, {}}},
        {"Shift+Tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"F2", {Qt::Key_F2, {}}},
        {"Up", {Qt::Key_Up, {}}},
        {"Down", {Qt::Key_Down, {}}},
        {"Left", {Qt::Key_Left, {}}},
        {"Right", {Qt::Key_Right, {}}},
        {"Alt+Up", {Qt::Key_Up, Qt::AltModifier}},
        {"Alt+Down", {Qt::Key_Down, Qt::AltModifier}},
        {"Alt+Left", {Qt::Key_Left, Qt::AltModifier}},
        {"Alt+Right", {Qt::Key_Right, Qt::AltModifier}},
    };
    return keys;
}

// Keys are sent to the widget with the focus; having none is recorded as a test failure.
QWidget* focused() {
    QWidget* widget = QApplication::focusWidget();
    EXPECT_NE(widget, nullptr) << "no widget has the focus";
    return widget;
}

}  // namespace

ShownModel::ShownModel(const std::string& example, const Edits& edits) {
    // The model as the source tree holds it, with the test's edits.
    const std::string source = sourcePath(example);
    std::ifstream in(source, std::ios::binary);
    EXPECT_TRUE(in) << source;
    std::string model{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Each edit replaces only the first occurrence of its text, and edits apply in order, so a
    // later edit sees the results of earlier ones.
    for (const auto& [from, to] : edits) {
        const std::size_t at = model.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            model.replace(at, from.size(), to);
        }
    }
    // The copy keeps the example's file name, the part after the last "/".
    file_ = program_.write(source.substr(source.find_last_of('/') + 1), model);
    form_ = std::make_unique<TForm1>(program_.path());
    form_->show();
    form_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    processMessages();
    EXPECT_TRUE(form_->flgFileOpen(file_));
    processMessages();
}

// The destructor body runs before any member is destroyed, so the form goes while program_ is
// still alive.
ShownModel::~ShownModel() {
    form_.reset();
}

// Walks a "/"-separated path of node texts from the top level, taking the first sibling with each
// name. For example, "D/C1" finds D among the roots and then C1 among D's children; any missing
// step gives null.
TreeNode* ShownModel::node(const std::string& path) const {
    TreeNode* found = nullptr;
    TreeNode* level = editors().tvwDimsCats.getFirstNode();
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, slash - from);
        found = nullptr;
        for (TreeNode* n = level; n != nullptr; n = n->getNextSibling()) {
            if (n->text() == name) {
                found = n;
                break;
            }
        }
        if (found == nullptr) {
            return nullptr;
        }
        level = found->getFirstChild();
        from = slash + 1;
    }
    return found;
}

// Clicks each prefix of the path in turn, "D" and then "D/C1", pressing Right between clicks so
// the next node is expanded into view. Only the last click is checked to have selected its node.
void ShownModel::clickNode(const std::string& path) {
    NodeTreeView& tree = *form_->tvwDimsCats;
    std::size_t slash = 0;
    while (true) {
        slash = path.find('/', slash);
        const std::string step = path.substr(0, slash);
        TreeNode* n = node(step);
        ASSERT_NE(n, nullptr) << step;
        const QRect rect = tree.visualRect(tree.treeModel().indexOf(n));
        ASSERT_TRUE(rect.isValid()) << step << " is not in view";
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, rect.center());
        processMessages();
        if (slash == std::string::npos) {
            ASSERT_EQ(editors().tvwDimsCats.selected(), n) << step;
            return;
        }
        QTest::keyClick(&tree, Qt::Key_Right);  // opens the node to show its children
        processMessages();
        ++slash;
    }
}

void ShownModel::clickCell(GridView& view, int col, int row) {
    // row goes through modelRow before the index is built, so callers pass the grid's row.
    const QModelIndex index = view.gridModel().index(view.gridModel().modelRow(row), col);
    const QRect rect = view.visualRect(index);
    ASSERT_TRUE(rect.isValid()) << col << ", " << row;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
    processMessages();
}

void ShownModel::clickTab(QWidget& page) {
    QTabWidget& tabs = *form_->pclValues;
    const int index = tabs.indexOf(&page);
    ASSERT_GE(index, 0);
    ASSERT_TRUE(tabs.isTabVisible(index));
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(index).center());
    processMessages();
}

void ShownModel::clickButton(QAction& button) {
    // The action is clicked through the tool button a toolbar shows for it, so a hidden or
    // disabled button fails the test.
    for (QToolBar* bar : form_->findChildren<QToolBar*>()) {
        if (QWidget* widget = bar->widgetForAction(&button)) {
            ASSERT_TRUE(widget->isVisible() && widget->isEnabled());
            QTest::mouseClick(widget, Qt::LeftButton);
            processMessages();
            return;
        }
    }
    ADD_FAILURE() << "no tool button for " << button.objectName().toStdString();
}

// Plain characters are typed one at a time, and {Name} sends a named key: "12{Enter}" types 1 and
// 2, then presses Return. {Click} clicks the view's current cell.
void ShownModel::keys(const std::string& sequence, GridView* view) {
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        if (sequence[i] != '{') {
            QTest::keyClick(focused(), sequence[i]);
            processMessages();
            continue;
        }
        const std::size_t close = sequence.find('}', i);
        ASSERT_NE(close, std::string::npos) << sequence;
        const std::string name = sequence.substr(i + 1, close - i - 1);
        i = close;
        if (name == "Click") {
            ASSERT_NE(view, nullptr) << "{Click} needs the view";
            clickCell(*view, view->grid().col(), view->grid().row());
            continue;
        }
        const auto key = namedKeys().find(name);
        ASSERT_NE(key, namedKeys().end()) << name;
        QTest::keyClick(focused(), key->second.key, key->second.modifiers);
        processMessages();
    }
}

std::vector<std::string> ShownModel::column(const StringGrid& grid, int col) {
    std::vector<std::string> texts;
    for (int r = grid.fixedRows(); r < grid.fixedRows() + grid.dataRowCount(); ++r) {
        texts.push_back(grid.cell(col, r));
    }
    return texts;
}

void ShownModel::saveAndReopen() {
    form_->mnuFileSave->trigger();
    processMessages();
    // Right after the save, the editors must match the form's checksum; the file is then opened
    // again.
    EXPECT_FALSE(changed()) << "the save took everything shown";
    EXPECT_TRUE(form_->flgFileOpen(file_));
    processMessages();
}

bool ShownModel::changed() const {
    ModelArrays arrays;
    std::string checksum;
    // The editors are written out to arrays only to get their checksum.
    EXPECT_TRUE(
        nulExternalizeReaderWriterArrays(editors(), arrays, checksum, "Test", "Arrays.log"));
    return checksum != form_->strChecksum;
}

}  // namespace vantorell::test
