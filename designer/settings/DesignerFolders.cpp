/*
 * Chooses the designer's program, settings and work folders. When the program folder cannot take
 * files, it falls back to the user's config and runtime folders, and it builds the start-up log
 * lines that explain the fallback. The one-argument overload probes the program folder and passes
 * the answer to the two-argument one, which can also be called with a known answer.
 */
#include "designer/settings/DesignerFolders.h"

#include "designer/settings/DesignerSettings.h"
#include "platform/FileSystem.h"
#include "platform/UserFolders.h"

namespace vantorell {
namespace {

constexpr const char* kWorkFolderName = "Temp/";

}  // namespace

DesignerFolders designerFoldersFind(const std::string& programFolder) {
    return designerFoldersFind(programFolder, folderTakesFiles(programFolder));
}

DesignerFolders designerFoldersFind(const std::string& programFolder,
                                    bool programFolderTakesFiles) {
    // Starts with everything beside the program, and each later step replaces a folder only when
    // the user folder it needs is known. An empty config path therefore keeps the whole set beside
    // the program.
    DesignerFolders folders{programFolder, programFolder, programFolder + kWorkFolderName, {}};
    if (programFolderTakesFiles) {
        return folders;
    }
    const std::string config = userProgramConfigFolder();
    if (config.empty()) {
        return folders;
    }
    folders.settingsFolder = config;
    // The config folder is created before it is used; the runtime folder is not created here.
    privateFolderCreate(config);
    // A settings file beside the program is kept as defaults only in this fallback case.
    if (fileExists(programFolder + kSettingsFileName)) {
        folders.settingsDefaultsFile = programFolder + kSettingsFileName;
    }
    const std::string runtime = userProgramRuntimeFolder();
    if (!runtime.empty()) {
        folders.workFolder = runtime + kWorkFolderName;
    }
    return folders;
}

std::vector<std::string> designerFoldersLogLines(const DesignerFolders& folders) {
    if (folders.besideTheProgram()) {
        return {};
    }
    std::vector<std::string> lines = {"The program folder " + folders.programFolder +
                                      " cannot be written: settings and logs are kept in " +
                                      folders.settingsFolder + ", the work folder is " +
                                      folders.workFolder + "."};
    // The defaults line appears only while the user's own settings file does not yet exist.
    if (!folders.settingsDefaultsFile.empty() &&
        !fileExists(folders.settingsFolder + kSettingsFileName)) {
        lines.push_back("Settings read from " + folders.settingsDefaultsFile + " until " +
                        folders.settingsFolder + kSettingsFileName + " is written.");
    }
    return lines;
}

}  // namespace vantorell
