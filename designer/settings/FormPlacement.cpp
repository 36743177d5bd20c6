/*
 * Turns stored window positions into placements that fit the screen, and writes them back.
 * placementRead builds on the current placement in two rounds. It reads the size first and fits it
 * to the screen. It then works out a centred default position from that fitted size, reads the
 * stored position and fits the whole placement again. placementFit is the shared clamp, and
 * clampStart does its work on one axis. placementWrite is the reverse, but it leaves position and
 * size untouched while the window is not in the normal state.
 */
#include "designer/settings/FormPlacement.h"

#include <algorithm>

namespace vantorell {
namespace {

// Keeps [start, start + length) inside [areaStart, areaStart + areaLength) where it fits.
int clampStart(int start, int length, int areaStart, int areaLength) {
    // When the span is longer than the area, the min gives a start before areaStart and the max
    // pulls it back, so the span is pinned to the area's start. For example, start 50, length 900
    // and area 0..800 give max(0, min(50, -100)) = 0.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

}  // namespace

std::string strPlacementSection(const std::string& caption) {
    const std::size_t cut = caption.find(" - ");
    // A caption without the separator is used whole: "Model - a.mdl" gives "Model Form", and
    // "About" gives "About Form".
    return (cut == std::string::npos ? caption : caption.substr(0, cut)) + " Form";
}

WindowPlacement placementRead(const IniFile& settings, const std::string& section, bool sizeable,
                              const WindowPlacement& current, const ScreenArea& screen,
                              const FrameMargins& frame) {
    WindowPlacement p = current;
    if (sizeable) {
        p.width = settings.readInteger(section, "Width", kDefaultWindowWidth);
        p.height = settings.readInteger(section, "Height", kDefaultWindowHeight);
    }
    // Fitting before centring means the centred default is based on the size the window will
    // really have.
    p = placementFit(p, screen, frame);
    // Centred with the frame as whole pixels, truncated toward zero.
    const int outerWidth = p.width + frame.left + frame.right;
    const int outerHeight = p.height + frame.top + frame.bottom;
    const int centredTop = screen.top + static_cast<int>(screen.height / 2.0 - outerHeight / 2.0);
    const int centredLeft = screen.left + static_cast<int>(screen.width / 2.0 - outerWidth / 2.0);
    p.top = settings.readInteger(section, "Top", centredTop);
    p.left = settings.readInteger(section, "Left", centredLeft);
    p = placementFit(p, screen, frame);
    const int state = settings.readInteger(section, "WindowState", kWindowStateNormal);
    // Any other stored value, minimised or out of range, becomes normal.
    p.windowState = state == kWindowStateMaximised ? kWindowStateMaximised : kWindowStateNormal;
    return p;
}

WindowPlacement placementFit(const WindowPlacement& placement, const ScreenArea& screen,
                             const FrameMargins& frame) {
    WindowPlacement p = placement;
    if (screen.width <= 0 || screen.height <= 0) {
        return p;
    }
    const int horizontal = frame.left + frame.right;
    const int vertical = frame.top + frame.bottom;
    p.width = std::clamp(p.width, 1, std::max(1, screen.width - horizontal));
    p.height = std::clamp(p.height, 1, std::max(1, screen.height - vertical));
    p.top = clampStart(p.top, p.height + vertical, screen.top, screen.height);
    p.left = clampStart(p.left, p.width + horizontal, screen.left, screen.width);
    return p;
}

void placementWrite(IniFile& settings, const std::string& section, const WindowPlacement& placement,
                    bool sizeable) {
    if (placement.windowState == kWindowStateNormal) {
        settings.writeInteger(section, "Top", placement.top);
        settings.writeInteger(section, "Left", placement.left);
        if (sizeable) {
            settings.writeInteger(section, "Width", placement.width);
            settings.writeInteger(section, "Height", placement.height);
        }
    }
    settings.writeInteger(section, "WindowState", placement.windowState);
}

}  // namespace vantorell
