/*
 * Wires the Help Contents, About and Check for Vantorell Updates menu items to handlers. Each
 * handler first runs nulGridsSaveValues on the form's editors, then shows the help file, shows the
 * About dialog, or runs the update check with the window disabled.
 */
#include "designer/ui/mainwindow/ShellCommands.h"

#include <QAction>

#include "designer/engineclient/EngineCommands.h"
#include "designer/ui/mainwindow/CommandRunning.h"
#include "designer/ui/mainwindow/HtmlHelpApi.h"
#include "designer/ui/mainwindow/TForm1.h"

namespace vantorell {

ShellCommands::ShellCommands(TForm1& form) : form_(form) {
    // With this as context, the connections end when the object is destroyed.
    connect(form_.mnuHelpHelp, &QAction::triggered, this, [this] { mnuHelpHelpClick(); });
    connect(form_.mnuHelpAbout, &QAction::triggered, this, [this] { mnuHelpAboutClick(); });
    connect(form_.mnuFileCheckVantorellUpdates, &QAction::triggered, this,
            [this] { mnuFileCheckVantorellUpdatesClick(); });
}

void ShellCommands::mnuHelpHelpClick() {
    nulGridsSaveValues(form_.editors);
    nulHelpFileShow(form_.strHelpFile);
}

void ShellCommands::mnuHelpAboutClick() {
    nulGridsSaveValues(form_.editors);
    nulDialogShow(form_.aboutDialog);
}

void ShellCommands::mnuFileCheckVantorellUpdatesClick() {
    nulGridsSaveValues(form_.editors);
    // The check gets the program folder and runs under this caption inside
    // nulRunWithWindowDisabled.
    nulRunWithWindowDisabled(form_, "Check for Vantorell Updates",
                             [this] { nulCheckUpdates(form_.strProgramFolder); });
}

}  // namespace vantorell
