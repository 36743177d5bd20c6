#pragma once
// The desktop's folders of the user who runs the program, for what a program keeps for its
// user when its own folder does not take files (a system-wide install). Each folder text
// ends in "/"; an empty text when the environment names no such folder.

#include <string>

namespace vantorell {

// "$HOME/", when it holds an absolute path.
std::string userHomeFolder();

// "$XDG_CONFIG_HOME/", else "$HOME/.config/"; a variable counts only when it holds an
// absolute path.
std::string userConfigFolder();

// Where the program's short-lived files go: "$XDG_RUNTIME_DIR/" when it names an existing
// folder (private to the user and kept in memory), else the cache folder "$XDG_CACHE_HOME/"
// or "$HOME/.cache/".
std::string userRuntimeFolder();

// The system's own folders in them: userConfigFolder() + "Vantorell/" (not created here),
// and userRuntimeFolder() + "Vantorell/", created for the user alone when missing. Empty when
// there is no such folder (or the runtime one cannot be made).
std::string userProgramConfigFolder();
std::string userProgramRuntimeFolder();

// True when a file can be made in the folder: one of a name of its own is created there and
// removed again. This asks the file system itself, so it also tells about read-only mounts,
// access lists and a user whose rights differ from the process's real ones.
bool folderTakesFiles(const std::string& folder);

// Where the user can save: `folder` (ending in "/") where it takes files, else the user's home
// folder (a system-wide install's own folder, say); `folder` when there is no home either.
std::string folderForSaving(const std::string& folder);

// Creates the folder with the missing folders above it, those made readable by the user
// only (mode 0700). True when the folder exists afterwards.
bool privateFolderCreate(const std::string& folder);

}  // namespace vantorell
