#pragma once
// frmMain: the designer's main window. It holds the fields the editors, the document commands
// and the server dialogs share, the window's creation, first showing, close query and
// destruction, and owns the parts it is made of: the main menu and tool bar (MainMenus), the
// reopen list (ReopenMenu), the editor panes (MainPanes), and the shell and generator
// commands. The document commands (File New, Open, Save, ...) are its own, through
// DocumentCommands. The widgets the parts build stay reachable as the form's members.

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>

#include "designer/editing/DocumentCommands.h"
#include "designer/editing/EditorState.h"
#include "designer/settings/DesignerSettings.h"
#include "platform/IniFile.h"

class QAction;
class QComboBox;
class QHeaderView;
class QLabel;
class QListView;
class QMenu;
class QMenuBar;
class QStringListModel;
class QTabWidget;
class QTableView;
class QToolBar;
class QTreeView;

namespace vantorell {

class BlockedCloseFilter;
class GeneratorCommands;
class GridView;
class MainMenus;
class MainPanes;
class NodeTreeView;
class OverlayComboBox;
class PanelSplitter;
class ReopenMenu;
class ShellCommands;
class TMenuBar;

// The transfer settings of the server dialogs ("File Transfer") and the debug masks handed to
// the model file routines and the cube extraction are fields of the main window, and so are
// the current file, the change digest and the work folder of the document commands.
class TForm1 : public QMainWindow,
               public TransferSettings,
               public DebugMasks,
               public DocumentCommands {
    Q_OBJECT
public:
    // `programFolder` ends in "/"; the program passes the folder of its executable.
    explicit TForm1(const std::string& programFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    // Folders and files, set at creation. The settings folder holds "Vantorell.ini" and the
    // logs: the program folder, or the user's when the program folder cannot be written.
    std::string strProgramFolder;
    std::string strSettingsFolder;
    std::string strHelpFile;
    std::unique_ptr<IniFile> iniSettings;

    // The editors' working copy (the tree, the measures grid, their lists), with the
    // requested points and copies of the program folder and the debug masks.
    EditorState editors;

    // The first command-line argument: a model file to open at the first showing.
    std::string strCommandLineFile;

    // Set at the end of creation, cleared at the first showing.
    bool flgFirstShow = false;

    // Main menu, shown by the menu tool bar in the menu bar's place.
    QMenuBar* mnuMain = nullptr;
    TMenuBar* mbrMainMenus = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QMenu* mnuFileReopen = nullptr;
    QAction* mnuFileImport = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* mnuFileConvertModelToCube = nullptr;
    QAction* mnuFileConvertCubeToModel = nullptr;
    QAction* mnuFileSendModel = nullptr;
    QAction* mnuFileReceiveCube = nullptr;
    QAction* N5 = nullptr;
    QAction* mnuFileConfiguration = nullptr;
    QAction* mnuFileCheckVantorellUpdates = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpHelp = nullptr;
    QAction* mnuHelpAbout = nullptr;

    // Main tool bar; each button runs its menu item.
    QToolBar* tbrMainButtons = nullptr;
    QAction* tbnFileNew = nullptr;
    QAction* tbnFileOpen = nullptr;
    QAction* tbnFileImport = nullptr;
    QAction* tbnFileSave = nullptr;
    QAction* tbnFileSaveAs = nullptr;
    QAction* tbnFileConvertModelToCube = nullptr;
    QAction* tbnFileConvertCubeToModel = nullptr;
    QAction* tbnFileSendModel = nullptr;
    QAction* tbnFileReceiveCube = nullptr;
    QAction* ToolButton5 = nullptr;
    QAction* tbnConfiguration = nullptr;

    // Editor panes: dimensions and categories (upper left), measures (upper right), and
    // the measure values and irregularities pages (lower).
    QWidget* pnlTop = nullptr;
    QWidget* pnlDimsCats = nullptr;
    QToolBar* tbrDimsCatsButtons = nullptr;
    QHeaderView* HeaderControl1 = nullptr;
    QWidget* pnlDimsCatsSubSub = nullptr;
    NodeTreeView* tvwDimsCats = nullptr;
    QListView* lvwDimsCats = nullptr;
    PanelSplitter* sprVertSplitter = nullptr;
    QWidget* pnlMeasures = nullptr;
    GridView* sgdMeasures = nullptr;
    PanelSplitter* sprHorzSplitter = nullptr;
    QTabWidget* pclValues = nullptr;
    QWidget* tstMeasureValues = nullptr;
    QToolBar* tbrMeasureValuesButtons = nullptr;
    QComboBox* cbxMeasureValuesScale = nullptr;
    GridView* sgdMeasureValues = nullptr;
    // Shown over the measure values when the group lies below a category at 0 %.
    QLabel* lblMeasureValuesNotKept = nullptr;
    // Shown in the lower panel's place while it is hidden: why.
    QLabel* lblValuesPanelHidden = nullptr;
    QWidget* tstIrregularities = nullptr;
    GridView* sgdIrregularities = nullptr;

    // The measure values tool buttons, in the tool bar's order (the scale list and its labels
    // between Random and Zoom in), and the pop-up menu on the grid.
    QAction* tbnMeasureValuesLockAll = nullptr;
    QAction* tbnMeasureValuesUnlockAll = nullptr;
    QAction* tbnMeasureValuesShowPos = nullptr;
    QAction* tbnMeasureValuesShowNeg = nullptr;
    QAction* tbnMeasureValuesLevel = nullptr;
    QAction* tbnMeasureValuesRising = nullptr;
    QAction* tbnMeasureValuesFalling = nullptr;
    QAction* tbnMeasureValuesCurvingUp = nullptr;
    QAction* tbnMeasureValuesCurvingDown = nullptr;
    QAction* tbnMeasureValuesPeak = nullptr;
    QAction* tbnMeasureValuesValley = nullptr;
    QAction* tbnMeasureValuesRandom = nullptr;
    QAction* tbnMeasureValuesScaleZoomIn = nullptr;
    QAction* tbnMeasureValuesScaleZoomOut = nullptr;
    QMenu* pmuMeasureValues = nullptr;
    QAction* pmuMeasureValuesEditItem = nullptr;

    // The irregularities editor's preset buttons (a separator after Reset), its pop-up menu
    // and the family list laid over its cells.
    QToolBar* tbrIrregularitiesButtons = nullptr;
    QAction* btnIrregularitiesReset = nullptr;
    QAction* btnIrregularitiesPercentNone = nullptr;
    QAction* btnIrregularitiesPercentHalf = nullptr;
    QAction* btnIrregularitiesPercentFull = nullptr;
    QMenu* pmuIrregularities = nullptr;
    QAction* pmuIrregularitiesEditItem = nullptr;
    OverlayComboBox* cbxIrregularitiesFamily = nullptr;

    // The tree editor's tool buttons, in the tool bar's order (separators between Remove and
    // Move up, and between Move right and Expand all), and its pop-up menu on the tree and
    // the code list, whose entries but the first run the buttons.
    QAction* tbnDimsCatsAddSibling = nullptr;
    QAction* tbnDimsCatsAddChild = nullptr;
    QAction* tblDimsCatsInsertSibling = nullptr;
    QAction* tbnDimsCatsRem = nullptr;
    QAction* tbnDimsCatsMoveUp = nullptr;
    QAction* tbnDimsCatsMoveDown = nullptr;
    QAction* tbnDimsCatsMoveLeft = nullptr;
    QAction* tbnDimsCatsMoveRight = nullptr;
    QAction* tbnDimsCatsExpandAll = nullptr;
    QAction* tbnDimsCatsCollapseAll = nullptr;
    QMenu* pmuDimsCats = nullptr;
    QAction* pmuDimsCatsEditItem = nullptr;

    // The measures editor's tool buttons, in the tool bar's order (a separator between Remove
    // and Move up; the select buttons stay hidden), its pop-up menu on the grid, whose entries
    // but the first run the buttons, and the lists laid over its list cells.
    QToolBar* tbrMeasuresButtons = nullptr;
    QAction* tbnMeasureAdd = nullptr;
    QAction* tbnMeasureInsert = nullptr;
    QAction* tbnMeasureRem = nullptr;
    QAction* tbnMeasureMoveUp = nullptr;
    QAction* tbnMeasureMoveDown = nullptr;
    QAction* tbnMeasureSelectAll = nullptr;
    QAction* tbnMeasureDeselectAll = nullptr;
    QMenu* pmuMeasures = nullptr;
    QAction* pmuMeasuresEditItem = nullptr;
    OverlayComboBox* cbxMeasuresType = nullptr;
    OverlayComboBox* cbxMeasuresIrregType = nullptr;
    OverlayComboBox* cbxMeasuresSourceMeasure = nullptr;
    OverlayComboBox* cbxMeasuresWeightingDimension = nullptr;

    // The reopen list of the File menu takes a file.
    void nulMainMenuReopenListAddItem(const std::string& path) override;

    // The Extract Model from Cube dialog, shown by its command; none until it exists.
    QWidget* extractDialog = nullptr;

    // The About box, shown by its command; none until it exists.
    QWidget* aboutDialog = nullptr;

    // Caption "Vantorell - <file name>".
    void nulCaptionSet(const std::string& fileName) override;

signals:
    // The close query allowed the window to close.
    void formClosed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormDestroy();
    void nulSettingsWriteAtExit();

    std::unique_ptr<MainMenus> menus_;
    std::unique_ptr<ReopenMenu> reopenMenu_;
    std::unique_ptr<ShellCommands> shellCommands_;
    std::unique_ptr<GeneratorCommands> generatorCommands_;
    std::unique_ptr<MainPanes> panes_;
    // A window manager's close while a modal box holds the window, which Qt would drop.
    std::unique_ptr<BlockedCloseFilter> blockedCloseFilter_;
};

}  // namespace vantorell
