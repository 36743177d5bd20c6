/*
 * Restores, fits and saves a window's position, size and state in the settings file, under a
 * section found from the window's title. The geometry rules live in placementRead, placementFit
 * and placementWrite; this file gives them the window's current geometry, its screen's available
 * area and the width of its frame, then applies what comes back. Load and save end by processing
 * pending events.
 */
#include "designer/ui/mainwindow/FormPlacementWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "designer/settings/FormPlacement.h"
#include "platform/eventloop/EventLoop.h"

namespace vantorell {
namespace {

bool isSizeable(const QWidget& window) {
    // A window whose minimum and maximum sizes are equal has a fixed size, which is never read,
    // changed or treated as sizeable.
    return window.minimumSize() != window.maximumSize();
}

// Falls back to the primary screen; with no screen at all an empty area goes to the placement
// rules.
ScreenArea availableArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return {};
    }
    const QRect r = screen->availableGeometry();
    return {r.x(), r.y(), r.width(), r.height()};
}

// Each margin is the distance between the frame and the client area: an outer left of 100 and an
// inner left of 108 give a left margin of 8.
FrameMargins frameOf(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// The section follows the title, so a window whose title changes reads and writes another section.
std::string sectionOf(const QWidget& window) {
    return strPlacementSection(window.windowTitle().toStdString());
}

}  // namespace

void nulFormPlacementLoad(QWidget& window, const IniFile& settings) {
    const bool sizeable = isSizeable(window);
    WindowPlacement current;
    current.left = window.x();
    current.top = window.y();
    current.width = window.width();
    current.height = window.height();
    const WindowPlacement p = placementRead(settings, sectionOf(window), sizeable, current,
                                            availableArea(window), frameOf(window));
    if (sizeable) {
        window.resize(p.width, p.height);
    }
    window.move(p.left, p.top);
    // Only a saved maximised state is restored; any other state opens as normal.
    window.setWindowState(p.windowState == kWindowStateMaximised ? Qt::WindowMaximized
                                                                 : Qt::WindowNoState);
    processMessages();
}

void nulFormPlacementFit(QWidget& window) {
    // A maximised, minimised or full-screen window is left as it is.
    if (window.windowState() != Qt::WindowNoState) {
        return;
    }
    const WindowPlacement current{window.x(), window.y(), window.width(), window.height(),
                                  kWindowStateNormal};
    const WindowPlacement p = placementFit(current, availableArea(window), frameOf(window));
    // Resizes and moves only when the fitted values differ, so a window that already fits gets no
    // resize or move.
    if (isSizeable(window) && (p.width != current.width || p.height != current.height)) {
        window.resize(p.width, p.height);
    }
    if (p.left != current.left || p.top != current.top) {
        window.move(p.left, p.top);
    }
}

void nulFormPlacementSave(QWidget& window, IniFile& settings) {
    WindowPlacement p;
    const Qt::WindowStates state = window.windowState();
    // A minimised or maximised window saves just its state, leaving the position and size at
    // WindowPlacement's defaults; full screen is saved as maximised.
    if (state & Qt::WindowMinimized) {
        p.windowState = kWindowStateMinimised;
    } else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        p.windowState = kWindowStateMaximised;
    } else {
        p.left = window.x();
        p.top = window.y();
        p.width = window.width();
        p.height = window.height();
    }
    placementWrite(settings, sectionOf(window), p, isSizeable(window));
    processMessages();
}

}  // namespace vantorell
