// Saving from the shown main window as a new user does it, with real keys and clicks: shares
// a file would not keep are named before anything is written, and a model the file cannot
// take is refused, with what to do, before any file dialog opens.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <numeric>

#include "designer/editing/MeasureValuesGrid.h"
#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/grid/GridLookups.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "designer/ui/views/GridModel.h"
#include "designer/ui/views/GridView.h"
#include "designer/ui/views/NodeTreeModel.h"
#include "designer/ui/views/NodeTreeView.h"
#include "platform/FileDialogService.h"
#include "platform/FileSystem.h"
#include "platform/eventloop/EventLoop.h"
#include "tests/support/InplaceEditor.h"
#include "tests/support/ShownWindow.h"

namespace vantorell {
namespace {

using Texts = std::vector<std::string>;

// Types the text as key presses, letters outside ASCII as their keys too.
void typeText(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), {});
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), {});
    }
}

class DocumentSaveWindowTest : public ::testing::Test, public test::ShownWindow {
protected:
    DocumentSaveWindowTest() { processMessages(); }

    void clickNode(const TreeNode* node) {
        NodeTreeView& tree = *form.tvwDimsCats;
        const QModelIndex index = tree.treeModel().indexOf(node);
        // A row opened a moment ago is laid out once the view's events have run.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree.visualRect(index).isValid(); }))
            << node->text();
        const QRect row = tree.visualRect(index);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, row.center());
        processMessages();
    }
    // Types into the in-place editor of the tree, which a command opened, and ends with Enter.
    void typeName(const QString& name) {
        QLineEdit* editor = test::openEditor(form.tvwDimsCats);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        typeText(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        processMessages();
    }
    // Clicks the node, its parents opened first with the Right key.
    void clickOpened(const TreeNode* node) {
        if (const TreeNode* parent = node->parent()) {
            clickOpened(parent);
            keys(Qt::Key_Right);
        }
        clickNode(node);
    }
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        processMessages();
    }
    Texts shares() const {
        Texts texts;
        const StringGrid& grid = form.editors.sgdMeasureValues;
        for (int r = grid.fixedRows(); r < grid.fixedRows() + grid.dataRowCount(); ++r) {
            texts.push_back(grid.cell(intMeasureValuesPercentColumn(grid), r));
        }
        return texts;
    }
};

// New, Category 1 renamed, a sibling "Süd" (0 % for every measure) with three children, a
// measure "Cost", and the children's shares shaped Rising: the file could not keep them.
TEST_F(DocumentSaveWindowTest, SharesBelowACategoryAt0PercentAreNamedBeforeTheFileIsWritten) {
    keys(Qt::Key_Return);  // File New has Dimension 1's name open for editing
    keys(Qt::Key_Right);   // opens Dimension 1
    clickNode(tree.getFirstNode()->getFirstChild());
    keys(Qt::Key_F2);
    typeName(QStringLiteral("Nord"));
    click(form.tbnDimsCatsAddSibling);
    typeName(QStringLiteral("Süd"));
    TreeNode* sued = named("Süd");
    for (int i = 0; i < 3; ++i) {
        clickNode(sued);
        click(form.tbnDimsCatsAddChild);
        keys(Qt::Key_Return);
    }
    click(form.tbnMeasureAdd);
    typeText(QApplication::focusWidget(), QStringLiteral("Cost"));
    keys(Qt::Key_Return);
    ASSERT_EQ(form.editors.sgdMeasures.cell(kMeasuresName, form.editors.sgdMeasures.row()), "Cost");
    clickNode(sued->getFirstChild());
    click(form.tbnMeasureValuesRising);
    const Texts rising = shares();
    EXPECT_EQ(rising, (Texts{"155885", "324500", "519615"}));  // 15.6 %, 32.4 %, 52.0 %

    // The editor says so while the group shows.
    ASSERT_TRUE(form.lblMeasureValuesNotKept->isVisible());
    EXPECT_NE(
        form.lblMeasureValuesNotKept->text().indexOf(QStringLiteral("\"Süd\" has 0 % of \"Cost\"")),
        -1)
        << form.lblMeasureValuesNotKept->text().toStdString();
    clickNode(sued);  // the group of Nord and Süd is kept
    EXPECT_FALSE(form.lblMeasureValuesNotKept->isVisible());

    // Saved once before, then Save: the question comes first; going back writes nothing.
    const std::string file = program.file("regions.vtm");
    program.write("regions.vtm", "the file as it was\r\n");
    const std::string question = "Measure \"Cost\", category \"Süd\"\r\rSave anyway?";
    messages.expectContaining(question, MessageAnswer::No);
    dialogs.queue(file);
    click(form.tbnFileSaveAs);
    EXPECT_EQ(messages.pending(), 0u);
    EXPECT_TRUE(dialogs.asked().empty()) << "asked before the file dialog";
    EXPECT_EQ(program.read("regions.vtm"), "the file as it was\r\n");
    EXPECT_NE(form.strCurrentFile, file);

    // Answered "save": written as today, and opened again the children read 100/0/0.
    messages.expectContaining(question, MessageAnswer::Yes);
    click(form.tbnFileSaveAs);
    ASSERT_EQ(form.strCurrentFile, file);
    EXPECT_NE(program.read("regions.vtm"), "the file as it was\r\n");
    ASSERT_TRUE(form.flgFileOpen(file));
    // Cost, the second measure, is the current one for the lower grid.
    QTest::keyClick(form.sgdMeasures, Qt::Key_Down);
    processMessages();
    ASSERT_EQ(form.editors.sgdMeasures.cell(kMeasuresName, form.editors.sgdMeasures.row()), "Cost");
    clickOpened(named("Süd")->getFirstChild());
    EXPECT_EQ(shares(), (Texts{"1000000", "0", "0"}));
}

// The dimension a weighted measure uses is removed: every save says which measure and what
// to do, and no file dialog opens for a save that would be refused.
TEST_F(DocumentSaveWindowTest, AModelTheFileCannotTakeIsRefusedBeforeAnyFileDialog) {
    const std::string file = program.file("sales.vtm");
    std::filesystem::copy_file(test::sourcePath("examples/sales.vtm"), file);
    ASSERT_TRUE(form.flgFileOpen(file));
    const std::string before = program.read("sales.vtm");
    const int unitPrice = intGridRowFindAll(form.editors.sgdMeasures, kMeasuresName, "Unit price");
    ASSERT_GT(unitPrice, 0);
    const std::string weighting =
        form.editors.sgdMeasures.cell(kMeasuresWeightingDimension, unitPrice);
    clickNode(named(weighting));
    click(form.tbnDimsCatsRem);
    const std::string refusal =
        "Sorry, the measure Unit price has no Weighting Dimension.\r\rChoose one of the model's "
        "dimensions as its Weighting Dimension, or give it another Type.";

    messages.expect(refusal);
    keys(Qt::Key_S, Qt::ControlModifier);  // Save to the file it came from
    messages.expect(refusal);
    click(form.tbnFileSaveAs);
    // New: the change question, then the refusal, and the model stays.
    messages.expectContaining("The current file has changed", MessageAnswer::Yes);
    messages.expect(refusal);
    click(form.tbnFileNew);
    EXPECT_EQ(messages.pending(), 0u);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(form.strCurrentFile, file);
    EXPECT_EQ(program.read("sales.vtm"), before);
}

}  // namespace
}  // namespace vantorell
