#pragma once
// The File commands that create, open and import models: New, Open, Reopen and Import, on top
// of the file and its saved state (DocumentSave: the change check, Save and Save As). They
// work on the editors' working copy and reach the user through the message and file-dialog
// services; the window that shows them supplies its caption and reopen list.

#include <string>

#include "designer/editing/DocumentPorts.h"
#include "designer/editing/DocumentSave.h"

namespace vantorell {

inline constexpr const char* kTemplateFileName = "default.vtm";
inline constexpr const char* kListExtension = ".vdc";

class DocumentCommands : public DocumentSave {
public:
    // The editors may still be under construction: they are first used by a command.
    explicit DocumentCommands(EditorState& editors);

    // Work folder ("Temp/", DesignerFolders.h) for converted lists.
    std::string strWorkFolder;

    // Dialogs of the import and the list conversion; none until they exist.
    ImportDialogPort* importDialog = nullptr;
    ListConversionPort* listConversion = nullptr;

    // Empties the editors: the untitled name, no requested points, and the digest of the
    // empty model. Asks nothing; File New runs the change check first.
    void nulInitializeModel();

    // File New: the template "default.vtm" of the program folder, loaded as an untitled
    // model, else one measure, one dimension and one category.
    void mnuFileNewClick();

    // Open dialog, then flgFileOpen.
    void mnuFileOpenClick();
    // Reads the file (a ".vdc" list after converting it) into the editors. On a failed read
    // the editors, the current file, the requested points and the digest stay as they were.
    bool flgFileOpen(const std::string& fileName);
    // Opens a file of the reopen list, which keeps the entry whether or not the file exists.
    virtual void mnuFileReopenNClick(const std::string& path);

    // Import dialog after an open dialog, then the merge; the digest is kept, so the merge
    // counts as a change.
    void mnuFileImportClick();
    bool flgFileImport(const std::string& fileName);

    // Converts a dimension/category list into a model file in the work folder; empty when
    // the user cancelled. Raises std::exception when the conversion fails.
    std::string fneConvertVDCToVTM(const std::string& listFile);

private:
    // Reads `fileName` and shows it as `currentFile`; `reopenEntry` joins the reopen list
    // when not empty; the digest is taken from the working copy under `checksumCaption`.
    bool flgModelLoad(const std::string& fileName, const std::string& currentFile,
                      const std::string& reopenEntry, const std::string& checksumCaption);
    // The reader's `reason` (empty when it gave none) follows the message and the caption of
    // the dump.
    void nulReadFailureReport(const std::string& fileName, const ModelArrays& leftOver,
                              const std::string& reason);
    // Positives shown, balancing from the first row, the lower panels chosen anew.
    void nulLowerPanelsReset();
};

// The file's extension in lower case is ".vdc".
bool flgIsListFile(const std::string& fileName);

}  // namespace vantorell
