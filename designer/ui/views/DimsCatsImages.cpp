/*
 * Paints the tree editor's node and tool button icons on transparent kIconSize squares with
 * antialiasing. Each public function hands paintedIcon a lambda that does the drawing.
 * dimsCatsImages returns the four node icons in a fixed order: unselected dimension, selected
 * dimension, category, selected category. In that list, the yellow fill shared by entries 1 and 3
 * is what marks a node as selected.
 */
#include "designer/ui/views/DimsCatsImages.h"

#include <QPainter>
#include <QPixmap>
#include <functional>

namespace vantorell {
namespace {

QIcon paintedIcon(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(kIconSize, kIconSize);
    // The fill starts transparent, so whatever the lambda does not draw stays see-through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return QIcon(pixmap);
}

}  // namespace

std::vector<QIcon> dimsCatsImages() {
    const auto dimension = [](QColor fill) {
        return paintedIcon([fill](QPainter& p) {
            p.setPen(QColor(0, 0, 128));
            p.setBrush(fill);
            p.drawRect(2, 2, 11, 11);
            // The line across the box at y 6 sets off a band at the top. This is the only thing,
            // besides the shape, that tells a dimension's square from a category's circle.
            p.drawLine(2, 6, 13, 6);
        });
    };
    const auto category = [](QColor fill) {
        return paintedIcon([fill](QPainter& p) {
            p.setPen(QColor(0, 96, 0));
            p.setBrush(fill);
            p.drawEllipse(3, 3, 10, 10);
        });
    };
    return {dimension(QColor(160, 190, 240)), dimension(QColor(255, 220, 80)),
            category(QColor(150, 220, 150)), category(QColor(255, 220, 80))};
}

QIcon dimsCatsAddIcon(QPoint existing, QPoint added) {
    return paintedIcon([=](QPainter& p) {
        p.setPen(Qt::darkGray);
        p.setBrush(QColor(220, 220, 220));
        // Each box spans 7 by 6 pixels from its point. The plus is drawn from the added box's own
        // corner: for added (2, 9), the bar runs from (4, 12) to (7, 12) and the stem from (5, 10)
        // to (5, 14).
        p.drawRect(existing.x(), existing.y(), 7, 6);
        p.setPen(QColor(0, 128, 0));
        p.setBrush(QColor(200, 240, 200));
        p.drawRect(added.x(), added.y(), 7, 6);
        p.drawLine(added.x() + 2, added.y() + 3, added.x() + 5, added.y() + 3);
        p.drawLine(added.x() + 3, added.y() + 1, added.x() + 3, added.y() + 5);
    });
}

QIcon dimsCatsExpandIcon(bool plus) {
    return paintedIcon([plus](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(3, 3, 10, 10);
        // The minus is always drawn, and the plus only adds the vertical stroke through the same
        // centre.
        p.drawLine(5, 8, 11, 8);
        if (plus) {
            p.drawLine(8, 5, 8, 11);
        }
    });
}

QIcon dimsCatsRemoveIcon() {
    return paintedIcon([](QPainter& p) {
        p.setPen(QPen(QColor(192, 0, 0), 2));
        p.drawLine(4, 4, 12, 12);
        p.drawLine(12, 4, 4, 12);
    });
}

}  // namespace vantorell
