#pragma once
// The model's file and its saved state: the current file (the untitled name while it has
// none), the change digest of the last created, loaded or saved state, the check for unsaved
// changes, Save and Save As. It reaches the user through the message and file-dialog
// services; the window that shows it supplies its caption and reopen list.

#include <string>

#include "designer/editing/EditorState.h"
#include "designer/model/ModelRecords.h"

namespace vantorell {

inline constexpr const char* kModelExtension = "vtm";

class DocumentSave {
public:
    // The editors may still be under construction: they are first used by a command.
    explicit DocumentSave(EditorState& editors);
    virtual ~DocumentSave() = default;
    DocumentSave(const DocumentSave&) = delete;
    DocumentSave& operator=(const DocumentSave&) = delete;

    // The model being edited: its file (the untitled name while it has none) and the change
    // digest of its last created, loaded or saved state (empty before the first File New).
    std::string strCurrentFile;
    std::string strChecksum;
    // The five model arrays the file routines exchange with the working copy.
    ModelArrays arrModel;

    // Program folder + "~untitled~.vtm".
    std::string fneGetUntitledFileName() const;

    // Offers to save changed work (Yes: Save As, No: discard, Cancel); a working copy that
    // cannot be made into a model counts as changed, and says why only when it is saved.
    // True when the calling command, or the closing of the window, may go on: false after
    // Cancel, a cancelled Save As or a failed save.
    virtual bool flgCurrentFileCheckForSave();

    // Save to the current file, or Save As while the model is untitled.
    bool mnuFileSaveClick();
    // Writes the working copy to the file; the digest follows only a written file. Shares
    // the file would not keep are named first, and the user may go back without saving.
    bool flgFileSave(const std::string& fileName);
    // Save dialog; the model is written under the chosen name, which becomes the current
    // file once the file is written (a failed write keeps the name it had). A model that
    // cannot be written is refused, and the question about shares asked, before the dialog.
    bool flgFileSaveAs();

protected:
    // The window's caption shows the file; the reopen list takes a file.
    virtual void nulCaptionSet(const std::string& fileName) = 0;
    virtual void nulMainMenuReopenListAddItem(const std::string& path) = 0;

    EditorState& editors_;

private:
    // The working copy made into arrModel; false when it cannot be (the user was told why)
    // or the user went back at the question about shares the file would lose.
    bool flgSavePrepare(const std::string& fileName);
    // Writes arrModel; the digest the write takes becomes the saved state's only once the
    // file is written.
    bool flgSaveWrite(const std::string& fileName);
};

}  // namespace vantorell
