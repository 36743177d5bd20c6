#pragma once
// An X display of the test's own, and a client on it that acts as a window manager does:
// it finds a program's top-level windows and sends them the close request of a title bar's
// close button. A real window manager can run on the display as well (WindowManagerProcess).

#include <QProcess>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace vantorell::test {

// Xvfb on a display number it picks itself, reached only through its local socket; ended
// with the object.
class XvfbDisplay {
public:
    // `screen` as Xvfb takes it: "<width>x<height>x<depth>".
    explicit XvfbDisplay(const std::string& screen = "1280x1024x24");
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":<number>" once the server accepts clients, else empty (failure() says why).
    const std::string& name() const { return name_; }
    const std::string& failure() const { return failure_; }

private:
    QProcess server_;
    std::string name_;
    std::string failure_;
};

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct TopLevelWindow {
    std::uint32_t id = 0;
    std::string title;
    bool mapped = false;
    WindowRect client;  // the window itself, on the screen
    // What stands on the screen for it: the window manager's frame around it, or the window
    // itself where no window manager frames it.
    WindowRect frame;
};

// openbox on the display, with a home folder of its own; ended with the object.
class WindowManagerProcess {
public:
    WindowManagerProcess(const std::string& display, const std::string& home);
    ~WindowManagerProcess();
    WindowManagerProcess(const WindowManagerProcess&) = delete;
    WindowManagerProcess& operator=(const WindowManagerProcess&) = delete;

    // Empty once it manages the display (it has named itself on the root window), else why
    // not.
    const std::string& failure() const { return failure_; }

private:
    QProcess process_;
    std::string failure_;
};

class WindowManagerClient {
public:
    explicit WindowManagerClient(const std::string& display);
    ~WindowManagerClient();
    WindowManagerClient(const WindowManagerClient&) = delete;
    WindowManagerClient& operator=(const WindowManagerClient&) = delete;

    bool connected() const;

    // Waits until `ready` holds for the top-level windows of process `pid` (by their
    // _NET_WM_PID), read again whenever a top-level window is created, mapped or changed.
    // False when the deadline passed first; `windows` then holds what was seen last.
    bool waitForWindows(std::int64_t pid,
                        const std::function<bool(const std::vector<TopLevelWindow>&)>& ready,
                        std::vector<TopLevelWindow>& windows, std::chrono::milliseconds deadline);

    // Sends the window WM_DELETE_WINDOW, as a window manager does when the user clicks its
    // close button; false when the window does not list that protocol (a window manager
    // would then kill the client) or the request could not be sent.
    bool sendClose(std::uint32_t window);

    // Waits until a window manager has named itself on the root window
    // (_NET_SUPPORTING_WM_CHECK); false when the deadline passed first.
    bool waitForWindowManager(std::chrono::milliseconds deadline);

private:
    // Lets the events that came in go, then waits for more until `end`; false once `end`
    // has passed or the connection broke.
    bool waitForEvents(std::chrono::steady_clock::time_point end);
    WindowRect rectOf(std::uint32_t window);
    std::uint32_t atom(const char* name);
    std::vector<TopLevelWindow> windowsOf(std::int64_t pid);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
};

}  // namespace vantorell::test
