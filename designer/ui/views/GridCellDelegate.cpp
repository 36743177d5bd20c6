/*
 * Adapts the GridView to Qt's delegate interface: painting and size hints are worked out from the
 * view's own grid and not from the model's data.
 */
#include "designer/ui/views/GridCellDelegate.h"

#include <QPainter>

#include "designer/ui/views/GridModel.h"
#include "designer/ui/views/GridView.h"

namespace vantorell {

GridCellDelegate::GridCellDelegate(GridView& view) : QAbstractItemDelegate(&view), view_(view) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const int col = index.column();
    // The model's row is turned into the grid's row numbering before anything is drawn.
    const int row = view_.gridModel().gridRow(index.row());
    // This is where the viewport's origin falls in the view's coordinates; it is handed to
    // paintCell along with the cell.
    const QPoint toGrid = view_.viewport()->mapTo(&view_, QPoint(0, 0));
    // The cell's size comes from the view for the column and not from option.rect; only its
    // top-left corner is taken from Qt.
    const QRect cell(option.rect.topLeft(), view_.cellSize(col));
    view_.paintCell(*painter, cell, toGrid, col, row, view_.drawState(col, row));
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem& /*option*/,
                                 const QModelIndex& index) const {
    const StringGrid& grid = view_.grid();
    // The row height is always the grid's default, whatever the row.
    return QSize(grid.colWidth(index.column()), grid.defaultRowHeight());
}

}  // namespace vantorell
