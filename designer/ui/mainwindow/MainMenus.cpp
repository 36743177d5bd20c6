/*
 * Builds the main window's hidden menu bar with its File and Help items, a menu tool bar that
 * shows that menu, and a main tool bar whose buttons trigger the same menu items, all stored in
 * the form's members. The constructor's order is needed: the buttons link to menu items that must
 * already exist, the Import button copies the menu item's enabled state, and the shortcuts go on
 * items already made. Which optional commands show is set later through nulOptionalCommandsShow,
 * which keeps each button, its menu item and the Configuration group in step.
 */
#include "designer/ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "designer/ui/mainwindow/MenuBar.h"
#include "designer/ui/mainwindow/TForm1.h"

namespace vantorell {
namespace {

// Sets the object name as well as the caption; the caption may carry an ampersand for the access
// key, as in "&New".
QAction* menuItem(QMenu* menu, const char* name, const char* caption) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromUtf8(name));
    return item;
}

}  // namespace

MainMenus::MainMenus(TForm1& form) : form_(form) {
    nulMenusCreate();
    nulMainToolBarCreate();
    nulDocumentCommandsConnect();
    nulFileKeysSet();
}

void MainMenus::nulMenusCreate() {
    // The menu tool bar shows the menu, so the menu bar itself never shows.
    form_.mnuMain = new QMenuBar(&form_);
    // Non-native keeps the bar an ordinary widget in the window on platforms that have a global
    // menu bar.
    form_.mnuMain->setNativeMenuBar(false);
    form_.mnuMain->hide();
    QMenuBar* bar = form_.mnuMain;
    bar->setObjectName(QStringLiteral("mnuMain"));

    form_.mnuFile = bar->addMenu(QStringLiteral("&File"));
    form_.mnuFile->setObjectName(QStringLiteral("mnuFile"));
    form_.mnuFile->menuAction()->setStatusTip(QStringLiteral("Application & file actions"));
    form_.mnuFileNew = menuItem(form_.mnuFile, "mnuFileNew", "&New");
    form_.mnuFileOpen = menuItem(form_.mnuFile, "mnuFileOpen", "&Open...");
    // Reopen is a submenu, and no items are added to it here.
    form_.mnuFileReopen = form_.mnuFile->addMenu(QStringLiteral("&Reopen"));
    form_.mnuFileReopen->setObjectName(QStringLiteral("mnuFileReopen"));
    form_.mnuFile->addSeparator();
    form_.mnuFileImport = menuItem(form_.mnuFile, "mnuFileImport", "&Import...");
    form_.mnuFile->addSeparator();
    form_.mnuFileSave = menuItem(form_.mnuFile, "mnuFileSave", "&Save");
    form_.mnuFileSaveAs = menuItem(form_.mnuFile, "mnuFileSaveAs", "Save &As...");
    form_.mnuFile->addSeparator();
    form_.mnuFileConvertModelToCube = menuItem(form_.mnuFile, "mnuFileConvertModelToCube",
                                               "Generate Points from Vantorell Model...");
    form_.mnuFileConvertCubeToModel = menuItem(form_.mnuFile, "mnuFileConvertCubeToModel",
                                               "Extract Vantorell Model from Cube...");
    form_.mnuFileSendModel = menuItem(form_.mnuFile, "mnuFileSendModel", "Send Model to Server...");
    form_.mnuFileReceiveCube =
        menuItem(form_.mnuFile, "mnuFileReceiveCube", "Retrieve Cube from Server...");
    // This separator is kept in a member so it can be hidden together with Configuration.
    form_.N5 = form_.mnuFile->addSeparator();
    form_.N5->setObjectName(QStringLiteral("N5"));
    form_.mnuFileConfiguration =
        menuItem(form_.mnuFile, "mnuFileConfiguration", "&Configuration...");
    form_.mnuFile->addSeparator();
    form_.mnuFileCheckVantorellUpdates =
        menuItem(form_.mnuFile, "mnuFileCheckVantorellUpdates", "Check for Vantorell Updates...");
    form_.mnuFile->addSeparator();
    form_.mnuFileExit = menuItem(form_.mnuFile, "mnuFileExit", "E&xit");

    form_.mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    form_.mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    form_.mnuHelp->menuAction()->setStatusTip(QStringLiteral("Assistance actions"));
    form_.mnuHelpHelp = menuItem(form_.mnuHelp, "mnuHelpHelp", "&Help Contents...");
    form_.mnuHelp->addSeparator();
    form_.mnuHelpAbout = menuItem(form_.mnuHelp, "mnuHelpAbout", "&About...");

    form_.mbrMainMenus = new TMenuBar(&form_);
    form_.addToolBar(Qt::TopToolBarArea, form_.mbrMainMenus);
    // The break puts the next tool bar added, the main buttons, on a row of its own below the menu
    // tool bar.
    form_.addToolBarBreak(Qt::TopToolBarArea);
    form_.mbrMainMenus->setMenu(form_.mnuMain);
}

