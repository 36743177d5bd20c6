#pragma once
// The designer's main window in a fresh program folder, shown and active (File New has run at
// its first showing), with scripted messages and file dialogs; what a user does in it.

#include <string>

#include "designer/ui/mainwindow/TForm1.h"
#include "platform/FileDialogService.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestMessages.h"

class QAction;

namespace vantorell::test {

class ShownWindow {
public:
    ShownWindow();

    // Clicks the action's tool button, whichever tool bar holds it, and lets events run.
    void click(QAction* button);
    // The first node of the name in the tree's order; a failure when there is none.
    TreeNode* named(const std::string& name) const;

    TempFolder program;
    TestMessages messages;
    ScriptedFileDialogService dialogs;
    ScopedFileDialogService dialogScope{dialogs};
    TForm1 form{program.path()};
    NodeTree& tree = form.editors.tvwDimsCats;
};

}  // namespace vantorell::test
