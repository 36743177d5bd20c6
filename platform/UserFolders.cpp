/*
 * Finds the user's home, config and runtime folders from environment variables, accepting a
 * variable only when it holds an absolute path and falling back to folders under $HOME, then adds
 * the program's own subfolder. It also probes whether a folder takes new files, and creates
 * folders with their missing parents for the user alone.
 */
#include "platform/UserFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"

namespace vantorell {
namespace {

constexpr const char* kProgramFolderName = "Vantorell/";

// The variable's value as a folder, when it holds an absolute path.
std::string absoluteFolderVariable(const char* name) {
    const char* value = std::getenv(name);
    // An unset, empty or relative value yields an empty text, which the callers treat as no
    // folder.
    return value != nullptr && value[0] == '/' ? withTrailingSlash(value) : std::string();
}

// "$<variable>/", else "$HOME/<underHome>".
std::string userFolder(const char* variable, const char* underHome) {
    const std::string folder = absoluteFolderVariable(variable);
    if (!folder.empty()) {
        return folder;
    }
    const std::string home = absoluteFolderVariable("HOME");
    return home.empty() ? std::string() : home + underHome;
}

}  // namespace

std::string userHomeFolder() {
    return absoluteFolderVariable("HOME");
}

std::string userConfigFolder() {
    return userFolder("XDG_CONFIG_HOME", ".config/");
}

std::string userRuntimeFolder() {
    const std::string runtime = absoluteFolderVariable("XDG_RUNTIME_DIR");
    if (directoryExists(runtime)) {
        return runtime;
    }
    return userFolder("XDG_CACHE_HOME", ".cache/");
}

std::string userProgramConfigFolder() {
    const std::string config = userConfigFolder();
    return config.empty() ? std::string() : config + kProgramFolderName;
}

std::string userProgramRuntimeFolder() {
    const std::string runtime = userRuntimeFolder();
    if (runtime.empty() || !privateFolderCreate(runtime + kProgramFolderName)) {
        return std::string();
    }
    return runtime + kProgramFolderName;
}

bool folderTakesFiles(const std::string& folder) {
    std::string probe = withTrailingSlash(folder) + ".write-probe-XXXXXX";
    // mkostemp replaces the XXXXXX with a unique name and creates the file exclusively, so no
    // existing file is touched; O_CLOEXEC keeps the descriptor out of started programs.
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::string folderForSaving(const std::string& folder) {
    if (folderTakesFiles(folder)) {
        return folder;
    }
    const std::string home = userHomeFolder();
    return home.empty() ? folder : home;
}

bool privateFolderCreate(const std::string& folder) {
    if (folder.empty()) {
        return false;
    }
    const std::filesystem::path path(folder);
    std::filesystem::path made;
    // Builds the path one component at a time: for "/a/b/" it tries "/", "/a" and "/a/b". It skips
    // the empty last component and any folder that already exists, so existing folders keep their
    // own mode.
    for (const auto& part : path) {
        made /= part;
        if (part.empty() || directoryExists(made.string())) {
            continue;
        }
        // EEXIST is tolerated for a folder made meanwhile; whether it really is a folder is
        // settled by the final check.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return directoryExists(folder);
}

}  // namespace vantorell
