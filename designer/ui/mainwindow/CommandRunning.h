#pragma once
// How the main window's commands show a dialog or wait for a program.

#include <functional>
#include <string>

class QWidget;

namespace vantorell {

// Shows a modeless dialog in front, when it exists.
void nulDialogShow(QWidget* dialog);

// Runs a command that waits for a program with the window disabled; what it raises is shown
// under the caption once the window is enabled again.
void nulRunWithWindowDisabled(QWidget& window, const std::string& caption,
                              const std::function<void()>& command);

}  // namespace vantorell
