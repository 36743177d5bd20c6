#include "designer/ui/mainwindow/TForm1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QWindow>

#include "designer/editing/Caption.h"
#include "designer/settings/DesignerFolders.h"
#include "designer/settings/StartupLog.h"
#include "designer/settings/WorkFolder.h"
#include "designer/ui/mainwindow/FormPlacementWindow.h"
#include "designer/ui/mainwindow/GeneratorCommands.h"
#include "designer/ui/mainwindow/HtmlHelpApi.h"
#include "designer/ui/mainwindow/MainMenus.h"
#include "designer/ui/mainwindow/MainPanes.h"
#include "designer/ui/mainwindow/PanelSplitter.h"
#include "designer/ui/mainwindow/ReopenMenu.h"
#include "designer/ui/mainwindow/ShellCommands.h"
#include "designer/ui/views/GridBitmaps.h"
#include "designer/ui/views/GridView.h"
#include "designer/ui/views/NodeTreeView.h"
#include "designer/ui/views/OverlayComboBox.h"
#include "platform/FileSystem.h"
#include "platform/MessageService.h"
#include "platform/ProgramFolder.h"
#include "platform/eventloop/TerminationRequest.h"
#include "platform/widgets/BlockedCloseFilter.h"

namespace vantorell {

TForm1::TForm1(const std::string& programFolder, QWidget* parent)
    : QMainWindow(parent),
      DocumentCommands(editors),
      strProgramFolder(withTrailingSlash(programFolder)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vantorell"));
    menus_ = std::make_unique<MainMenus>(*this);
    reopenMenu_ = std::make_unique<ReopenMenu>(
        *mnuFileReopen, [this](const std::string& path) { mnuFileReopenNClick(path); });
    shellCommands_ = std::make_unique<ShellCommands>(*this);
    generatorCommands_ = std::make_unique<GeneratorCommands>(*this);
    panes_ = std::make_unique<MainPanes>(*this);
    FormCreate();
    // Such a close never reaches closeEvent; it is handled as closeEvent handles a close
    // while blocked.
    blockedCloseFilter_ = std::make_unique<BlockedCloseFilter>(this, requestTermination);
}

TForm1::~TForm1() {
    FormDestroy();
    // The views go before the working copy they show, which is a member.
    panes_.reset();
}

void TForm1::FormCreate() {
    const DesignerFolders folders = designerFoldersFind(strProgramFolder);
    strSettingsFolder = folders.settingsFolder;
    strWorkFolder = folders.workFolder;
    iniSettings = std::make_unique<IniFile>(strSettingsFolder + kSettingsFileName,
                                            folders.settingsDefaultsFile);
    strHelpFile = fneHelpFileFind(strProgramFolder);
    cbxMeasureValuesScale->setCurrentIndex(0);
    editors.intMeasureValuesScaleIndex = 0;

    // Only our own logs go, and before the first line, so the log shows every step.
    nulDesignerLogsDelete(strSettingsFolder);
    nulStartupLogAppend(strSettingsFolder, kStartupApplicationSetup);
    for (const std::string& line : designerFoldersLogLines(folders)) {
        nulStartupLogAppend(strSettingsFolder, line);
    }
    nulStartupLogAppend(strSettingsFolder, kStartupApplicationCleanup);

    nulWorkFolderCreate(strWorkFolder);
    nulStartupLogAppend(strSettingsFolder, kStartupCreateTempDirectories);

    nulFormPlacementLoad(*this, *iniSettings);
    nulStartupLogAppend(strSettingsFolder, kStartupFormSetup);

    static_cast<DebugMasks&>(*this) = debugMasksRead(*iniSettings);
    static_cast<DebugMasks&>(editors) = *this;
    editors.strProgramFolder = strProgramFolder;
    editors.strSettingsFolder = strSettingsFolder;
    panes_->nulPanelSizesSet(panelSizesRead(*iniSettings, panes_->nulPanelSizesGet()));

    menus_->nulOptionalCommandsShow(optionalCommandsRead(*iniSettings));

    static_cast<TransferSettings&>(*this) = transferSettingsRead(*iniSettings);

    reopenMenu_->nulMainMenuReopenListLoad(*iniSettings, kReopenListSection);
    nulStartupLogAppend(strSettingsFolder, kStartupInitialValueLoading);

    nulInitializeModel();
    nulStartupLogAppend(strSettingsFolder, kStartupModelInitialization);
    flgFirstShow = true;
}

void TForm1::nulMainMenuReopenListAddItem(const std::string& path) {
    reopenMenu_->nulMainMenuReopenListAddItem(path);
}

void TForm1::nulCaptionSet(const std::string& fileName) {
    // The untitled model lives in no folder of the user's: its name alone.
    const std::string shown =
        fileName == fneGetUntitledFileName() ? extractFileName(fileName) : fileName;
    QString caption =
        QString::fromStdString(strCaptionWithFile(windowTitle().toStdString(), shown));
    // "[*]" would stand for the modified marker; doubled it shows as written.
    caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(caption);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    FormShow();
}

void TForm1::FormShow() {
    if (!flgFirstShow) {
        return;
    }
    // The frame is known once the window is exposed; then the window is fitted to the screen.
    if (QWindow* shown = windowHandle()) {
        shown->installEventFilter(this);
    }
    mnuFileNewClick();
    flgFirstShow = false;
    if (!strCommandLineFile.empty() && fileExists(strCommandLineFile)) {
        flgFileOpen(strCommandLineFile);
    }
}

bool TForm1::FormCloseQuery() {
    nulGridsSaveValues(editors);
    return flgCurrentFileCheckForSave();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        watched->removeEventFilter(this);
        nulFormPlacementFit(*this);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // While a dialog or a message box holds the window, something below waits for the user
    // (a box, a request to the server); a question now could only wait behind it. The close
    // ends the program without asking, the model kept as it was last saved.
    if (terminationRequested() || !isEnabled() || QApplication::activeModalWidget() != nullptr) {
        event->accept();
        requestTermination();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    emit formClosed();
}

void TForm1::FormDestroy() {
    nulHelpCloseAll();
    try {
        nulSettingsWriteAtExit();
    } catch (const IniFileError& error) {
        showMessage("Save Settings",
                    "Could not save the settings to \"" + iniSettings->fileName() + "\".\r\r" +
                        error.what(),
                    MessageIcon::Error);
    }
    nulWorkFolderRemove(strWorkFolder);
    iniSettings.reset();
}

void TForm1::nulSettingsWriteAtExit() {
    reopenMenu_->nulMainMenuReopenListSave(*iniSettings, kReopenListSection);
    transferSettingsWrite(
        *iniSettings, {flgUseProxyInfo, strHTTPProxyAddress, intHTTPProxyPort, strFTPProxyAddress,
                       intFTPProxyPort, flgUsePassiveTransfer});
    panelSizesWrite(*iniSettings, panes_->nulPanelSizesGet());
    nulFormPlacementSave(*this, *iniSettings);
}

}  // namespace vantorell
