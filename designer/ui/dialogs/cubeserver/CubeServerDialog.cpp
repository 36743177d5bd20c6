/*
 * Sets up the window behaviour the cube server dialogs share. A derived dialog binds its
 * CubeSession through nulStagesCreate, which builds a CubeStagesView, routes the session's change
 * and close callbacks back to this dialog and connects the main window's command to nulCommandRun.
 * A show requested by the program disables the main window and runs the session's FormShow under
 * the view's guard; a hide runs FormHide, clears the blink flag, refreshes the controls and
 * enables the main window again. Close and Escape are refused while the session's Close is
 * disabled, and nulStagesDelete must run while the session still exists.
 */
#include "designer/ui/dialogs/cubeserver/CubeServerDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QHideEvent>
#include <QShowEvent>
#include <exception>

#include "designer/model/rtnFiles.h"
#include "designer/ui/mainwindow/TForm1.h"
#include "designer/ui/views/DialogPlacement.h"
#include "platform/MessageService.h"

namespace vantorell {

CubeServerDialog::CubeServerDialog(TForm1& main, const char* objectName, const char* caption)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), main_(main) {
    setObjectName(QString::fromUtf8(objectName));
    setWindowTitle(QString::fromUtf8(caption));
    setModal(false);
}

CubeSessionContext CubeServerDialog::sessionContext(TForm1& main) {
    CubeSessionContext context;
    context.strProgramFolder = main.strProgramFolder;
    context.strSettingsFolder = main.strSettingsFolder;
    context.strWorkFolder = main.strWorkFolder;
    context.transfer = &main;
    context.settings = main.iniSettings.get();
    // The cube server's address is read from the settings file on each call, so a session gets the
    // address as it stands when the session is built.
    context.address = cubeServerAddressRead(*main.iniSettings);
    context.intReaderWriterDebugFlags = main.intReaderWriterDebugFlags;
    return context;
}

void CubeServerDialog::nulStagesCreate(CubeSession& session, const char* intro,
                                       const Stage2Names& stage2, QAction* command) {
    session_ = &session;
    // A FileIoError from the session's start-up is swallowed here; any other exception leaves this
    // method.
    try {
        session.FormCreate();
    } catch (const FileIoError&) {
        // Start-up goes on; the first line the session logs reports the failure.
    }
    stages = new CubeStagesView(session, intro, stage2, this);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(stages);
    // The session calls back after each change of its state, and the derived dialog's
    // nulControlsShow copies that state into the widgets.
    session.onChanged = [this] { nulControlsShow(); };
    session.onClose = [this] { hide(); };
    connect(command, &QAction::triggered, this, &CubeServerDialog::nulCommandRun);
}

void CubeServerDialog::nulStagesDelete() {
    if (session_ != nullptr) {
        // Clearing the callbacks first keeps the session from calling into a dialog that is being
        // destroyed.
        session_->onChanged = nullptr;
        session_->onClose = nullptr;
    }
    delete stages;
    stages = nullptr;
}

void CubeServerDialog::nulCommandRun() {
    // Pending grid edits are saved before the dialog shows, so the session works on the current
    // values.
    nulGridsSaveValues(main_.editors);
    show();
    raise();
    activateWindow();
}

void CubeServerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; only the program's own show and hide run the session's handlers.
    if (!event->spontaneous()) {
        main_.setEnabled(false);
        stages->guarded([this] { session_->FormShow(); });
        centreOnScreen(*this);
    }
}

void CubeServerDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        try {
            session_->FormHide();
        } catch (const std::exception& e) {
            // The user ID could not be kept; the dialog hides all the same.
            showMessage("Vantorell", e.what(), MessageIcon::Error);
        }
        // Clearing the flag makes the following nulControlsShow stop the view's blink timer.
        session_->tmrStageImageTimer = false;
        nulControlsShow();
        main_.setEnabled(true);
    }
}

void CubeServerDialog::closeEvent(QCloseEvent* event) {
    // Refusing the close event keeps the dialog open while a stage is talking to the server.
    if (!session_->btnClose.enabled) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CubeServerDialog::reject() {
    // Escape closes like the Close button, and only while Close may be used.
    if (session_->btnClose.enabled) {
        hide();
    }
}

}  // namespace vantorell
