/*
 * Maps a grid Color to a QColor: plain colours by red, green and blue, and system colours by
 * removing the kSystem flag and picking the matching palette role.
 */
#include "designer/ui/views/ViewColors.h"

namespace vantorell {

QColor toQColor(Color color, const QPalette& palette) {
    if (!color.isSystem()) {
        return QColor(color.red(), color.green(), color.blue());
    }
    switch (static_cast<SystemColor>(color.value & ~Color::kSystem)) {
        case SystemColor::Highlight:
            return palette.color(QPalette::Highlight);
        case SystemColor::HighlightText:
            return palette.color(QPalette::HighlightedText);
        case SystemColor::BtnFace:
            return palette.color(QPalette::Button);
        case SystemColor::BtnText:
            return palette.color(QPalette::ButtonText);
        case SystemColor::Window:
            // Window means the palette's Base, the background of text views, not its Window role.
            return palette.color(QPalette::Base);
        case SystemColor::WindowText:
            return palette.color(QPalette::Text);
        case SystemColor::ScrollBar:
            return palette.color(QPalette::Mid);
    }
    // Any other system value falls back to the text colour.
    return palette.color(QPalette::Text);
}

}  // namespace vantorell
