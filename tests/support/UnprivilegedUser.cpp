/*
 * Runs a program as a user without root rights. As root, the constructor picks the system user
 * nobody and command prefixes the line with setpriv to switch to that user's ids; otherwise the
 * current user is kept and command uses env only. run starts the line through QProcess with a
 * deadline, own hands a tree of files to the user, and denyWrites and allowWrites toggle write
 * access on every folder of a tree.
 */
#include "tests/support/UnprivilegedUser.h"

#include <pwd.h>
#include <unistd.h>

#include <QProcess>
#include <filesystem>
#include <stdexcept>

namespace vantorell::test {
namespace {

namespace fs = std::filesystem;

// Two minutes, applied separately to the start, to the end and to the wait after a kill.
constexpr int kDeadlineMs = 120000;

// Folders at and below `path`, `path` first.
std::vector<fs::path> foldersBelow(const std::string& path) {
    std::vector<fs::path> folders = {fs::path(path)};
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
        // is_directory follows links, so a link to a folder is excluded here and only real folders
        // get their permissions changed.
        if (entry.is_directory() && !entry.is_symlink()) {
            folders.push_back(entry.path());
        }
    }
    return folders;
}

}  // namespace

UnprivilegedUser::UnprivilegedUser() {
    if (::geteuid() != 0) {
        uid_ = ::geteuid();
        gid_ = ::getegid();
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        throw std::runtime_error("the system has no user \"nobody\" to run the program as");
    }
    other_ = true;
    uid_ = nobody->pw_uid;
    gid_ = nobody->pw_gid;
}

std::vector<std::string> UnprivilegedUser::command(
    const std::string& program, const std::vector<std::string>& arguments,
    const std::map<std::string, std::string>& variables) const {
    std::vector<std::string> line;
    if (other_) {
        line = {"setpriv",
                "--reuid=" + std::to_string(uid_),
                "--regid=" + std::to_string(gid_),
                "--clear-groups",
                "--inh-caps=-all",
                "--"};
    }
    line.push_back("env");
    // For example, program "p", argument "x" and variable A=1 give "env A=1 p x" when not running
    // as root.
    for (const auto& [name, value] : variables) {
        line.push_back(name + "=" + value);
    }
    line.push_back(program);
    line.insert(line.end(), arguments.begin(), arguments.end());
    return line;
}

int UnprivilegedUser::run(const std::string& program, const std::vector<std::string>& arguments,
                          const std::map<std::string, std::string>& variables,
                          const std::string& folder, std::string& output) const {
    const std::vector<std::string> line = command(program, arguments, variables);
    QStringList list;
    // The first word, setpriv or env, is the program QProcess starts, and the rest are its
    // arguments.
    for (std::size_t i = 1; i < line.size(); ++i) {
        list << QString::fromStdString(line[i]);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child loses the caller's home, XDG folders and LD_PRELOAD and keeps the rest of the
    // environment.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR",
                             "XDG_DATA_HOME", "XDG_STATE_HOME", "LD_PRELOAD"}) {
        environment.remove(QString::fromLatin1(name));
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QString::fromStdString(folder));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QString::fromStdString(line.front()), list);
    const bool ended = process.waitForStarted(kDeadlineMs) && process.waitForFinished(kDeadlineMs);
    if (!ended) {
        process.kill();
        process.waitForFinished(kDeadlineMs);
    }
    // The output of a killed run is kept too, then marked as past the deadline, and -1 is
    // returned.
    output = process.readAll().toStdString();
    if (!ended) {
        output += "\n(" + program + " did not end within the deadline)";
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode()
                                                        : 128 + process.exitCode();
}

void UnprivilegedUser::own(const std::string& path) const {
    // Without a switched user the program already runs as the owner.
    if (!other_) {
        return;
    }
    if (::chown(path.c_str(), uid_, gid_) != 0) {
        throw std::runtime_error("cannot hand " + path + " to the user");
    }
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
        // lchown changes a link itself rather than its target.
        if (::lchown(entry.path().c_str(), uid_, gid_) != 0) {
            throw std::runtime_error("cannot hand " + entry.path().string() + " to the user");
        }
    }
}

void UnprivilegedUser::denyWrites(const std::string& path) const {
    for (const fs::path& folder : foldersBelow(path)) {
        // replace sets each folder to read and search for all, with no write bit; files keep their
        // modes.
        fs::permissions(folder, static_cast<fs::perms>(0555), fs::perm_options::replace);
    }
}

void UnprivilegedUser::allowWrites(const std::string& path) const {
    for (const fs::path& folder : foldersBelow(path)) {
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    }
}

}  // namespace vantorell::test
