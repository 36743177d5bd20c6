#include "designer/ui/mainwindow/CommandRunning.h"

#include <QWidget>
#include <exception>

#include "platform/MessageService.h"

namespace vantorell {

void nulDialogShow(QWidget* dialog) {
    if (dialog != nullptr) {
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    }
}

void nulRunWithWindowDisabled(QWidget& window, const std::string& caption,
                              const std::function<void()>& command) {
    window.setEnabled(false);
    std::string failure;
    try {
        command();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // Enabled again before the message, also when the program could not be started.
    window.setEnabled(true);
    if (!failure.empty()) {
        showMessage(caption, failure, MessageIcon::Error);
    }
}

}  // namespace vantorell
