/*
 * Makes and removes the work folder. Creating it also marks an existing folder as hidden again.
 * Removing it first empties it through intFilesDeleteByAge and then removes the directory.
 */
#include "designer/settings/WorkFolder.h"

#include "designer/model/SmallRoutines.h"
#include "platform/FileSystem.h"

namespace vantorell {

void nulWorkFolderCreate(const std::string& workFolder) {
    if (!directoryExists(workFolder)) {
        createDirectory(workFolder);
    }
    setHiddenAttribute(workFolder);
}

void nulWorkFolderRemove(const std::string& workFolder) {
    if (!directoryExists(workFolder)) {
        return;
    }
    intFilesDeleteByAge(workFolder + "*.*", 0);
    removeDirectory(workFolder);
}

}  // namespace vantorell
