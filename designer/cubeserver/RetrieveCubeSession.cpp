// The Retrieve Cube session: account decision, availability, selection, delete, and the
// download and deciphering of each cube.
#include "designer/cubeserver/RetrieveCubeSession.h"

#include <algorithm>
#include <exception>

#include "designer/engineclient/DamagedFileError.h"
#include "designer/engineclient/EngineCommands.h"
#include "designer/model/rtnFiles.h"
#include "platform/FileSystem.h"
#include "platform/MessageService.h"
#include "platform/UserFolders.h"
#include "transport/FtpCli/FtpServerNames.h"

namespace vantorell {

// Cuts the entry after its last colon before FtpServerBaseName sees it: for "disk:dir/cube.mdc"
// the base name is taken of "dir/cube.mdc", an entry with no colon goes whole, and an entry ending
// in a colon hands an empty string on.
std::string strCubeEntryName(const std::string& entry) {
    const std::size_t colon = entry.rfind(':');
    if (colon == std::string::npos) {
        return transport::FtpServerBaseName(entry);
    }
    return transport::FtpServerBaseName(entry.substr(colon + 1));
}

RetrieveCubeSession::RetrieveCubeSession(CubeSessionContext sessionContext)
    : CubeSession(CubeDialogKind::RetrieveCube, kRetrieveCubeCaption, kRetrieveCubeLogName,
                  std::move(sessionContext)) {}

void RetrieveCubeSession::nulListClear() {
    lbxItems.clear();
    lbxSelected.clear();
}

void RetrieveCubeSession::nulFormShowFields() {
    // The list of an earlier showing is dropped, so no old entry or selection carries into this
    // session.
    nulListClear();
    // Cubes go beside the program until the user chooses a folder, or to the user's home
    // where the program folder takes no files.
    edtSelectionSaveToDir.text = context.settings->readString(
        strSettingsSection(), "LastSaveToDir", folderForSaving(context.strProgramFolder));
}

// The folder in the field at hiding, whatever it holds, is what the next showing reads back as its
// default.
void RetrieveCubeSession::nulFormHideFields() {
    context.settings->writeString(strSettingsSection(), "LastSaveToDir",
                                  edtSelectionSaveToDir.text);
}

// Entering stage 2 only takes Close away; a false argument changes nothing here.
void RetrieveCubeSession::nulStage2Controls(bool enabled) {
    if (enabled) {
        btnClose.enabled = false;
    }
}

// The selection button is switched off with the rest but never switched on here: only
// nulSelectionButtonStateSet enables it, once a cube is selected and the folder exists.
void RetrieveCubeSession::nulSelectionControls(bool enabled) {
    for (DialogControl* control : {&lbxSelectionFiles, &edtSelectionSaveToDir,
                                   &sbnSelectionSaveToDir, &btnSelectionDeleteFiles}) {
        control->enabled = enabled;
    }
    if (!enabled) {
        btnSelection.enabled = false;
    }
}

// Both must hold: with flags {false, true} and an existing folder the button enables; with no flag
// set, or a folder that does not exist, it stays off.
void RetrieveCubeSession::nulSelectionButtonStateSet() {
    const bool anySelected =
        std::find(lbxSelected.begin(), lbxSelected.end(), true) != lbxSelected.end();
    btnSelection.enabled = anySelected && directoryExists(edtSelectionSaveToDir.text);
    changed();
}

// Returns false only when something throws. The listing travels through a local file in the
// settings folder, which is deleted before the request, after reading and on failure.
bool RetrieveCubeSession::flgAvailability(const std::string& host, int port) {
    nulConnectionStart("! Availability...", true, host, port);
    const std::string listing = context.strSettingsFolder + kRemoteFileListName;
    try {
        deleteFile(listing);
        nulConnectInto("Connected... Availability...", "output");
        nulListClear();
        ftpClient.SetLocalFileName(listing);
        ftpClient.SetHostFileName("*.mdc");
        nulRequestCheck(ftpClient.Ls());

        TFileOpenReadCloseArray lines;
        intFileReadLines(listing, true, lines);
        deleteFile(listing);
        // An entry that names no local file cannot be fetched, so it is not offered.
        lbxItems.reserve(lines.size());
        for (std::string& line : lines) {
            if (!strCubeEntryName(line).empty()) {
                lbxItems.push_back(std::move(line));
            }
        }
        // Every kept entry starts unselected, one flag each, so the selection button waits for the
        // user's first click.
        lbxSelected.assign(lbxItems.size(), false);
        changed();

        // An empty list fails the stage yet still returns true: only a thrown error gives false.
        if (lbxItems.empty()) {
            nulStageFailed("No cubes found for retrieval.");
            return true;
        }
        nulStageMessageSet("Availability completed.", false);
        // The connection is closed before the stage moves on; delete and transfer each open their
        // own through nulConnectionStart.
        nulQuitIfConnected();
        nulStageAdvance();
        return true;
    } catch (const std::exception&) {
        // The local listing is removed on failure too, wherever in the request the error came.
        deleteFile(listing);
        nulStageFailed(
            strFtpFailure(strReplyMessage("Availability failed, ", ftpClient.ErrorMessage())));
        return false;
    }
}

// The flags are fitted to the list's length: for three entries a click reporting {true} becomes
// {true, false, false}, and extra flags are dropped.
void RetrieveCubeSession::lbxSelectionFilesClick(const std::vector<bool>& selected) {
    lbxSelected = selected;
    lbxSelected.resize(lbxItems.size(), false);
    nulSelectionButtonStateSet();
}

// The text on entry is kept so that leaving with a folder that does not exist can put it back.
void RetrieveCubeSession::edtSelectionSaveToDirEnter() {
    strSaveToDirOnEnter = edtSelectionSaveToDir.text;
}

void RetrieveCubeSession::edtSelectionSaveToDirChange(const std::string& text) {
    edtSelectionSaveToDir.text = text;
    nulSelectionButtonStateSet();
}

// Each keystroke already updated the text and the button; leaving is where a missing folder is
// refused and the text from entry restored.
void RetrieveCubeSession::edtSelectionSaveToDirExit() {
    if (!directoryExists(edtSelectionSaveToDir.text)) {
        showMessage("Save to Directory",
                    "The folder " + edtSelectionSaveToDir.text + " is invalid.",
                    MessageIcon::Error);
        edtSelectionSaveToDir.text = strSaveToDirOnEnter;
    }
    nulSelectionButtonStateSet();
}

// A cancelled chooser and a chosen folder that does not exist both leave the field as it was; the
// button state is recomputed in every case.
void RetrieveCubeSession::sbnSelectionSaveToDirClick() {
    std::string folder;
    if (flgChooseFolder(folder)) {
        if (directoryExists(folder)) {
            edtSelectionSaveToDir.text = folder;
        } else {
            showMessage("Browse for Folder", "The folder " + folder + " is invalid.",
                        MessageIcon::Error);
        }
    }
    nulSelectionButtonStateSet();
}

// Flags past the list's end are ignored; each selected entry yields strCubeEntryName of it, in
// list order.
std::vector<std::string> RetrieveCubeSession::strSelectedNames() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lbxItems.size(); ++i) {
        if (i < lbxSelected.size() && lbxSelected[i]) {
            names.push_back(strCubeEntryName(lbxItems[i]));
        }
    }
    return names;
}

