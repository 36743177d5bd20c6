#include "designer/editing/DocumentSave.h"

#include <string>
#include <vector>

#include "designer/editing/ArraysConversion.h"
#include "designer/editing/ArraysLog.h"
#include "designer/engineclient/ProtectedModelWriter.h"
#include "designer/model/LostShares.h"
#include "platform/FileDialogService.h"
#include "platform/FileSystem.h"
#include "platform/MessageService.h"
#include "platform/UserFolders.h"

namespace vantorell {
namespace {

// Answers every message unseen, as its default button would.
class QuietMessages : public MessageService {
public:
    MessageAnswer show(const MessageRequest& request) override {
        return request.buttons & kButtonOk ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
};

// Where a Save As starts: at the model's own file, or, where no file can be made in its folder
// (a new model or an example of a system-wide install), under its name in the user's home.
void saveAsStartSet(FileDialogRequest& request, const std::string& currentFile) {
    request.fileName = currentFile;
    const std::string folder = extractFilePath(currentFile);
    if (folder.empty()) {
        return;
    }
    const std::string start = folderForSaving(folder);
    if (start != folder) {
        request.initialFolder = start;
        request.fileName = start + extractFileName(currentFile);
    }
}

// Categories named at most in the warning about shares the file does not keep.
constexpr std::size_t kLostSharesNamed = 10;

// The question before a save that would keep some shares out of the file; empty when none.
std::string strLostSharesQuestion(const ModelArrays& model) {
    const std::vector<LostShares> lost = arrLostSharesFind(model);
    if (lost.empty()) {
        return std::string();
    }
    std::string text =
        "A model file does not keep the shares below the categories listed here: each has a "
        "share of 0 %, and a model file holds only the values of the categories without "
        "subcategories, which are all 0 below them. When the file is opened again, the first "
        "category of each group below them has 100 %.\r";
    for (std::size_t i = 0; i < lost.size() && i < kLostSharesNamed; ++i) {
        const LostShares& l = lost[i];
        text += "\rMeasure \"" +
                model.measures[static_cast<std::size_t>(l.intMeasureIndex)].strName.str() +
                "\", category \"" +
                model.categories[static_cast<std::size_t>(l.intCategoryIndex)].strName.str() +
                "\"" + (l.flgNegative ? ", negative side" : "");
    }
    if (lost.size() > kLostSharesNamed) {
        text += "\rand " + std::to_string(lost.size() - kLostSharesNamed) + " more";
    }
    return text +
           "\r\rSave anyway? No goes back to the model, and nothing is written; a share above "
           "0 % for such a category keeps the shares below it.";
}

}  // namespace

DocumentSave::DocumentSave(EditorState& editors) : editors_(editors) {}

std::string DocumentSave::fneGetUntitledFileName() const {
    return editors_.strProgramFolder + "~untitled~." + kModelExtension;
}

bool DocumentSave::flgCurrentFileCheckForSave() {
    if (strChecksum.empty()) {
        return true;
    }
    std::string fresh;
    bool compared = false;
    {
        // A working copy that cannot be made into a model cannot be compared: it counts as
        // changed, so the user still decides. Why it cannot is told when it is saved, not
        // before every question.
        QuietMessages quiet;
        ScopedMessageService scope(quiet);
        compared = nulExternalizeReaderWriterArrays(
            editors_, arrModel, fresh, "Externalizing for checksum... " + strCurrentFile,
            kArraysLogFileName);
    }
    if (compared && fresh == strChecksum) {
        return true;
    }
    switch (showMessage(dialogCaption(MessageIcon::Error),
                        "The current file has changed would you like save it before continuing?",
                        MessageIcon::Error, kButtonYes | kButtonNo | kButtonCancel)) {
        case MessageAnswer::Yes:
            return flgFileSaveAs();
        case MessageAnswer::No:
            return true;
        default:
            return false;
    }
}

bool DocumentSave::mnuFileSaveClick() {
    if (extractFileName(strCurrentFile) != extractFileName(fneGetUntitledFileName())) {
        return flgFileSave(strCurrentFile);
    }
    return flgFileSaveAs();
}

bool DocumentSave::flgFileSave(const std::string& fileName) {
    return flgSavePrepare(fileName) && flgSaveWrite(fileName);
}

bool DocumentSave::flgSavePrepare(const std::string& fileName) {
    BusyCursor busy(editors_);
    nulGridsSaveValues(editors_);
    // The write computes the digest over the records it writes: none is taken here.
    std::string noDigest;
    if (!nulExternalizeReaderWriterArrays(editors_, arrModel, noDigest,
                                          "Externalizing for file save... " + fileName,
                                          kArraysLogFileName, DigestTaking::ByTheWrite)) {
        return false;
    }
    const std::string question = strLostSharesQuestion(arrModel);
    return question.empty() || showMessage("Save File", question, MessageIcon::Warning,
                                           kButtonYes | kButtonNo) == MessageAnswer::Yes;
}

bool DocumentSave::flgSaveWrite(const std::string& fileName) {
    BusyCursor busy(editors_);
    std::string checksum;
    std::string why;
    bool written = false;
    if (!fileName.empty()) {
        try {
            written = flgWriteFile(editors_.strProgramFolder, fileName, "", "",
                                   editors_.intReaderWriterDebugFlags, checksum, true, true, true,
                                   arrModel, editors_.intRequestedPoints, &why);
        } catch (const std::exception& error) {
            why = error.what();
        }
    }
    if (!written) {
        std::string text =
            "Fatal error encountered while attempting to write file " + fileName + ".";
        if (!why.empty()) {
            text += "\r\r" + why;
        }
        showMessage("Save File", text, MessageIcon::Error);
        return false;
    }
    // Only a written file is the saved state.
    strChecksum = checksum;
    nulMainMenuReopenListAddItem(fileName);
    return true;
}

bool DocumentSave::flgFileSaveAs() {
    FileDialogRequest request;
    request.title = "Save As";
    request.filter = "Vantorell Model (*.vtm)|*.vtm|Vantorell Template (*.vtt)|*.vtt";
    request.filterIndex = 1;
    request.initialFolder = editors_.strProgramFolder;
    saveAsStartSet(request, strCurrentFile);
    request.defaultExtension = kModelExtension;
    request.overwritePrompt = true;
    // A model that cannot be written, or that the user takes back, is settled before a name
    // is asked for.
    if (!flgSavePrepare(strCurrentFile)) {
        return false;
    }
    const std::optional<std::string> chosen = fileDialogService().saveFile(request);
    if (!chosen || !flgSaveWrite(*chosen)) {
        return false;
    }
    // The model takes the new name only once it is written there.
    strCurrentFile = *chosen;
    nulCaptionSet(strCurrentFile);
    return true;
}

}  // namespace vantorell
