/*
 * Declares QtGridCanvas, which holds a painter by reference for one painting pass and keeps its
 * own copy of the palette, so it must not outlive that painter.
 */
#pragma once
// The grid canvas on a painter, during the painting of a cell.

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include "designer/editing/grid/GridCanvas.h"

namespace vantorell {

class GridBitmaps;

class QtGridCanvas : public GridCanvas {
public:
    QtGridCanvas(QPainter& painter, const QPalette& palette, const GridBitmaps* bitmaps);

    void setFontColor(Color c) override { font_ = c; }
    Color fontColor() const override { return font_; }
    void setBrush(Color c, BrushStyle style) override;
    Color brushColor() const override { return brush_; }
    BrushStyle brushStyle() const override { return style_; }
    void setPenColor(Color c) override { pen_ = c; }

    void fillRect(const Rect& r) override;
    void rectangle(const Rect& r) override;
    void textOut(int x, int y, const std::string& text) override;
    void textRect(const Rect& clip, int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) const override;
    int textHeight(const std::string& text) const override;
    void drawFocusRect(const Rect& r) override;
    void drawBitmap(int x, int y, const std::string& name) override;
    Size bitmapSize(const std::string& name) const override;

private:
    QColor qt(Color c) const;
    QBrush qtBrush() const;
    void drawText(int x, int y, const std::string& text);

    QPainter& painter_;
    QPalette palette_;
    // Taken from the painter's font at construction; a later font change on the painter is not
    // seen.
    QFontMetrics metrics_;
    // May be null; bitmaps then draw nothing and measure 0 by 0.
    const GridBitmaps* bitmaps_;
    // The defaults are system window text on a solid system window brush, with a black pen.
    Color font_ = clWindowText;
    Color brush_ = clWindow;
    BrushStyle style_ = BrushStyle::Solid;
    Color pen_ = clBlack;
};

}  // namespace vantorell
