/*
 * A thin bar that resizes its panel by dragging. A press records the pointer's global position and
 * the panel's fixed size. Each move sets the size to that start plus the pointer's travel,
 * clamped. A release emits moved once.
 */
#include "designer/ui/mainwindow/PanelSplitter.h"

#include <QMouseEvent>
#include <algorithm>

namespace vantorell {

namespace {
// Width of a vertical bar or height of a horizontal one, in pixels.
constexpr int kBarThickness = 4;
}

PanelSplitter::PanelSplitter(Qt::Orientation orientation, QWidget& panel, QWidget* parent)
    : QWidget(parent), orientation_(orientation), panel_(panel) {
    if (orientation_ == Qt::Horizontal) {
        setFixedWidth(kBarThickness);
        setCursor(Qt::SplitHCursor);
    } else {
        setFixedHeight(kBarThickness);
        setCursor(Qt::SplitVCursor);
    }
}

void PanelSplitter::setPanelSize(int size) {
    // A negative size becomes 0.
    size = std::max(size, 0);
    if (orientation_ == Qt::Horizontal) {
        panel_.setFixedWidth(size);
    } else {
        panel_.setFixedHeight(size);
    }
}

int PanelSplitter::panelSize() const {
    // The fixed size, which the layout may not have applied yet.
    return orientation_ == Qt::Horizontal ? panel_.minimumWidth() : panel_.minimumHeight();
}

int PanelSplitter::along(const QPoint& p) const {
    return orientation_ == Qt::Horizontal ? p.x() : p.y();
}

int PanelSplitter::largestPanelSize() const {
    // The panel may grow until the panels after the bar keep kMinimumSize.
    const QWidget* area = parentWidget();
    if (area == nullptr) {
        return panelSize();
    }
    const int extent = orientation_ == Qt::Horizontal ? area->width() : area->height();
    const int thickness = orientation_ == Qt::Horizontal ? width() : height();
    // Example: an area 500 wide with a 4-pixel bar gives 500 - 4 - 30 = 466; an area 50 wide gives
    // 16, raised to 30.
    return std::max(kMinimumSize, extent - thickness - kMinimumSize);
}

void PanelSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    // Global coordinates, because the bar itself moves as the panel resizes and local ones would
    // shift under the pointer.
    dragStart_ = along(event->globalPosition().toPoint());
    sizeAtStart_ = panelSize();
}

void PanelSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    const int wanted = sizeAtStart_ + along(event->globalPosition().toPoint()) - dragStart_;
    // Example: size 200 at press and the pointer from 100 to 150 gives 250, kept between 30 and
    // the largest size; the outer max keeps the upper bound from falling below the lower.
    setPanelSize(std::clamp(wanted, kMinimumSize, std::max(kMinimumSize, largestPanelSize())));
}

void PanelSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        return;
    }
    dragging_ = false;
    // Emitted once per drag, after the last move, not on each move.
    emit moved();
}

}  // namespace vantorell