// Works on its own connection to strServerHost and the session's port, not on the listing's. The
// list is not refreshed, so removed entries stay shown. Selection controls and Close come back
// whichever way the attempt ends.
void RetrieveCubeSession::btnSelectionDeleteFilesClick() {
    // The stage stays; its buttons and Close wait while the server is asked.
    nulSelectionControls(false);
    btnClose.enabled = false;
    changed();
    nulConnectionStart("! Deleting files from server...", false, strServerHost,
                       context.address.intServerPort);
    try {
        nulConnectInto("Connected... Deleting...", "output");
        std::vector<std::string> kept;
        for (const std::string& name : strSelectedNames()) {
            nulEndingCheck();
            ftpClient.SetHostFileName(name);
            nulStageMessageSet("Removing file " + name + " from server... ", false);
            // A refused removal is noted and the loop goes on with the next name; only a thrown
            // error ends it early.
            if (!ftpClient.Dele()) {
                nulStageMessageSet("Removal of file " + name + " from server failed.", true);
                kept.push_back(name);
            }
        }
        // A refused removal must not end in a success picture.
        nulStageMessageSet(kept.empty()
                               ? "Delete(s) completed."
                               : "Delete(s) completed; not removed: " + strNamesList(kept) + ".",
                           !kept.empty());
        nulQuitIfConnected();
    } catch (const std::exception&) {
        nulStageMessageSet(strReplyMessage("Delete(s) failed, ", ftpClient.ErrorMessage()), true);
        nulQuitIfConnected();
    }
    nulSelectionControls(true);
    nulSelectionButtonStateSet();
    btnClose.enabled = true;
    changed();
}

