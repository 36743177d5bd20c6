/*
 * Holds the Extract Model dialog's state without widgets: the two path fields and the Ok flag,
 * with helpers that build file dialog requests and derive the model path from a chosen cube. After
 * each change to a field, nulContinueButtonStateSet is called, and TForm4 copies its result into
 * its Ok button.
 */
#include "designer/ui/dialogs/extractmodel/ExtractDialogFields.h"

#include "platform/FileSystem.h"

namespace vantorell {
namespace {

std::string startFolder(const std::string& field, const std::string& programFolder) {
    const std::string folder = extractFilePath(field);
    // A field whose text names no folder, such as an empty field or a bare file name, falls back
    // to the program folder.
    return folder.empty() ? programFolder : folder;
}

// Where the file name's extension starts; npos when it has none.
std::size_t extensionStart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name: "a.b/model" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::string::npos;
    }
    return dot;
}

}  // namespace

std::string fneChangeExtension(const std::string& path, const std::string& extension) {
    // With npos, substr keeps the whole path, so "a/model" gives "a/model.vtm", while
    // "a/sales.mdc" gives "a/sales.vtm".
    return path.substr(0, extensionStart(path)) + "." + extension;
}

void ExtractDialogFields::nulContinueButtonStateSet() {
    // The cube file is checked on disk at each call, so the flag reflects the file system at the
    // last change only.
    btnOkEnabled = !edtCubeFile.empty() && fileExists(edtCubeFile) && !edtModelFile.empty();
}

FileDialogRequest ExtractDialogFields::cubePicker(const std::string& programFolder) const {
    FileDialogRequest request;
    request.filter = "PowerPlay Cube (*.mdc)|*.mdc";
    request.fileName = "*.mdc";
    request.defaultExtension = kCubeExtension;
    request.initialFolder = startFolder(edtCubeFile, programFolder);
    request.fileMustExist = true;
    return request;
}

FileDialogRequest ExtractDialogFields::modelPicker(const std::string& programFolder) const {
    FileDialogRequest request;
    request.filter = "Vantorell Model (*.vtm)|*.vtm";
    request.fileName = "*.vtm";
    request.defaultExtension = kExtractModelExtension;
    request.initialFolder = startFolder(edtModelFile, programFolder);
    request.overwritePrompt = true;
    return request;
}

void ExtractDialogFields::cubeChosen(const std::string& path) {
    edtCubeFile = path;
    // The proposed model path replaces any model path typed before.
    edtModelFile = fneChangeExtension(path, kExtractModelExtension);
    nulContinueButtonStateSet();
}

void ExtractDialogFields::modelChosen(const std::string& path) {
    edtModelFile = path;
    nulContinueButtonStateSet();
}

void ExtractDialogFields::nulModelFileComplete() {
    // "a/model" becomes "a/model.vtm"; "a/model.txt" is kept as it is.
    if (extensionStart(edtModelFile) == std::string::npos) {
        edtModelFile += std::string(".") + kExtractModelExtension;
    }
}

}  // namespace vantorell
