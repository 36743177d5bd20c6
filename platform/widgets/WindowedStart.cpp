/*
 * Starts the QApplication only when a display is named. While the application is made, Qt's
 * messages go to a holding handler. A fatal message, which is Qt giving up on the display, prints
 * the prepared failure line and exits at once; the other messages are replayed to the earlier
 * handler once the application exists, and then the desktop services are installed.
 */
#include "platform/widgets/WindowedStart.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/widgets/DesktopServices.h"

namespace vantorell {
namespace {

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is unset and one that is set but empty are both treated as absent.
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// What Qt was asked to open, for the line of a failed start.
std::string whatWasNamed() {
    // An explicit platform wins, then Wayland, then X; these are the same three names displayNamed
    // checks.
    if (const char* platform = variable("QT_QPA_PLATFORM")) {
        return std::string("the window platform \"") + platform + "\"";
    }
    if (const char* display = variable("WAYLAND_DISPLAY")) {
        return std::string("the display \"") + display + "\"";
    }
    if (const char* display = variable("DISPLAY")) {
        return std::string("the display \"") + display + "\"";
    }
    return "the display";
}

// Qt's messages while the application object is made: held back, and shown after it was
// made, or replaced by the one line when Qt gives up.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> held;
std::string failureLine;
int failureExit = 1;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // _exit skips atexit handlers and static destructors, so nothing of the half-made
        // application runs on the way out; failureLine already ends in a newline.
        std::fputs(failureLine.c_str(), stderr);
        ::_exit(failureExit);
    }
    // A null category is kept as an empty string, so the replay can hand a valid pointer back.
    held.push_back({type, context.category != nullptr ? context.category : "", text});
}

}  // namespace

bool displayNamed() {
    return variable("QT_QPA_PLATFORM") || variable("DISPLAY") || variable("WAYLAND_DISPLAY");
}

std::unique_ptr<QApplication> startWindowedApplication(int& argc, char** argv,
                                                       const std::string& program,
                                                       int failureStatus) {
    const std::string needed = program + ": a display is needed to show this window";
    if (!displayNamed()) {
        std::fprintf(stderr, "%s, and none is set (DISPLAY, WAYLAND_DISPLAY)\n", needed.c_str());
        return nullptr;
    }
    failureLine = needed + ", and " + whatWasNamed() + " cannot be opened\n";
    failureExit = failureStatus;
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    // The previous handler is restored before the replay, so the held messages reach it and not
    // holdMessage again.
    qInstallMessageHandler(previous);
    for (const HeldMessage& m : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.c_str());
        // When no previous handler was returned, the held messages are dropped.
        if (previous != nullptr) {
            previous(m.type, context, m.text);
        }
    }
    // Cleared so that a later call starts with an empty hold.
    held.clear();
    installDesktopServices();
    return app;
}

}  // namespace vantorell