void MainMenus::nulMainToolBarCreate() {
    form_.tbrMainButtons = form_.addToolBar(QStringLiteral("Main"));
    form_.tbrMainButtons->setObjectName(QStringLiteral("tbrMainButtons"));
    form_.tbrMainButtons->setMovable(false);
    // Text only: the buttons are made with captions and no icons.
    form_.tbrMainButtons->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // A button shows a short caption, hints at its command, and runs its menu item.
    auto button = [this](const char* name, const char* caption, const char* hint, QAction* item) {
        QAction* b = form_.tbrMainButtons->addAction(QString::fromUtf8(caption));
        b->setObjectName(QString::fromUtf8(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setStatusTip(b->toolTip());
        // The button triggers the menu item rather than a handler, so each command is connected
        // once, on the item, and both ways run the same code.
        connect(b, &QAction::triggered, item, &QAction::trigger);
        return b;
    };
    form_.tbnFileNew =
        button("tbnFileNew", "New", "Create a new Vantorell Model", form_.mnuFileNew);
    form_.tbnFileOpen =
        button("tbnFileOpen", "Open", "Open an existing Vantorell Model", form_.mnuFileOpen);
    form_.tbnFileImport = button("tbnFileImport", "Import",
                                 "Import from an existing Vantorell Model", form_.mnuFileImport);
    form_.tbrMainButtons->addSeparator();
    form_.tbnFileSave =
        button("tbnFileSave", "Save", "Save the current Vantorell Model under the same name",
               form_.mnuFileSave);
    form_.tbnFileSaveAs =
        button("tbnFileSaveAs", "Save As",
               "Save the current Vantorell Model under a different name", form_.mnuFileSaveAs);
    form_.tbrMainButtons->addSeparator();
    form_.tbnFileConvertModelToCube =
        button("tbnFileConvertModelToCube", "Generate Points",
               "Generate Points from Vantorell Model", form_.mnuFileConvertModelToCube);
    form_.tbnFileConvertCubeToModel =
        button("tbnFileConvertCubeToModel", "Extract", "Extract Vantorell Model from Cube",
               form_.mnuFileConvertCubeToModel);
    form_.tbnFileSendModel =
        button("tbnFileSendModel", "Send Model",
               "Send a Vantorell Model to the server for generation", form_.mnuFileSendModel);
    form_.tbnFileReceiveCube =
        button("tbnFileReceiveCube", "Retrieve Cube", "Retrieve a generated cube from the server",
               form_.mnuFileReceiveCube);
    // Kept like the menu's N5 so the separator before Configuration can hide together with it.
    form_.ToolButton5 = form_.tbrMainButtons->addSeparator();
    form_.ToolButton5->setObjectName(QStringLiteral("ToolButton5"));
    form_.tbnConfiguration = button("tbnConfiguration", "Configuration",
                                    "Configure application settings", form_.mnuFileConfiguration);
}

void MainMenus::nulFileKeysSet() {
    // The desktop's keys for the File commands; where the platform names none, the common ones.
    // The menu bar never shows, so the window carries them.
    const auto keys = [this](QAction* item, QKeySequence::StandardKey key, QKeyCombination common) {
        // keyBindings gives the platform's list for the standard key, which may hold several
        // sequences or none.
        QList<QKeySequence> sequences = QKeySequence::keyBindings(key);
        if (sequences.isEmpty()) {
            // Example: where keyBindings returns nothing for SaveAs, Save As gets Ctrl+Shift+S
            // alone.
            sequences = {QKeySequence(common)};
        }
        item->setShortcuts(sequences);
        // Qt fires an action's shortcut only while the action is in a visible widget, and the
        // window is one.
        form_.addAction(item);
    };
    keys(form_.mnuFileNew, QKeySequence::New, Qt::CTRL | Qt::Key_N);
    keys(form_.mnuFileOpen, QKeySequence::Open, Qt::CTRL | Qt::Key_O);
    keys(form_.mnuFileSave, QKeySequence::Save, Qt::CTRL | Qt::Key_S);
    keys(form_.mnuFileSaveAs, QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    keys(form_.mnuFileExit, QKeySequence::Quit, Qt::CTRL | Qt::Key_Q);
}

void MainMenus::nulDocumentCommandsConnect() {
    connect(form_.mnuFileNew, &QAction::triggered, this, [this] { form_.mnuFileNewClick(); });
    connect(form_.mnuFileOpen, &QAction::triggered, this, [this] { form_.mnuFileOpenClick(); });
    connect(form_.mnuFileImport, &QAction::triggered, this, [this] { form_.mnuFileImportClick(); });
    connect(form_.mnuFileSave, &QAction::triggered, this, [this] { form_.mnuFileSaveClick(); });
    // Save As calls flgFileSaveAs directly, and its result is dropped here.
    connect(form_.mnuFileSaveAs, &QAction::triggered, this, [this] { form_.flgFileSaveAs(); });
    // close() sends the window a close event, the same path the title bar's close box takes.
    connect(form_.mnuFileExit, &QAction::triggered, this, [this] { form_.close(); });
    // Import needs its dialog; the start-up enables it once the dialog is there.
    form_.mnuFileImport->setEnabled(form_.importDialog != nullptr);
    // The button is a separate action, so its enabled state is copied here; enabling Import later
    // must set both.
    form_.tbnFileImport->setEnabled(form_.mnuFileImport->isEnabled());
}

void MainMenus::nulOptionalCommandsShow(const OptionalCommands& shown) {
    // Each pair is a button, then its menu item, in the same order as flags; a new optional
    // command goes into both arrays at the same index.
    const std::pair<QAction*, QAction*> mirrored[] = {
        {form_.tbnFileConvertModelToCube, form_.mnuFileConvertModelToCube},
        {form_.tbnFileConvertCubeToModel, form_.mnuFileConvertCubeToModel},
        {form_.tbnFileSendModel, form_.mnuFileSendModel},
        {form_.tbnFileReceiveCube, form_.mnuFileReceiveCube},
    };
    const bool flags[] = {shown.generatePoints, shown.extractModelFromCube, shown.sendModel,
                          shown.retrieveCube};
    for (std::size_t i = 0; i < std::size(flags); ++i) {
        mirrored[i].first->setVisible(flags[i]);
        // QAction::isVisible reads the action's own flag, so the menu item gets flags[i] even
        // while the tool bar itself is hidden.
        mirrored[i].second->setVisible(mirrored[i].first->isVisible());
    }
    // Configuration holds the server settings, so it goes with Retrieve Cube.
    form_.tbnConfiguration->setVisible(form_.tbnFileReceiveCube->isVisible() ||
                                       form_.mnuFileReceiveCube->isVisible());
    for (QAction* follower : {form_.ToolButton5, form_.mnuFileConfiguration, form_.N5}) {
        follower->setVisible(form_.tbnConfiguration->isVisible());
    }
}

}  // namespace vantorell
