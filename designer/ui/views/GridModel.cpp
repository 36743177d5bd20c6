/*
 * Adapts a StringGrid to a Qt table model whose rows are the grid rows below the heading rows. It
 * keeps its own copy of the counts, updated only inside the begin/end calls Qt needs. As the
 * grid's listener, it turns each GridChange into row insertions, removals, resets, dataChanged or
 * one of its own signals for the view. Cell text and tool tips are read from the grid on each
 * request.
 */
#include "designer/ui/views/GridModel.h"

#include <algorithm>

namespace vantorell {

// Counts are taken before the listener is set, so the first change is measured against the grid as
// it was.
GridModel::GridModel(StringGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
    takeCounts();
    grid_.setListener(this);
}

GridModel::~GridModel() {
    // Stops the grid from notifying a model that no longer exists.
    grid_.setListener(nullptr);
}

void GridModel::takeCounts() {
    fixedRows_ = grid_.fixedRows();
    rows_ = grid_.rowCount() - fixedRows_;
    cols_ = grid_.colCount();
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : cols_;
}

// Tool tips come from cellHint with the grid row, not the model row. An empty hint gives no tool
// tip.
QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (index.isValid() && role == Qt::ToolTipRole && cellHint) {
        const std::string hint = cellHint(index.column(), gridRow(index.row()));
        return hint.empty()
                   ? QVariant()
                   : QVariant(QString::fromUtf8(hint.data(), static_cast<qsizetype>(hint.size())));
    }
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    const std::string& text = grid_.cell(index.column(), gridRow(index.row()));
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Only grid row 0 serves as header text, and only while the grid has heading rows.
QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || fixedRows_ == 0) {
        return {};
    }
    const std::string& text = grid_.cell(section, 0);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Cells in fixed columns can be shown but never selected.
Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    if (index.column() < grid_.fixedCols()) {
        return Qt::ItemIsEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// Change rows arrive as grid rows and are turned into model rows with the fixedRows_ taken at the
// last reset.
void GridModel::gridChanged(const GridChange& change) {
    using Kind = GridChange::Kind;
    switch (change.kind) {
        case Kind::Cells: {
            const int first = change.first;
            const int last = change.first + change.count - 1;
            // A change touching a heading row repaints the header.
            if (first < fixedRows_) {
                emit headingsChanged();
            }
            // The range is clamped to the model rows. Example: fixedRows_ 1, rows_ 10, first 0,
            // count 3 gives grid rows 0..2, model rows -1..1, and dataChanged for rows 0..1.
            const int top = std::max(modelRow(first), 0);
            const int bottom = std::min(modelRow(last), rows_ - 1);
            if (top <= bottom && cols_ > 0) {
                emit dataChanged(index(top, 0), index(bottom, cols_ - 1));
            }
            break;
        }
        case Kind::RowsInserted: {
            const int at = modelRow(change.first);
            // An insertion inside the heading rows or past the end cannot be told as rows, so it
            // falls back to a full reset. Inserting at rows_ appends.
            if (at < 0 || at > rows_) {
                gridChanged(GridChange{Kind::Reset});
                break;
            }
            beginInsertRows(QModelIndex(), at, at + change.count - 1);
            // rows_ changes between begin and end, as Qt requires.
            rows_ += change.count;
            endInsertRows();
            break;
        }
        case Kind::RowsRemoved: {
            const int at = modelRow(change.first);
            // A removal reaching outside the model rows likewise resets.
            if (at < 0 || at + change.count > rows_) {
                gridChanged(GridChange{Kind::Reset});
                break;
            }
            beginRemoveRows(QModelIndex(), at, at + change.count - 1);
            rows_ -= change.count;
            endRemoveRows();
            break;
        }
        case Kind::Reset:
            beginResetModel();
            // A reset rereads all three counts, so a change in heading rows or columns only takes
            // effect here.
            takeCounts();
            endResetModel();
            emit gridReset();
            break;
        case Kind::Current:
            emit currentCellChanged();
            break;
        case Kind::Editor:
            emit editorModeChanged();
            break;
        case Kind::Widths:
            emit columnWidthChanged(change.first);
            break;
        case Kind::Options:
            emit optionsChanged();
            break;
        case Kind::Repaint:
            emit repaintRequested();
            break;
    }
}

}  // namespace vantorell
