/*
 * Puts a StringGrid on screen as a QTableView. The GridModel supplies the rows below the headings,
 * the GridHeaderView paints the heading rows, and every cell is painted by paintCell through
 * onDrawCell or the default drawing. The grid's changes come back as model signals that drive
 * syncCurrent, syncEditor, applyLayout and applyWidth. The view is also the grid's port for
 * measuring text, placing cells and taking focus. Keys pass through onKeyDown and onKeyPress
 * before the grid's own handling. A QLineEdit over the current cell writes each edit straight into
 * the grid.
 */
#include "designer/ui/views/GridView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "designer/editing/grid/GridDrawing.h"
#include "designer/ui/views/GridCellDelegate.h"
#include "designer/ui/views/GridHeaderView.h"
#include "designer/ui/views/GridModel.h"
#include "designer/ui/views/QtGridCanvas.h"
#include "designer/ui/views/ViewKeys.h"

namespace vantorell {

namespace {

// Right and bottom are one past the last pixel. QRect(10, 20, 30, 15) becomes {10, 20, 40, 35},
// whereas QRect::right() would give 39.
Rect toRect(const QRect& r) {
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Turns one code point into a UTF-8 string for the grid.
std::string toUtf8(char32_t c) {
    return QString::fromUcs4(&c, 1).toStdString();
}

// These are the keys navigate moves by.
bool isNavigationKey(int key) {
    return key == vk::Left || key == vk::Right || key == vk::Up || key == vk::Down ||
           key == vk::Home || key == vk::End || key == vk::Prior || key == vk::Next;
}

}  // namespace

// The editor is a child of the viewport, so it scrolls and clips with the cells.
GridView::GridView(StringGrid& grid, QWidget* parent)
    : QTableView(parent),
      grid_(grid),
      model_(new GridModel(grid, this)),
      header_(new GridHeaderView(*this)),
      editor_(new QLineEdit(viewport())) {
    setModel(model_);
    setHorizontalHeader(header_);
    setItemDelegate(new GridCellDelegate(*this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Selection and editing belong to the grid: the view's own are switched off, and drawState
    // paints the grid's selection.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab is taken in event() instead, so it moves between cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    viewport()->setMouseTracking(true);

    editor_->setFrame(false);
    editor_->hide();
    // The editor's key presses pass through handleKey first, via eventFilter.
    editor_->installEventFilter(this);
    // textEdited comes only from the user, not from setText. Each typed change goes into the grid
    // at once, while the grid is in editor mode.
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (grid_.editorMode()) {
            grid_.setCell(editorCol_, editorRow_, text.toStdString());
        }
    });

    connect(model_, &GridModel::currentCellChanged, this, &GridView::syncCurrent);
    connect(model_, &GridModel::editorModeChanged, this, &GridView::syncEditor);
    connect(model_, &GridModel::columnWidthChanged, this, &GridView::applyWidth);
    connect(model_, &GridModel::optionsChanged, this, &GridView::applyLayout);
    connect(model_, &GridModel::headingsChanged, header_->viewport(),
            qOverload<>(&QWidget::update));
    connect(model_, &GridModel::repaintRequested, this, [this] {
        viewport()->update();
        header_->viewport()->update();
    });
    connect(model_, &GridModel::gridReset, this, [this] {
        applyLayout();
        syncCurrent();
        syncEditor();
    });
    // The editor keeps showing the grid's text when that cell changes elsewhere.
    connect(model_, &QAbstractItemModel::dataChanged, this, &GridView::syncEditorText);
    connect(header_, &QHeaderView::sectionResized, this, [this](int col, int, int size) {
        if (!applying_) {
            grid_.setColWidth(col, size - lineWidth());
        }
    });
    // Watching application-wide focus is how the grid tells when focus leaves it, for onExit.
    connect(qApp, &QApplication::focusChanged, this, &GridView::focusChanged);

    // The port is set before the first sync, so cellRect and focusGrid already answer for this
    // view.
    grid_.setPort(this);
    anchorCol_ = grid_.col();
    anchorRow_ = grid_.row();
    applyLayout();
    syncCurrent();
    syncEditor();
}

GridView::~GridView() {
    // The application-wide connection is dropped first, so no focus change reaches a view being
    // destroyed.
    disconnect(qApp, nullptr, this, nullptr);
    // The port is cleared only if no other view has taken it since.
    if (grid_.port() == this) {
        grid_.setPort(nullptr);
    }
}

int GridView::lineWidth() const {
    return grid_.gridLineWidth();
}

// All rows share one height. The size leaves out the grid line that the sections include.
QSize GridView::cellSize(int col) const {
    return QSize(grid_.colWidth(col), grid_.defaultRowHeight());
}

// --- GridPort ---

int GridView::textWidth(const std::string& text) const {
    return fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

int GridView::textHeight(const std::string& /*text*/) const {
    return fontMetrics().height();
}

// A cell outside the grid gets an empty Rect. Heading rows are placed from the header's section
// positions at r*(height+line) below its top. Other rows come from the view's visualRect. Both are
// mapped into this widget's coordinates.
Rect GridView::cellRect(int col, int row) const {
    if (col < 0 || col >= grid_.colCount() || row < 0 || row >= grid_.rowCount()) {
        return Rect{};
    }
    const int line = lineWidth();
    if (row < grid_.fixedRows()) {
        const QPoint origin = header_->viewport()->mapTo(this, QPoint(0, 0));
        const int left = origin.x() + header_->sectionViewportPosition(col);
        const int top = origin.y() + row * (grid_.defaultRowHeight() + line);
        return Rect{left, top, left + grid_.colWidth(col), top + grid_.defaultRowHeight()};
    }
    const QRect visual = visualRect(model_->index(model_->modelRow(row), col));
    const QPoint origin = viewport()->mapTo(this, QPoint(0, 0));
    return toRect(QRect(visual.topLeft() + origin, cellSize(col)));
}

Rect GridView::bounds() const {
    return toRect(geometry());
}

void GridView::focusGrid() {
    // The in-place editor is part of the grid: while it is open, typing goes there.
    if (editor_->isVisible()) {
        editor_->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

// --- layout ---

void GridView::applyLayout() {
    // applying_ stays set while sections are resized here, so sectionResized does not report them
    // back to the grid.
    applying_ = true;
    const int line = lineWidth();
    setShowGrid(line > 0);
    // Rows and header rows step by the same height plus line, which is the step cellRect and
    // mouseEvent assume.
    verticalHeader()->setDefaultSectionSize(grid_.defaultRowHeight() + line);
    header_->setSectionResizeMode(grid_.hasOption(goColSizing) ? QHeaderView::Interactive
                                                               : QHeaderView::Fixed);
    for (int c = 0; c < grid_.colCount(); ++c) {
        header_->resizeSection(c, grid_.colWidth(c) + line);
    }
    header_->setFixedHeight(grid_.fixedRows() * (grid_.defaultRowHeight() + line));
    header_->setVisible(grid_.fixedRows() > 0);
    applying_ = false;
    // Changed widths move the cells, so the editor is placed again.
    placeEditor();
}

void GridView::applyWidth(int col) {
    // A negative column means every column, handled as a full layout.
    if (col < 0) {
        applyLayout();
        return;
    }
    applying_ = true;
    header_->resizeSection(col, grid_.colWidth(col) + lineWidth());
    applying_ = false;
    placeEditor();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    // Scrolling or resizing moves the cell under the editor, so the editor follows.
    placeEditor();
}

// --- painting ---

GridDrawState GridView::drawState(int col, int row) const {
    // Fixed cells are never drawn as selected. The focused look needs focus in the grid or its
    // editor, and focusChanged repaints when that changes.
    GridDrawState state;
    state.fixed = row < grid_.fixedRows() || col < grid_.fixedCols();
    const GridRect sel = grid_.selection();
    state.selected =
        !state.fixed && col >= sel.left && col <= sel.right && row >= sel.top && row <= sel.bottom;
    state.focused = col == grid_.col() && row == grid_.row() && hasFocusWithin();
    return state;
}

// `rect` clips in the painter's coordinates. Then the painter is moved by -toGrid, so drawing in
// grid coordinates lands on the cell. Example: a viewport cell at (0,0) with toGrid (0,42) is
// handed to the drawing as top 42, and translating by -42 draws it at 0.
void GridView::paintCell(QPainter& painter, const QRect& rect, QPoint toGrid, int col, int row,
                         GridDrawState state) {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);  // a cell never draws over its neighbours
    painter.translate(-toGrid);
    painter.setFont(font());
    const Rect cell = toRect(rect.translated(toGrid));
    QtGridCanvas canvas(painter, palette(), bitmaps_);
    // Without onDrawCell a cell gets the grid's background and its text.
    if (onDrawCell) {
        onDrawCell(col, row, cell, state, canvas);
    } else {
        nulGridCellBackgroundPaint(grid_, canvas, cell, state);
        nulGridCellTextDraw(canvas, cell, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, grid_.cell(col, row));
    }
    painter.restore();
}

// --- state from the grid ---

void GridView::syncCurrent() {
    // The grid's current cell becomes the view's current index without touching any selection. A
    // current cell in a heading row gives an invalid index and no scroll.
    const QModelIndex current = model_->index(model_->modelRow(grid_.row()), grid_.col());
    if (current.isValid() && selectionModel() != nullptr && currentIndex() != current) {
        selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
    if (current.isValid()) {
        scrollTo(current);
    }
    viewport()->update();
}

// --- keys ---

bool GridView::event(QEvent* event) {
    // Tab and Shift+Tab move between the cells, as they do while editing; Ctrl+Tab leaves the
    // grid.
    if (event->type() == QEvent::KeyPress) {
        // Tab has to be caught here, because QWidget::event would otherwise spend it on moving
        // focus before keyPressEvent sees it.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            keyPressEvent(key);
            return true;
        }
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            // Ctrl+Tab moves focus forward and Ctrl+Shift+Tab backward. Alt+Tab falls through to
            // the base handling.
            focusNextPrevChild(key->key() == Qt::Key_Tab &&
                               !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QTableView::event(event);
}

void GridView::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event, false)) {
        // An unhandled key is ignored, so it reaches the parent, as Escape must for a dialog.
        event->ignore();
    }
}

// The order is fixed. onKeyDown may consume the virtual key by zeroing it, then Tab is handled,
// then onKeyPress may consume or replace the typed character. After that come the editor's keys
// while editing, or the grid's keys otherwise. A false result leaves the key to the editor or the
// parent.
bool GridView::handleKey(QKeyEvent* event, bool inEditor) {
    const ShiftState shift = shiftState(event->modifiers());
    int key = virtualKey(*event);
    if (key != 0 && onKeyDown) {
        onKeyDown(key, shift);
        if (key == 0) {
            return true;
        }
    }
    if (key == vk::Tab && !shift.ctrl && !shift.alt) {
        // Tab moves on to the next cell (Shift: the previous), ending an edit as Enter does.
        if (inEditor) {
            endEditByEnter();
        }
        tabTo(shift.shift ? -1 : 1);
        return true;
    }
    const char32_t typed = typedCharacter(*event);
    char32_t ch = typed;
    if (ch != 0 && onKeyPress) {
        const bool wasEditing = grid_.editorMode();
        onKeyPress(ch);
        if (ch == 0) {
            // The check on wasEditing keeps the cursor where it is in an edit that was already
            // open. Only a printable character that opened the editor moves it.
            if (!wasEditing && typed >= 32) {
                editorCursorToEnd();  // the handler opened the editor on the typed character
            }
            return true;
        }
    }

    if (inEditor) {
        // Enter closes the edit and keeps the text, which is already in the grid.
        if (ch == U'\r') {
            grid_.setEditorMode(false);
            return true;
        }
        if (key == vk::Escape) {
            closeEditorRestoring();
            return true;
        }
        // Left, Right, Home and End stay with the editor's own text. Vertical keys leave the cell
        // and move the grid.
        if (key == vk::Up || key == vk::Down || key == vk::Prior || key == vk::Next) {
            navigate(key, shift);
            return true;
        }
        if (ch != typed && ch >= 32) {
            editor_->insert(QString::fromUcs4(&ch, 1));  // the handler typed another character
            return true;
        }
        return false;  // the editor's own editing
    }

    if (isNavigationKey(key) && !shift.alt) {
        navigate(key, shift);
        return true;
    }
    if (key == vk::F2 && grid_.hasOption(goEditing)) {
        grid_.setEditorMode(true);
        return true;
    }
    // Enter toggles the editor when editing is allowed, and is consumed even when it is not.
    if (ch == U'\r') {
        if (grid_.hasOption(goEditing)) {
            grid_.setEditorMode(!grid_.editorMode());
        }
        return true;
    }
    if (ch >= 32 && grid_.hasOption(goEditing) && !grid_.editorMode()) {
        // Typing over a cell opens the editor with the typed character replacing the text;
        // a cell that lays its own editor over itself keeps its text.
        grid_.setEditorMode(true);
        if (grid_.editorMode()) {
            grid_.setCell(grid_.col(), grid_.row(), toUtf8(ch));
            editorCursorToEnd();
        }
        return true;
    }
    if (key == vk::Escape) {
        // The grid keeps every other key that has a code or a character; a key with neither goes
        // unhandled.
        return false;  // outside an edit it belongs to the window: a dialog's Cancel
    }
    return key != 0 || ch != 0;
}

void GridView::navigate(int key, ShiftState shift) {
    int col = grid_.col();
    int row = grid_.row();
    const int page = std::max(1, viewport()->height() / (grid_.defaultRowHeight() + lineWidth()));
    switch (key) {
        case vk::Left:
            --col;
            break;
        case vk::Right:
            ++col;
            break;
        case vk::Up:
            --row;
            break;
        case vk::Down:
            ++row;
            break;
        case vk::Home:
            // Home goes to the first column after the fixed ones, and with Ctrl to the first row
            // below the headings too.
            col = grid_.fixedCols();
            if (shift.ctrl) {
                row = grid_.fixedRows();
            }
            break;
        case vk::End:
            col = grid_.colCount() - 1;
            if (shift.ctrl) {
                row = grid_.rowCount() - 1;
            }
            break;
        case vk::Prior:
            row -= page;
            break;
        case vk::Next:
            row += page;
            break;
        default:
            return;
    }
    // The target is kept inside the cells below and right of the fixed ones.
    col = std::clamp(col, grid_.fixedCols(), grid_.colCount() - 1);
    row = std::clamp(row, grid_.fixedRows(), grid_.rowCount() - 1);
    moveTo(col, row, shift.shift);
}

void GridView::endEditByEnter() {
    // onKeyPress sees the Enter as if it were typed; whether it consumes it is not checked, and
    // the edit closes either way.
    char32_t enter = U'\r';
    if (onKeyPress) {
        onKeyPress(enter);
    }
    grid_.setEditorMode(false);
}

void GridView::tabTo(int direction) {
    // The cells in reading order, past those that may not be selected; the last cell of the
    // grid keeps the focus where it is.
    if (grid_.colCount() <= grid_.fixedCols()) {
        return;
    }
    int col = grid_.col();
    int row = grid_.row();
    while (true) {
        col += direction;
        // Example: 4 columns, 1 fixed, at column 3 row 2 going forward: the move wraps to column 1
        // row 3.
        if (col >= grid_.colCount()) {
            col = grid_.fixedCols();
            ++row;
        } else if (col < grid_.fixedCols()) {
            col = grid_.colCount() - 1;
            --row;
        }
        if (row < grid_.fixedRows() || row >= grid_.rowCount()) {
            return;
        }
        // A cell the grid refuses is skipped, and the loop tries the next one.
        if (moveTo(col, row, false)) {
            return;
        }
    }
}

bool GridView::moveTo(int col, int row, bool extend) {
    // Extending needs range selection. Otherwise the move just resets the anchor.
    extend = extend && grid_.hasOption(goRangeSelect);
    if (!grid_.setCurrentCell(col, row)) {
        return false;
    }
    if (extend) {
        // The selection spans from the anchor to the new cell, so repeated Shift moves grow it
        // from the same corner.
        grid_.setSelection(GridRect{anchorCol_, anchorRow_, col, row});
    } else {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    return true;
}

// --- mouse ---

GridMouseEvent GridView::mouseEvent(QMouseEvent* event, QWidget* from) const {
    // x and y are in this widget's coordinates whichever widget received the event. col, row and
    // cellRect are set only over a cell.
    GridMouseEvent e;
    e.button = mouseButton(event->button());
    e.shift = shiftState(event->modifiers(), event->buttons());
    const QPoint at = from->mapTo(this, event->position().toPoint());
    e.x = at.x();
    e.y = at.y();
    if (from == viewport()) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            e.col = index.column();
            e.row = model_->gridRow(index.row());
        }
    } else {
        const int col = header_->logicalIndexAt(event->position().toPoint());
        const int row = event->position().toPoint().y() / (grid_.defaultRowHeight() + lineWidth());
        if (col >= 0 && row >= 0 && row < grid_.fixedRows()) {
            e.col = col;
            e.row = row;
        }
    }
    if (e.col >= 0) {
        e.cellRect = cellRect(e.col, e.row);
    }
    return e;
}

void GridView::mousePressEvent(QMouseEvent* event) {
    // The base handling is not called, so the view's current index follows the grid only through
    // syncCurrent.
    setFocus(Qt::MouseFocusReason);
    const GridMouseEvent e = mouseEvent(event, viewport());
    if (event->button() == Qt::LeftButton && e.col >= grid_.fixedCols() &&
        e.row >= grid_.fixedRows()) {
        // A left click on the current cell opens the editor, when editing is allowed, and tells
        // the grid of the click. A click on another cell moves there, extending the selection with
        // Shift.
        if (e.col == grid_.col() && e.row == grid_.row()) {
            if (grid_.hasOption(goEditing)) {
                grid_.setEditorMode(true);
            }
            grid_.click();
        } else {
            moveTo(e.col, e.row, e.shift.shift);
        }
        // Only a left press on a selectable cell starts a drag selection.
        selecting_ = true;
    }
    // onMouseDown gets every press, including right clicks and fixed cells.
    if (onMouseDown) {
        onMouseDown(e);
    }
}

void GridView::headerMousePressed(QMouseEvent* event, QWidget* from) {
    setFocus(Qt::MouseFocusReason);
    // A press in the header changes nothing in the grid; it only reaches onMouseDown.
    if (onMouseDown) {
        onMouseDown(mouseEvent(event, from));
    }
}

void GridView::mouseMoveEvent(QMouseEvent* event) {
    GridMouseEvent e = mouseEvent(event, viewport());
    // Mouse tracking sends moves without buttons too. Only a left-button drag that started in the
    // cells, and reached another cell, extends the selection.
    if (selecting_ && e.shift.left && grid_.hasOption(goRangeSelect) &&
        e.col >= grid_.fixedCols() && e.row >= grid_.fixedRows() &&
        (e.col != grid_.col() || e.row != grid_.row())) {
        moveTo(e.col, e.row, true);
    }
    if (onMouseMove) {
        onMouseMove(e);
    }
}

void GridView::mouseReleaseEvent(QMouseEvent* /*event*/) {
    selecting_ = false;
}

void GridView::mouseDoubleClickEvent(QMouseEvent* /*event*/) {
    if (onDblClick) {
        onDblClick();
    }
}

// --- in-place editor ---

void GridView::placeEditor() {
    // The editor covers the cell at its own column and row, one row high without the line.
    if (!editor_->isVisible()) {
        return;
    }
    const QModelIndex index = model_->index(model_->modelRow(editorRow_), editorCol_);
    editor_->setGeometry(QRect(visualRect(index).topLeft(), cellSize(editorCol_)));
}

void GridView::syncEditor() {
    if (grid_.editorMode()) {
        const bool moved = editorCol_ != grid_.col() || editorRow_ != grid_.row();
        // An editor already open on the current cell is left alone, keeping its text and cursor. A
        // move reopens it on the new cell.
        if (editor_->isVisible() && !moved) {
            return;
        }
        editorCol_ = grid_.col();
        editorRow_ = grid_.row();
        // The text here is what Escape restores.
        editorOriginal_ = grid_.cell(editorCol_, editorRow_);
        editor_->setText(QString::fromStdString(editorOriginal_));
        editor_->setFont(font());
        editor_->show();
        placeEditor();
        editor_->setFocus(Qt::OtherFocusReason);
        // An edit opened by Enter, F2 or a click starts with the old text selected, so that
        // typing replaces it; one opened by typing moves the cursor behind what was typed.
        editor_->selectAll();
        return;
    }
    if (editor_->isVisible()) {
        // The focus goes back to the grid before the editor hides: left to itself, it would
        // move on to another control, and the grid's exit handler would run in the middle of
        // the edit that is ending.
        if (editor_->hasFocus()) {
            setFocus(Qt::OtherFocusReason);
        }
        editor_->hide();
        viewport()->update();
    }
}

void GridView::editorCursorToEnd() {
    if (editor_->isVisible()) {
        // The select-all from syncEditor is dropped, so the next typing goes after the text.
        editor_->deselect();
        editor_->end(false);
    }
}

void GridView::syncEditorText() {
    if (!editor_->isVisible()) {
        return;
    }
    const QString text = QString::fromStdString(grid_.cell(editorCol_, editorRow_));
    // When the grid holds what the editor shows, nothing is set, and the cursor stays where it is.
    if (editor_->text() != text) {
        editor_->setText(text);
    }
}

void GridView::closeEditorRestoring() {
    // The old text goes back before the edit ends, so the grid leaves editor mode with the cell
    // unchanged.
    grid_.setCell(editorCol_, editorRow_, editorOriginal_);
    grid_.setEditorMode(false);
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        // true consumes the key; false lets the editor insert or move it itself.
        return handleKey(static_cast<QKeyEvent*>(event), true);
    }
    return QTableView::eventFilter(watched, event);
}

// --- focus ---

bool GridView::hasFocusWithin() const {
    // Focus in the in-place editor counts as focus in the grid.
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == this || isAncestorOf(focus));
}

void GridView::focusChanged(QWidget* old, QWidget* now) {
    // Only a move across the grid's boundary matters. Moves between the grid and its editor are
    // ignored.
    const bool wasIn = old != nullptr && (old == this || isAncestorOf(old));
    const bool isIn = now != nullptr && (now == this || isAncestorOf(now));
    if (wasIn == isIn) {
        return;
    }
    // The focused cell's look depends on focus, so the cells are repainted.
    viewport()->update();
    // Leaving the window is no exit; moving to another control is.
    if (wasIn && now != nullptr && onExit) {
        onExit();
    }
}

}  // namespace vantorell
