#include "designer/settings/StartupLog.h"

#include "designer/model/rtnFiles.h"
#include "platform/FileSystem.h"

namespace vantorell {

void nulDesignerLogsDelete(const std::string& settingsFolder) {
    for (const char* name : {kStartupLogName, "SendModel.log", "RetrieveCube.log", "Arrays.log"}) {
        deleteFile(settingsFolder + name);
    }
}

void nulStartupLogAppend(const std::string& settingsFolder, const std::string& line) {
    try {
        nulFileAppendLine(settingsFolder + kStartupLogName, line);
    } catch (const FileIoError&) {
        // The log only records progress; start-up goes on without it.
    }
}

}  // namespace vantorell
