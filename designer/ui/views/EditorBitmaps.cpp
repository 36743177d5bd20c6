/*
 * Paints the 16 by 16 pictures that the grids and the measure values tool bar use. Grid bitmaps
 * are drawn on magenta, and GridBitmaps::add masks out the colour of the bottom-left pixel, so
 * each picture has to leave that pixel magenta. Tool button icons either mask the same magenta
 * themselves (lockIcon) or are painted on real transparency with antialiasing (signIcon,
 * shapeIcon). nulEditorBitmapsAdd registers every grid picture under the names the drawing headers
 * declare.
 */
#include "designer/ui/views/EditorBitmaps.h"

#include <QBitmap>
#include <QPainter>
#include <QPixmap>
#include <functional>
#include <vector>

#include "designer/editing/IrregularitiesCells.h"
#include "designer/editing/MeasureValuesDrawing.h"
#include "designer/editing/MeasuresDrawing.h"
#include "designer/editing/importmeasures/ImportDrawing.h"
#include "designer/ui/views/DimsCatsImages.h"
#include "designer/ui/views/GridBitmaps.h"

namespace vantorell {
namespace {

// Magenta shows nowhere in the pictures: the grids leave it out.
const QColor kBackground(255, 0, 255);

// There is no antialiasing here, so background pixels stay exactly magenta and the colour mask
// removes all of them.
QPixmap painted(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(16, 16);
    pixmap.fill(kBackground);
    QPainter painter(&pixmap);
    paint(painter);
    return pixmap;
}

// The three bars sit on a common baseline at y 14, and only their fill changes: yellow for a
// selected measure, blue for an unselected one, green for measure values.
QPixmap bars(QColor colour) {
    return painted([colour](QPainter& p) {
        p.setPen(Qt::black);
        p.setBrush(colour);
        p.drawRect(2, 8, 3, 6);
        p.drawRect(6, 4, 3, 10);
        p.drawRect(10, 6, 3, 8);
    });
}

QPixmap padlock(bool closed) {
    return painted([closed](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        // Qt measures arcs in sixteenths of a degree, so 0 to 180 * 16 is the upper half: the
        // shackle. On an open lock the shackle starts at x 8 instead of 4, shifted right off the
        // body. The body is red when closed and green when open.
        p.drawArc(closed ? 4 : 8, 2, 7, 8, 0, 180 * 16);
        p.setBrush(closed ? QColor(192, 0, 0) : QColor(0, 160, 0));
        p.drawRect(3, 7, 10, 7);
    });
}

// This is for tool button icons only. Real transparency lets antialiased edges blend, which a
// magenta colour mask could not do cleanly.
QPixmap transparent(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return pixmap;
}

}  // namespace

QIcon lockIcon(bool closed) {
    QPixmap pixmap = padlock(closed);
    // This masks the same magenta that the grids remove, so the tool button shows the padlock with
    // no background.
    pixmap.setMask(pixmap.createMaskFromColor(kBackground, Qt::MaskInColor));
    return QIcon(pixmap);
}

// The horizontal stroke is always drawn, and a positive sign adds the vertical one. Dark red marks
// negative and navy marks positive.
QIcon signIcon(bool negative) {
    return QIcon(transparent([negative](QPainter& p) {
        p.setPen(QPen(negative ? QColor(128, 0, 0) : QColor(0, 0, 128), 2));
        p.drawLine(3, 8, 13, 8);
        if (!negative) {
            p.drawLine(8, 3, 8, 13);
        }
    }));
}

QIcon shapeIcon(const QPolygon& points) {
    return QIcon(transparent([points](QPainter& p) {
        p.setPen(QPen(QColor(0, 0, 128), 2));
        p.drawPolyline(points);
    }));
}

// Adding a second picture under the same name replaces the first one in GridBitmaps.
void nulEditorBitmapsAdd(GridBitmaps& bitmaps) {
    bitmaps.add(kMeasuresSelectedBitmap, bars(QColor(255, 220, 80)));
    bitmaps.add(kMeasuresUnselectedBitmap, bars(QColor(160, 190, 240)));
    bitmaps.add(kMeasureValuesBitmap, bars(QColor(150, 220, 150)));
    bitmaps.add(kIrregularitiesBitmap, painted([](QPainter& p) {
                    p.setPen(QPen(QColor(0, 0, 128), 2));
                    p.drawPolyline(QPolygon({{1, 10}, {4, 5}, {7, 12}, {10, 3}, {14, 9}}));
                }));
    bitmaps.add(kLockedBitmap, padlock(true));
    bitmaps.add(kUnlockedBitmap, padlock(false));
    // The import dialog's dimensions and its "Include?" marks.
    const std::vector<QIcon> dimensions = dimsCatsImages();
    bitmaps.add(kDimsUnselectedBitmap, painted([&dimensions](QPainter& p) {
                    p.drawPixmap(0, 0, dimensions[0].pixmap(16, 16));
                }));
    bitmaps.add(kDimsSelectedBitmap, painted([&dimensions](QPainter& p) {
                    p.drawPixmap(0, 0, dimensions[1].pixmap(16, 16));
                }));
    bitmaps.add(kTrueMarkBitmap, painted([](QPainter& p) {
                    p.setPen(QPen(QColor(0, 128, 0), 2));
                    p.drawPolyline(QPolygon({{3, 8}, {7, 12}, {13, 3}}));
                }));
    bitmaps.add(kFalseMarkBitmap, painted([](QPainter& p) {
                    p.setPen(QPen(QColor(192, 0, 0), 2));
                    p.drawLine(4, 4, 12, 12);
                    p.drawLine(12, 4, 4, 12);
                }));
    // The mark is the text "?", drawn in the painter's default font and centred in the 16 by 16
    // cell.
    bitmaps.add(kUnknownMarkBitmap, painted([](QPainter& p) {
                    p.setPen(Qt::black);
                    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
                }));
}

}  // namespace vantorell
