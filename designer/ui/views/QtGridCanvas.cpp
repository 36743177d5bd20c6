/*
 * Implements GridCanvas on a QPainter. Font colour, brush and pen are kept as plain state and
 * turned into Qt objects at each drawing call, with system colours resolved through the palette.
 * Text is placed by its top-left corner and measured with the metrics of the painter's font, taken
 * at construction.
 */
#include "designer/ui/views/QtGridCanvas.h"

#include "designer/ui/views/GridBitmaps.h"
#include "designer/ui/views/ViewColors.h"

namespace vantorell {

namespace {

QRect toQRect(const Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

QString toQString(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QtGridCanvas::QtGridCanvas(QPainter& painter, const QPalette& palette, const GridBitmaps* bitmaps)
    : painter_(painter), palette_(palette), metrics_(painter.font()), bitmaps_(bitmaps) {}

QColor QtGridCanvas::qt(Color c) const {
    return toQColor(c, palette_);
}

QBrush QtGridCanvas::qtBrush() const {
    switch (style_) {
        case BrushStyle::Solid:
            return QBrush(qt(brush_));
        case BrushStyle::BDiagonal:
            return QBrush(qt(brush_), Qt::BDiagPattern);
        // Clear has no brush: fillRect skips it, and rectangle draws only the outline.
        case BrushStyle::Clear:
            break;
    }
    return QBrush(Qt::NoBrush);
}

void QtGridCanvas::setBrush(Color c, BrushStyle style) {
    brush_ = c;
    style_ = style;
}

void QtGridCanvas::fillRect(const Rect& r) {
    if (style_ != BrushStyle::Clear && !r.isEmpty()) {
        painter_.fillRect(toQRect(r), qtBrush());
    }
}

void QtGridCanvas::rectangle(const Rect& r) {
    if (r.isEmpty()) {
        return;
    }
    painter_.save();
    // With a 1-pixel pen, a rect with left 10 and width 5 is outlined on x 10 to 14.
    painter_.setPen(QPen(qt(pen_), 1));
    painter_.setBrush(qtBrush());
    // The outline lies inside the rectangle, as the window system draws it.
    painter_.drawRect(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
    painter_.restore();
}

void QtGridCanvas::drawText(int x, int y, const std::string& text) {
    painter_.setPen(qt(font_));
    // QPainter takes the baseline, so the ascent turns the top into it; e.g. y 4 with ascent 11
    // draws at 15.
    painter_.drawText(QPoint(x, y + metrics_.ascent()), toQString(text));
}

void QtGridCanvas::textOut(int x, int y, const std::string& text) {
    // Only a solid brush paints a background, sized by textWidth and the font height.
    if (style_ == BrushStyle::Solid) {
        painter_.fillRect(QRect(x, y, textWidth(text), textHeight(text)), qtBrush());
    }
    drawText(x, y, text);
}

void QtGridCanvas::textRect(const Rect& clip, int x, int y, const std::string& text) {
    if (clip.isEmpty()) {
        return;
    }
    painter_.save();
    // The clip is intersected with the painter's own, and restore removes it so later drawing is
    // not clipped.
    painter_.setClipRect(toQRect(clip), Qt::IntersectClip);
    if (style_ == BrushStyle::Solid) {
        painter_.fillRect(toQRect(clip), qtBrush());
    }
    drawText(x, y, text);
    painter_.restore();
}

int QtGridCanvas::textWidth(const std::string& text) const {
    return metrics_.horizontalAdvance(toQString(text));
}

int QtGridCanvas::textHeight(const std::string& /*text*/) const {
    // Every text gets the font's full line height, whatever its characters.
    return metrics_.height();
}

void QtGridCanvas::drawFocusRect(const Rect& r) {
    if (r.isEmpty()) {
        return;
    }
    painter_.save();
    // Dotted in the font colour, with the outline inside the rectangle as in rectangle.
    painter_.setPen(QPen(qt(font_), 1, Qt::DotLine));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
    painter_.restore();
}

void QtGridCanvas::drawBitmap(int x, int y, const std::string& name) {
    if (bitmaps_ == nullptr) {
        return;
    }
    const QPixmap pixmap = bitmaps_->find(name);
    // A null pixmap from find draws nothing.
    if (!pixmap.isNull()) {
        painter_.drawPixmap(x, y, pixmap);
    }
}

Size QtGridCanvas::bitmapSize(const std::string& name) const {
    if (bitmaps_ == nullptr) {
        return Size{};
    }
    const QPixmap pixmap = bitmaps_->find(name);
    // A null pixmap reports a size of 0 by 0.
    return Size{pixmap.width(), pixmap.height()};
}

}  // namespace vantorell
