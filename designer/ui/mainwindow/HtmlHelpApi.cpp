/*
 * Finds the help file in the program folder and opens it through the help service, reporting a
 * missing or unopened file in an error box; also closes every help window.
 */
#include "designer/ui/mainwindow/HtmlHelpApi.h"

#include "platform/FileSystem.h"
#include "platform/HelpService.h"
#include "platform/MessageService.h"

namespace vantorell {
namespace {

constexpr const char* kHelpCaption = "Loading Main Help File";

}  // namespace

std::string fneHelpFileFind(const std::string& programFolder) {
    // Both paths join the folder directly to a relative name, so programFolder must end in a
    // separator.
    const std::string pages = programFolder + kHelpContentsPage;
    const std::string original = programFolder + kOriginalHelpFile;
    return !fileExists(pages) && fileExists(original) ? original : pages;
}

void nulHelpFileShow(const std::string& helpFile) {
    if (!fileExists(helpFile)) {
        showMessage(kHelpCaption, "Could not find help file \"" + helpFile + "\".",
                    MessageIcon::Error);
        return;
    }
    // A file that exists but that showFile refuses gets the second message, "Could not open",
    // rather than "Could not find".
    if (!helpService().showFile(helpFile)) {
        showMessage(kHelpCaption, "Could not open help file \"" + helpFile + "\".",
                    MessageIcon::Error);
    }
}

void nulHelpCloseAll() {
    helpService().closeAll();
}

}  // namespace vantorell
