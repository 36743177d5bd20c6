/*
 * Stores the named pixmaps that grid cells draw, each masked when it is added.
 */
#include "designer/ui/views/GridBitmaps.h"

#include <QBitmap>
#include <QImage>

namespace vantorell {

void GridBitmaps::add(const std::string& name, const QPixmap& pixmap) {
    QPixmap seeThrough = pixmap;
    if (!pixmap.isNull()) {
        const QImage image = pixmap.toImage();
        // The bottom-left pixel, (0, height - 1), counts as the background: every pixel of that
        // exact colour becomes transparent.
        const QColor background = image.pixelColor(0, image.height() - 1);
        seeThrough.setMask(pixmap.createMaskFromColor(background, Qt::MaskInColor));
    }
    // A null pixmap is stored as it is, and a name already present is overwritten.
    pixmaps_[name] = seeThrough;
}

QPixmap GridBitmaps::find(const std::string& name) const {
    const auto it = pixmaps_.find(name);
    return it == pixmaps_.end() ? QPixmap() : it->second;
}

}  // namespace vantorell
