/*
 * Routes help files by extension. HTML pages go to one shared help window, made on first need and
 * held by a guarded pointer, and any other file goes to the desktop's opener. closeAll deletes
 * that window.
 */
#include "platform/widgets/QtHelpService.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <filesystem>

#include "common/AsciiCase.h"

namespace vantorell {
namespace {

// The path's bytes as the file system holds them.
QString localPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

bool isHtmlHelpPage(const std::string& path) {
    // extension() keeps the dot, so "Guide.HTM" gives ".HTM" and matches; a name with no dot gives
    // an empty extension and is not a page.
    const std::string extension = std::filesystem::path(path).extension().string();
    return sameAsciiText(extension, ".html") || sameAsciiText(extension, ".htm");
}

bool QtHelpService::showFile(const std::string& path) {
    if (!isHtmlHelpPage(path)) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(localPath(path)));
    }
    if (window_ == nullptr) {
        window_ = new QtHelpWindow;
    }
    window_->showPage(localPath(path));
    return true;
}

void QtHelpService::closeAll() {
    // Deleting through a null QPointer does nothing, and after the deletion the pointer reads
    // null, so the next page builds a new window.
    delete window_.data();
}

}  // namespace vantorell
