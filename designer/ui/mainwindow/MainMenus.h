#pragma once
// The main window's main menu (shown by the menu tool bar) and its main tool bar, whose
// buttons run the menu's items. The document commands and Exit are wired here; which of the
// optional commands show is set at start-up.

#include <QObject>

#include "designer/settings/DesignerSettings.h"

namespace vantorell {

class TForm1;

class MainMenus : public QObject {
public:
    // Fills the form's menu and main tool bar members.
    explicit MainMenus(TForm1& form);

    // The four optional commands, with Configuration and its separators beside Retrieve Cube.
    void nulOptionalCommandsShow(const OptionalCommands& shown);

private:
    void nulMenusCreate();
    void nulMainToolBarCreate();
    void nulDocumentCommandsConnect();
    void nulFileKeysSet();

    TForm1& form_;
};

}  // namespace vantorell
