// Keys a user presses in the shown main window with examples/sales.vtm open, each sent to the
// widget that has the focus, and what each does.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <functional>

#include "designer/editing/MeasuresGrid.h"
#include "designer/editing/grid/GridLookups.h"
#include "designer/ui/views/GridView.h"
#include "designer/ui/views/NodeTreeView.h"
#include "designer/ui/views/OverlayComboBox.h"
#include "platform/FileDialogService.h"
#include "platform/eventloop/EventLoop.h"
#include "tests/support/ShownModel.h"

namespace vantorell {
namespace {

using test::ShownModel;

// Gives each case the opened model and the scripted dialogs. unitPrice looks up Unit price's row
// by its name, so cases do not rely on a fixed row number.
struct Shown {
    ShownModel& model;
    ScriptedFileDialogService& dialogs;
    TForm1& form() const { return model.form(); }
    StringGrid& measures() const { return model.editors().sgdMeasures; }
    int unitPrice() const { return intGridRowFindAll(measures(), kMeasuresName, "Unit price"); }
};

struct KeyCase {
    const char* name;
    // Runs before the key is pressed; check runs after it and its effects have been processed.
    std::function<void(Shown&)> before;  // puts the focus where the key goes
    QKeyCombination key;
    std::function<void(Shown&)> check;
};

// Keys go to the widget that has the focus, as a user's keys would. ASSERT_NE ends the helper if
// nothing has focus, and processMessages lets queued work finish before the checks.
void press(QKeyCombination key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    processMessages();
}

// The measures grid's current cell is Unit price's weighting dimension, its list open.
void weightingListOpen(Shown& s, const std::string& value) {
    // The cell is set first so the list opens on that value; an empty value gives a fresh list.
    // Return on the clicked cell then opens the list.
    s.measures().setCell(kMeasuresWeightingDimension, s.unitPrice(), value);
    s.model.clickCell(*s.form().sgdMeasures, kMeasuresWeightingDimension, s.unitPrice());
    press(Qt::Key_Return);
    ASSERT_TRUE(s.form().cbxMeasuresWeightingDimension->hasFocus());
}

class KeySequencesTest : public ::testing::TestWithParam<KeyCase> {};

// Every case starts from the same state: the sales example open, the dialogs scripted for this
// test only, and the Product node clicked.
TEST_P(KeySequencesTest, DoWhatTheUserExpects) {
    ShownModel model("examples/sales.vtm");
    ScriptedFileDialogService dialogs;
    // dialogs is declared before scope, so it outlives the object that refers to it.
    ScopedFileDialogService scope(dialogs);
    Shown shown{model, dialogs};
    model.clickNode("Product");
    GetParam().before(shown);
    press(GetParam().key);
    GetParam().check(shown);
}

const auto nothing = [](Shown&) {};

INSTANTIATE_TEST_SUITE_P(
    Keys, KeySequencesTest,
    ::testing::Values(
        KeyCase{"CtrlNStartsANewModel", nothing, Qt::CTRL | Qt::Key_N,
                [](Shown& s) {
                    EXPECT_EQ(s.form().strCurrentFile, s.form().fneGetUntitledFileName());
                }},
        KeyCase{"CtrlOAsksForAFileToOpen", [](Shown& s) { s.dialogs.queue(std::nullopt); },
                Qt::CTRL | Qt::Key_O,
                [](Shown& s) {
                    ASSERT_EQ(s.dialogs.asked().size(), 1u);
                    EXPECT_EQ(s.dialogs.asked().back().title, "Open");
                }},
        KeyCase{"CtrlSSavesToTheModelsFile",
                [](Shown& s) {
                    // Renaming Region gives the model an unsaved change. Ctrl+S must clear it
                    // without asking for a name, because the model already has its file.
                    s.model.node("Region")->setText("Area");
                    ASSERT_TRUE(s.model.changed());
                },
                Qt::CTRL | Qt::Key_S,
                [](Shown& s) {
                    EXPECT_FALSE(s.model.changed());
                    EXPECT_TRUE(s.dialogs.asked().empty());
                }},
        KeyCase{"CtrlShiftSAsksForANameToSaveAs", [](Shown& s) { s.dialogs.queue(std::nullopt); },
                Qt::CTRL | Qt::SHIFT | Qt::Key_S,
                [](Shown& s) {
                    ASSERT_EQ(s.dialogs.asked().size(), 1u);
                    EXPECT_EQ(s.dialogs.asked().back().title, "Save As");
                }},
        KeyCase{"CtrlQEndsTheProgram", nothing, Qt::CTRL | Qt::Key_Q,
                [](Shown& s) { EXPECT_FALSE(s.form().isVisible()); }},
        KeyCase{"ShiftF10OpensTheTreesMenu", nothing, Qt::SHIFT | Qt::Key_F10,
                [](Shown& s) {
                    // The popup may come up only after later events, so the check waits for it.
                    // Closing it afterwards keeps an open popup from outliving the test.
                    EXPECT_TRUE(QTest::qWaitFor(
                        [&] { return QApplication::activePopupWidget() == s.form().pmuDimsCats; }));
                    s.form().pmuDimsCats->close();
                }},
        KeyCase{"ReturnOnAFreshListPicksItsFirstEntry", [](Shown& s) { weightingListOpen(s, ""); },
                QKeyCombination(Qt::Key_Return),
                [](Shown& s) {
                    EXPECT_EQ(s.measures().cell(kMeasuresWeightingDimension, s.unitPrice()),
                              "Product");
                    EXPECT_FALSE(s.form().cbxMeasuresWeightingDimension->isVisible());
                }},
        KeyCase{
            "DownInAListShowsTheChoiceInTheCellAtOnce",
            [](Shown& s) { weightingListOpen(s, "Product"); }, QKeyCombination(Qt::Key_Down),
            [](Shown& s) {
                // Down moves the choice from Product to Region and writes it into the cell at
                // once, while the list keeps the focus.
                EXPECT_TRUE(s.form().cbxMeasuresWeightingDimension->hasFocus());
                EXPECT_EQ(s.measures().cell(kMeasuresWeightingDimension, s.unitPrice()), "Region");
                // Escape puts the value before the list back.
                press(Qt::Key_Escape);
                EXPECT_EQ(s.measures().cell(kMeasuresWeightingDimension, s.unitPrice()), "Product");
            }},
        KeyCase{"TabOutsideAnEditMovesToTheNextCell",
                [](Shown& s) { s.model.clickCell(*s.form().sgdMeasures, kMeasuresName, 1); },
                QKeyCombination(Qt::Key_Tab),
                [](Shown& s) {
                    // With no edit open, Tab stays inside the grid and moves along the row from
                    // Name to Code.
                    EXPECT_EQ(QApplication::focusWidget(), s.form().sgdMeasures);
                    EXPECT_EQ(s.measures().col(), kMeasuresCode);
                    EXPECT_EQ(s.measures().row(), 1);
                }},
        KeyCase{"ShiftTabOutsideAnEditMovesToThePreviousCell",
                [](Shown& s) { s.model.clickCell(*s.form().sgdMeasures, kMeasuresCode, 1); },
                Qt::SHIFT | Qt::Key_Backtab,
                [](Shown& s) {
                    EXPECT_EQ(QApplication::focusWidget(), s.form().sgdMeasures);
                    EXPECT_EQ(s.measures().col(), kMeasuresName);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantorell
