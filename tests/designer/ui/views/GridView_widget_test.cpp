// The grid view on the offscreen platform: Qt's events reach the grid logic and its handlers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "designer/editing/grid/rtnGrids.h"
#include "designer/ui/views/GridBitmaps.h"
#include "designer/ui/views/GridModel.h"
#include "designer/ui/views/GridView.h"
#include "designer/ui/views/OverlayComboBox.h"

namespace vantorell {
namespace {

// A window with a measures-like grid: one heading row, three columns, three measures.
class GridViewTest : public ::testing::Test {
protected:
    // Builds the grid that every test here shares. Row 0 holds the headings, and rows 1 to 3 hold
    // Sales, Cost and Rate, so a test's cell(col, row) takes the column first, and data rows count
    // from 1.
    GridViewTest() {
        grid.setFixedCols(0);
        grid.setColCount(3);
        grid.setDefaultRowHeight(22);
        for (int c = 0; c < 3; ++c) {
            grid.setColWidth(c, 120);
        }
        nulGridRowSet(grid, 0, 0, {"Name", "Percent", "Type"});
        nulGridClear(grid);
        nulGridRowAdd(grid, {"Sales", "250000", "Independent"});
        nulGridRowAdd(grid, {"Cost", "750000", "Independent"});
        nulGridRowAdd(grid, {"Rate", "", "Weighted"});
        // The fixture starts the current cell on Sales in column 0. The typing test edits this
        // cell without moving first.
        grid.setCurrentCell(0, 1);

        window.resize(600, 400);
        view = new GridView(grid, &window);
        view->setGeometry(20, 30, 420, 300);
        other = new QLineEdit(&window);
        other->setGeometry(460, 30, 100, 24);
        window.show();
        window.activateWindow();
        // Focus and key tests need an active window. An EXPECT is used because a constructor
        // cannot return early the way an ASSERT would.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        view->setFocus();
    }

    // The centre of a cell, in the viewport's coordinates.
    QPoint centreOf(int col, int row) const {
        // The model leaves out the heading row, so modelRow shifts grid rows down to model rows.
        // For example, grid row 2 becomes model row 1, which matches index(1, 2) for cell (2, 2)
        // further down.
        return view->visualRect(view->gridModel().index(view->gridModel().modelRow(row), col))
            .center();
    }

    void click(int col, int row) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOf(col, row));
    }

    // Keys go where the focus is, as a user's typing does.
    void type(const QString& text) {
        // Each character is sent to whatever widget has the focus at that moment. Once the
        // in-place editor opens, the remaining characters go to it. toLatin1 limits the text to
        // single-byte characters.
        for (const QChar c : text) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        }
    }

    StringGrid grid;
    QWidget window;
    GridView* view = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(GridViewTest, AVetoedCellNeverBecomesCurrent) {
    std::vector<std::pair<int, int>> asked;
    // The handler records every cell it is asked about and refuses any cell in column 1.
    grid.onSelectCell = [&](int col, int row) {
        asked.emplace_back(col, row);
        return col != 1;
    };
    // The click is refused, so the current cell stays at (0, 1) from the fixture.
    click(1, 2);
    EXPECT_EQ(grid.col(), 0);
    EXPECT_EQ(grid.row(), 1);
    // Right from (0, 1) asks for (1, 1), which is also refused. That makes two asks in total.
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(grid.col(), 0);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], std::make_pair(1, 2));
    EXPECT_EQ(asked[1], std::make_pair(1, 1));

    click(2, 3);
    EXPECT_EQ(grid.col(), 2);
    EXPECT_EQ(grid.row(), 3);
    // Column 2 is allowed, so Up moves from row 3 to row 2. The view's own index follows as model
    // row 1.
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(view->currentIndex(), view->gridModel().index(1, 2));
}

TEST_F(GridViewTest, TypingReachesTheCellThroughTheKeyHandlersFirst) {
    std::u32string pressed;
    // The key arrives by reference. Setting it to 0 drops the key after the handler has seen it.
    view->onKeyPress = [&](char32_t& key) {
        pressed += key;
        if (key >= U'0' && key <= U'9') {
            key = 0;  // this column takes no digits
        }
    };
    // Typing only opens the editor once goEditing is set.
    grid.includeOption(goEditing);
    // The digit is dropped, so "Ma1x" becomes "Max", and it replaces Sales rather than being added
    // to it.
    type("Ma1x");
    EXPECT_TRUE(grid.editorMode());
    EXPECT_EQ(grid.cell(0, 1), "Max") << "the cell follows the editor as it is typed";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(grid.editorMode());
    EXPECT_EQ(grid.cell(0, 1), "Max");
    // The handler saw every key, including the dropped digit and Return as '\r'.
    EXPECT_EQ(pressed, U"Ma1x\r");
    EXPECT_EQ(QApplication::focusWidget(), view);

    // F2 reopens the editor on the same cell. Escape then drops the typed "im".
    QTest::keyClick(view, Qt::Key_F2);
    type("im");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(grid.cell(0, 1), "Max") << "Escape gives the text back";
    EXPECT_FALSE(view->inplaceEditor()->isVisible());
}

TEST_F(GridViewTest, AltArrowKeyDownsReachTheHandlerAndMoveNothing) {
    std::vector<std::pair<int, ShiftState>> downs;
    // Alt with an arrow key reaches the key-down handler as a vk code with the alt flag set. The
    // current cell stays at (1, 2).
    view->onKeyDown = [&](int& key, ShiftState shift) { downs.emplace_back(key, shift); };
    grid.setCurrentCell(1, 2);
    QTest::keyClick(view, Qt::Key_Left, Qt::AltModifier);
    QTest::keyClick(view, Qt::Key_Up, Qt::AltModifier);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].first, vk::Left);
    EXPECT_TRUE(downs[0].second.alt);
    EXPECT_EQ(downs[1].first, vk::Up);
    EXPECT_EQ(grid.col(), 1);
    EXPECT_EQ(grid.row(), 2);

    // While the in-place editor is open, key-downs still reach the handler first.
    view->onKeyDown = [&](int& key, ShiftState shift) {
        if (shift.alt && key == vk::Up) {
            grid.setEditorMode(false);
            key = 0;
        }
    };
    grid.includeOption(goEditing);
    grid.setEditorMode(true);
    // The key goes to the editor, since it has the focus. The grid's handler still runs first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_FALSE(grid.editorMode());
}

TEST_F(GridViewTest, MouseEventsCarryTheCellAndItsRectangle) {
    std::vector<GridMouseEvent> downs, moves;
    view->onMouseDown = [&](const GridMouseEvent& e) { downs.push_back(e); };
    view->onMouseMove = [&](const GridMouseEvent& e) { moves.push_back(e); };
    const QPoint at = centreOf(1, 2);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
    // The move is built by hand so that its button state reports the left button as held.
    // shift.left checks this further down.
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(7, 0)),
                     view->viewport()->mapToGlobal(QPointF(at + QPoint(7, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at + QPoint(7, 0));

    ASSERT_EQ(downs.size(), 1u);
    const GridMouseEvent& down = downs[0];
    EXPECT_EQ(down.col, 1);
    EXPECT_EQ(down.row, 2);
    // The point lies inside the cell, with right and bottom excluded. The cell measures the 120 by
    // 22 set up in the fixture.
    EXPECT_EQ(down.cellRect, view->cellRect(1, 2));
    EXPECT_GE(down.x, down.cellRect.left);
    EXPECT_LT(down.x, down.cellRect.right);
    EXPECT_GE(down.y, down.cellRect.top);
    EXPECT_LT(down.y, down.cellRect.bottom);
    EXPECT_EQ(down.cellRect.width(), 120);
    EXPECT_EQ(down.cellRect.height(), 22);
    EXPECT_EQ(grid.col(), 1) << "the press made the cell current first";

    ASSERT_FALSE(moves.empty());
    EXPECT_TRUE(moves.back().shift.left);
    // The move is 7 pixels right of the press, which keeps it inside column 1.
    EXPECT_EQ(moves.back().x, down.x + 7);
    EXPECT_EQ(moves.back().col, 1);
}

TEST_F(GridViewTest, DoubleClickAndExitReachTheirHandlers) {
    int doubleClicks = 0;
    int exits = 0;
    view->onDblClick = [&] { ++doubleClicks; };
    view->onExit = [&] { ++exits; };
    // A double-click counts once.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centreOf(2, 1));
    EXPECT_EQ(doubleClicks, 1);

    grid.includeOption(goEditing);
    grid.setEditorMode(true);  // the editor inside the grid is no exit
    EXPECT_EQ(exits, 0);
    // Exit fires only when the focus leaves for a widget outside the grid, here the line edit.
    other->setFocus();
    EXPECT_EQ(exits, 1);
}

TEST_F(GridViewTest, TheOverlayListOpensOverItsCellAndEscapeRestoresTheText) {
    ComboBox combo;
    OverlayComboBox overlay(combo, &window);
    std::string before;
    // The list's keys go through the grid's handler. That handler gets `before` so it can put the
    // text back.
    combo.onKeyDown = [&](int& key, ShiftState shift) {
        nulGridComboBoxKeyDown(grid, combo, key, shift, before);
    };
    int changed = 0;
    // The count goes up only when hiding the list reports a change.
    combo.onExit = [&] { changed += flgGridComboBoxHide(grid, combo, before) ? 1 : 0; };
    const auto fill = [](ComboBox& c) {
        c.clearItems();
        c.addItem("Independent");
        c.addItem("Weighted");
    };

    // The cell text is taken before the list opens, so Escape has a value to restore.
    before = grid.cell(2, 2);
    // The fill callback loads the items. The list then opens showing the cell's current text and
    // takes the focus.
    nulGridComboBoxShow(grid, combo, 2, 2, fill);
    ASSERT_TRUE(overlay.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &overlay);
    EXPECT_EQ(overlay.currentText(), "Independent");
    // Over the cell: one grid line in from the cell's corner, in the window's coordinates.
    const QRect visual = view->visualRect(view->gridModel().index(1, 2));
    const QPoint cellInWindow = view->viewport()->mapTo(&window, visual.topLeft());
    // The cell is at model row 1, column 2. The list sits one pixel in and is 122 wide, two pixels
    // more than the 120-wide cell.
    EXPECT_EQ(overlay.geometry().topLeft(), cellInWindow + QPoint(1, 1));
    EXPECT_EQ(overlay.width(), 120 + 2);

    // Right moves to the next item.
    QTest::keyClick(&overlay, Qt::Key_Right);
    EXPECT_EQ(combo.text(), "Weighted");
    // Escape hides the list and keeps Independent. No change is counted, and the focus goes back
    // to the view.
    QTest::keyClick(&overlay, Qt::Key_Escape);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(grid.cell(2, 2), "Independent");
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(QApplication::focusWidget(), view);

    // Enter hands the focus back; the list's exit handler then writes the choice.
    nulGridComboBoxShow(grid, combo, 2, 2, fill);
    QTest::keyClick(&overlay, Qt::Key_Right);
    QTest::keyClick(&overlay, Qt::Key_Return);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(grid.cell(2, 2), "Weighted");
    EXPECT_EQ(changed, 1);
}

// The colour of a pixel of the grabbed view at a point of the grid's coordinates.
QColor pixelAt(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

TEST_F(GridViewTest, BarsIconsAndHatchingArePainted) {
    GridBitmaps bitmaps;
    QPixmap icon(8, 8);
    icon.fill(Qt::red);
    QImage withBackground = icon.toImage();
    withBackground.setPixelColor(0, 7, Qt::white);  // the see-through colour
    // The 8 by 8 red icon is registered under this name, with one white corner pixel.
    bitmaps.add("MEASURESSELECTED", QPixmap::fromImage(withBackground));
    view->setBitmaps(&bitmaps);
    // Heading cells get the background and their text. Column 1 draws a percent bar. Weighted
    // cells in column 2 are hatched, and the other data cells get the icon.
    view->onDrawCell = [&](int col, int row, const Rect& rect, GridDrawState state,
                           GridCanvas& canvas) {
        if (row < grid.fixedRows()) {
            nulGridCellBackgroundPaint(grid, canvas, rect, state);
            nulGridCellTextDraw(canvas, rect, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, grid.cell(col, row));
        } else if (col == 1) {
            nulGridCellPercentBarDraw(grid, canvas, rect, col, row, GridDrawState{}, 10000, 100,
                                      clGreen, clWindowText, !grid.cell(col, row).empty());
        } else if (col == 2 && grid.cell(col, row) == "Weighted") {
            nulGridCellBackgroundPaint(grid, canvas, rect, GridDrawState{});
            canvas.setPenColor(clWindow);
            canvas.setBrush(clBlack, BrushStyle::BDiagonal);
            canvas.rectangle(rect);
        } else {
            nulGridCellBackgroundPaint(grid, canvas, rect, GridDrawState{});
            canvas.drawBitmap(rect.left + 3, rect.top + 3, "MEASURESSELECTED");
        }
    };
    // The focus is cleared before the grab, so the pixels read below come from unfocused painting.
    view->clearFocus();
    const QImage image = view->grab().toImage();
    const Rect bar = view->cellRect(1, 1);  // 25 %: a bar over a quarter of the inner width
    // Take a cell 120 wide. The inner width is 118, and a quarter of it is 29. So green runs to
    // about left+28, and left+32 is already white.
    const int quarter = (bar.width() - 2) / 4;
    EXPECT_EQ(pixelAt(image, bar.left + 2, bar.top + 2), QColor(0, 128, 0));
    EXPECT_EQ(pixelAt(image, bar.left + quarter - 1, bar.bottom - 3), QColor(0, 128, 0));
    EXPECT_EQ(pixelAt(image, bar.left + quarter + 3, bar.top + 2), QColor(Qt::white));
    EXPECT_EQ(pixelAt(image, bar.right - 3, bar.top + 2), QColor(Qt::white));
    const Rect full = view->cellRect(1, 2);  // 75 %
    // For Cost at 75 percent, 3 × 29 − 2 gives left+85, which is still inside the green.
    EXPECT_EQ(pixelAt(image, full.left + 3 * quarter - 2, full.top + 2), QColor(0, 128, 0));

    const Rect icons = view->cellRect(0, 1);
    // The icon covers columns left+3 to left+10. So left+6 is red and left+13 is plain background.
    EXPECT_EQ(pixelAt(image, icons.left + 6, icons.top + 6), QColor(Qt::red));
    EXPECT_EQ(pixelAt(image, icons.left + 13, icons.top + 6), QColor(Qt::white));

    const Rect hatched = view->cellRect(2, 3);
    int dark = 0;
    // Along one row of 18 pixels, hatching gives some dark pixels but not all of them. A solid
    // fill would fail the upper check, and an empty cell would fail the lower check.
    for (int x = hatched.left + 2; x < hatched.left + 20; ++x) {
        dark += pixelAt(image, x, hatched.top + 8).lightness() < 100 ? 1 : 0;
    }
    EXPECT_GT(dark, 0);
    EXPECT_LT(dark, 18);
}

TEST(GridViewLarge, AHundredThousandRowsLoadAndScrollWithoutAnItemPerCell) {
    StringGrid grid;
    grid.setFixedCols(0);
    grid.setColCount(4);
    nulGridRowSet(grid, 0, 0, {"File", "Minimum Points", "Suggested Points", "Requested Points"});
    nulGridClear(grid);
    QWidget window;
    window.resize(500, 400);
    GridView view(grid, &window);
    view.resize(480, 380);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Child objects are counted before any rows exist. The same count afterwards shows that no row
    // or cell added an object.
    const auto objectsBefore = view.findChildren<QObject*>().size();

    for (int i = 0; i < 100000; ++i) {
        const std::string n = std::to_string(i);
        nulGridRowAdd(grid, {"/models/m" + n + ".vtm", n, n, n});
    }
    QApplication::processEvents();
    EXPECT_EQ(view.gridModel().rowCount(), 100000);

    // Row 100000 is the last data row, because row 0 holds the headings. Making it current scrolls
    // the view to the end, so the top visible row is above 99000.
    grid.setCurrentCell(0, 100000);
    QApplication::processEvents();
    const QModelIndex top = view.indexAt(QPoint(2, 2));
    ASSERT_TRUE(top.isValid());
    EXPECT_GT(top.row(), 99000);
    view.grab();  // paints the rows in view
    // PageUp moves the current row up from the last row.
    QTest::keyClick(&view, Qt::Key_PageUp);
    EXPECT_LT(grid.row(), 100000);

    EXPECT_EQ(view.findChildren<QObject*>().size(), objectsBefore)
        << "no widget or object per row or cell";
}

}  // namespace
}  // namespace vantorell
