#pragma once
// The main window's commands of the shell: Help Contents, About and Check for Vantorell
// Updates. Configuration is the Configuration dialog's, Exit the main menu's.

#include <QObject>

namespace vantorell {

class TForm1;

class ShellCommands : public QObject {
public:
    // Connects the commands to the form's menu items.
    explicit ShellCommands(TForm1& form);

    // Help Contents: the help file in the desktop's viewer.
    void mnuHelpHelpClick();
    // About: shows the About box.
    void mnuHelpAboutClick();
    // Check for Vantorell Updates: the updater, waited for with the window disabled.
    void mnuFileCheckVantorellUpdatesClick();

private:
    TForm1& form_;
};

}  // namespace vantorell
