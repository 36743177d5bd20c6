/*
 * Resolves the file dialog service in use and supplies two implementations: a fallback that
 * cancels every dialog, and a scripted one that records each request and answers from queues.
 * openFile, saveFile and chooseFolder share one answer queue through next(), so their answers are
 * used in call order across all three, while openFiles has its own queue. toQtFilter turns the
 * designer's filter strings into Qt's form.
 */
#include "platform/FileDialogService.h"

namespace vantorell {
namespace {

InstalledService<FileDialogService> installed;

// Without a desktop every dialog is cancelled.
class NoFileDialogs : public FileDialogService {
public:
    std::optional<std::string> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::vector<std::string>> openFiles(const FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<std::string> chooseFolder(const std::string&) override { return std::nullopt; }
};

// A function-local static, so the fallback is built on first use and lives until the program ends.
FileDialogService& fallback() {
    static NoFileDialogs service;
    return service;
}

}  // namespace

FileDialogService& fileDialogService() {
    return installed.get(fallback());
}

FileDialogService* setFileDialogService(FileDialogService* service) {
    return installed.install(service);
}

void setBuiltInFileDialogService(FileDialogService* service) {
    installed.setBuiltIn(service);
}

// An empty queue answers as a cancel, just as a queued std::nullopt does.
std::optional<std::string> ScriptedFileDialogService::next() {
    if (answers_.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::optional<std::string> ScriptedFileDialogService::openFile(const FileDialogRequest& request) {
    asked_.push_back(request);
    return next();
}

// Records the request even when its queue is empty, so asked() lists every dialog opened,
// cancelled or not.
std::optional<std::vector<std::string>> ScriptedFileDialogService::openFiles(
    const FileDialogRequest& request) {
    asked_.push_back(request);
    if (fileLists_.empty()) {
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> answer = fileLists_.front();
    fileLists_.pop_front();
    return answer;
}

std::optional<std::string> ScriptedFileDialogService::saveFile(const FileDialogRequest& request) {
    asked_.push_back(request);
    return next();
}

// Recorded as a request with only its title set, so tests inspect it through asked() like the
// other dialogs.
std::optional<std::string> ScriptedFileDialogService::chooseFolder(const std::string& title) {
    FileDialogRequest request;
    request.title = title;
    asked_.push_back(request);
    return next();
}

// Splits at each '|' and keeps every other piece, starting with the first one, the name: "A
// (*.a)|*.a|B (*.b)|*.b" gives "A (*.a);;B (*.b)". The loop runs while start <= size, so an empty
// filter is visited once and yields an empty string.
std::string toQtFilter(const std::string& filter) {
    std::string out;
    std::size_t start = 0;
    bool isName = true;
    while (start <= filter.size()) {
        std::size_t bar = filter.find('|', start);
        if (bar == std::string::npos) {
            bar = filter.size();
        }
        if (isName) {
            if (!out.empty()) {
                out += ";;";
            }
            out += filter.substr(start, bar - start);
        }
        isName = !isName;
        start = bar + 1;
    }
    return out;
}

}  // namespace vantorell
