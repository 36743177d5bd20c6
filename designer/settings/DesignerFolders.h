#pragma once
// Where the designer keeps its settings, logs and work folder. Beside the program while its
// program folder takes files, as installs made so far rely on. A program folder the user
// cannot write (a system-wide install) sends them to the user's desktop folders instead:
// "Vantorell.ini" and the logs to "$XDG_CONFIG_HOME/Vantorell/" (or "~/.config/Vantorell/"),
// the work folder to "$XDG_RUNTIME_DIR/Vantorell/Temp/" (or the cache folder's). A
// "Vantorell.ini" beside the program then stands in for the user's until the user's is
// first written.

#include <string>
#include <vector>

namespace vantorell {

struct DesignerFolders {
    std::string programFolder;   // the executable's folder, ending in "/"
    std::string settingsFolder;  // "Vantorell.ini" and the logs, ending in "/"
    std::string workFolder;      // "Temp/" for protected copies and downloads
    // The settings file read while the settings folder holds none; empty beside the program.
    std::string settingsDefaultsFile;

    bool besideTheProgram() const { return settingsFolder == programFolder; }
};

// Decides the folders for the program in `programFolder` (ending in "/"), creating the
// user's folders when they are to be used. Without a home folder to go to, everything stays
// beside the program.
DesignerFolders designerFoldersFind(const std::string& programFolder);
// The same, told whether files can be made in the program folder.
DesignerFolders designerFoldersFind(const std::string& programFolder, bool programFolderTakesFiles);

// What "startup.log" says about folders away from the program; nothing beside it.
std::vector<std::string> designerFoldersLogLines(const DesignerFolders& folders);

}  // namespace vantorell