void RetrieveCubeSession::btnSelectionClick() {
    std::string& folder = edtSelectionSaveToDir.text;
    // The folder gains a trailing "/" for the paths built from it: "/home/u/cubes" becomes
    // "/home/u/cubes/", and an empty field becomes "/". The field itself changes, since folder
    // refers to its text.
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    const std::string host = strTransferStageEnter();
    // An empty host means the transfer stage was not entered, and nothing is fetched.
    if (host.empty()) {
        return;
    }
    flgTransfer(host, context.address.intServerPort);
}

// When the engine reports false without throwing, why is left untouched; a reason is written only
// after an exception. Both exception paths return false: a damaged cube after its own message box,
// any other error after nulPrepareFailureReport.
bool RetrieveCubeSession::flgCubeDecrypt(const std::string& downloadedFile,
                                         const std::string& targetFile, std::string* why) {
    std::string reason;
    try {
        // The engine's own verdict: a cube it could not decipher is no success.
        return flgDecryptCube(context.strProgramFolder, downloadedFile, metPassword.text, "",
                              targetFile);
    } catch (const DamagedFileError&) {
        showMessage(kRetrieveCubeCaption,
                    "The cube " + extractFileName(targetFile) +
                        " is damaged: its content cannot be trusted. What could be deciphered "
                        "was written to " +
                        targetFile + ".",
                    MessageIcon::Error);
        reason =
            "the cube is damaged: its content cannot be trusted; what could be deciphered "
            "was written to " +
            targetFile;
    } catch (const std::exception& e) {
        // A name or folder the engine's request cannot carry: the reason tells which.
        reason = e.what();
        nulPrepareFailureReport(extractFileName(targetFile), reason);
    }
    if (why != nullptr) {
        *why = reason;
    }
    return false;
}

// Cubes are fetched into the work folder and deciphered from there into the chosen folder, one at
// a time; a failed download or deciphering adds the cube to notRetrieved and the loop goes on,
// while a thrown error ends the transfer through flgTransferFail.
bool RetrieveCubeSession::flgTransfer(const std::string& host, int port) {
    nulConnectionStart("! Transferring...", false, host, port);
    std::vector<std::string> notRetrieved;
    try {
        nulConnectInto("Connected... Transferring...", "output");

        // Reached through btnSelectionClick, this folder already ends in "/".
        const std::string& saveTo = edtSelectionSaveToDir.text;
        for (const std::string& name : strSelectedNames()) {
            nulEndingCheck();
            std::string target;
            std::string workCopy;
            transport::FtpLocalPathFor(saveTo, name, target);
            transport::FtpLocalPathFor(context.strWorkFolder, name, workCopy);
            nulStageMessageSet("Transfering " + name + "... ", false);
            // Any earlier work copy of the name is removed before the download writes to that
            // path.
            deleteFile(workCopy);
            ftpClient.SetLocalFileName(workCopy);
            ftpClient.SetHostFileName(name);
            ftpClient.Size();
            if (!ftpClient.Get()) {
                nulStageMessageSet(
                    strFtpFailure(strReplyMessage("Transfer of " + name + " failed, ",
                                                  ftpClient.ErrorMessage())),
                    true);
                notRetrieved.push_back(name);
                continue;
            }
            nulStageMessageSet("Preparing " + name + "... ", false);
            std::string reason;
            if (!flgCubeDecrypt(workCopy, target, &reason)) {
                nulStageMessageSet(
                    strSkippedLine("Preparation Failed, file " + name + " skipped", reason), true);
                // A deciphering failure keeps its reason in the final list; a failed download
                // records the bare name.
                notRetrieved.push_back(strSkippedName(name, reason));
            }
        }
        return flgTransferFinish(notRetrieved, "not retrieved");
    } catch (const std::exception&) {
        return flgTransferFail();
    }
}

}  // namespace vantorell
