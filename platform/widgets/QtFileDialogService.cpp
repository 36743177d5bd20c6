/*
 * Backs the file dialog service with Qt dialogs. Open, open several and save share one modal
 * dialog builder that turns a request's title, folder, filter, default extension and file name
 * into dialog settings. The builder returns every file chosen, or nothing on cancel or once the
 * program is ending, and the single-file calls keep only the first file. Folders use Qt's own
 * directory chooser instead of the builder.
 */
#include "platform/widgets/QtFileDialogService.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "platform/eventloop/TerminationRequest.h"

namespace vantorell {
namespace {

// `multiple` matters only for open; a save dialog always takes any name, existing or not.
std::optional<std::vector<std::string>> run(const FileDialogRequest& request,
                                            QFileDialog::AcceptMode mode, bool multiple = false) {
    if (terminationRequested()) {
        return std::nullopt;  // the program is ending
    }
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(request.title),
                       QString::fromStdString(request.initialFolder));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                       : multiple                      ? QFileDialog::ExistingFiles
                                                       : QFileDialog::ExistingFile);
    // The Qt form of the filter holds its filters joined by ";;", so each piece becomes one name
    // filter.
    const QStringList filters =
        QString::fromStdString(toQtFilter(request.filter)).split(QStringLiteral(";;"));
    if (!request.filter.empty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1: a value of 1 selects the first piece, and 0 or an index past
        // the end leaves the dialog's own choice.
        const int index = request.filterIndex - 1;
        if (index >= 0 && index < filters.size()) {
            dialog.selectNameFilter(filters.at(index));
        }
    }
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    }
    if (!request.fileName.empty()) {
        dialog.selectFile(QString::fromStdString(request.fileName));
    }
    // The option is the inverse of overwritePrompt, so the dialog asks before replacing an
    // existing file only when the request wants the prompt.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    // An accepted dialog with no file counts as cancelled, which also keeps first() from calling
    // front() on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    std::vector<std::string> chosen;
    for (const QString& file : dialog.selectedFiles()) {
        chosen.push_back(file.toStdString());
    }
    return chosen;
}

std::optional<std::string> first(const std::optional<std::vector<std::string>>& chosen) {
    if (!chosen) {
        return std::nullopt;
    }
    return chosen->front();
}

}  // namespace

std::optional<std::string> QtFileDialogService::openFile(const FileDialogRequest& request) {
    return first(run(request, QFileDialog::AcceptOpen));
}

std::optional<std::vector<std::string>> QtFileDialogService::openFiles(
    const FileDialogRequest& request) {
    return run(request, QFileDialog::AcceptOpen, true);
}

std::optional<std::string> QtFileDialogService::saveFile(const FileDialogRequest& request) {
    return first(run(request, QFileDialog::AcceptSave));
}

std::optional<std::string> QtFileDialogService::chooseFolder(const std::string& title) {
    if (terminationRequested()) {
        return std::nullopt;
    }
    const QString folder = QFileDialog::getExistingDirectory(QApplication::activeWindow(),
                                                             QString::fromStdString(title),
                                                             QString(), QFileDialog::ShowDirsOnly);
    // An empty string is how the chooser reports that it was cancelled.
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder.toStdString();
}

}  // namespace vantorell
