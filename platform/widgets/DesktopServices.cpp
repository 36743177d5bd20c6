/*
 * Makes the desktop's Qt message box, file dialog and help services the built-in ones and installs
 * the runner for pending messages.
 */
#include "platform/widgets/DesktopServices.h"

#include "platform/eventloop/EventLoop.h"
#include "platform/widgets/QtFileDialogService.h"
#include "platform/widgets/QtHelpService.h"
#include "platform/widgets/QtMessageService.h"

namespace vantorell {

void installDesktopServices() {
    // The statics are built on the first call and live until exit, so the pointers handed over
    // below stay valid. A second call hands the same objects over again.
    static QtMessageService messages;
    static QtFileDialogService fileDialogs;
    static QtHelpService help;
    setBuiltInMessageService(&messages);
    setBuiltInFileDialogService(&fileDialogs);
    setBuiltInHelpService(&help);
    installPendingMessagesRunner();
}

}  // namespace vantorell
