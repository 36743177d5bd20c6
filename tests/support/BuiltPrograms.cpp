/*
 * Gives tests the built program folder and three ways to copy it: one program at a time with
 * owner-only rights, the whole folder recursively, or the build installed into a prefix by running
 * cmake --install. Before installing, the code takes an exclusive lock on a file in the build
 * tree, so installs started at the same time run one after another and each can read
 * install_manifest.txt before the next one rewrites it.
 */
#include "tests/support/BuiltPrograms.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QProcess>
#include <filesystem>

#include "platform/FileSystem.h"

namespace vantorell::test {

namespace fs = std::filesystem;

namespace {

// Applied once to the start and again to the finish, so an install may take up to twice this long
// before it is given up.
constexpr int kInstallDeadlineMs = 120000;

}  // namespace

std::string builtProgramFolder() {
    return VANTORELL_PROGRAM_FOLDER;
}

std::string installBuiltProgram(const std::string& programFolder, const std::string& name,
                                const std::string& as) {
    // For example, name "tqmx01" with as "update" gives <programFolder>/update.
    const fs::path target = fs::path(programFolder) / (as.empty() ? name : as);
    fs::copy_file(builtProgramFolder() + name, target, fs::copy_options::overwrite_existing);
    // Replace sets the mode to exactly 0700, whatever mode the built file had.
    fs::permissions(target, fs::perms::owner_all, fs::perm_options::replace);
    return target.string();
}

void installBuiltProgramFolder(const std::string& programFolder) {
    fs::copy(builtProgramFolder(), programFolder,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

std::string installBuildInto(const std::string& prefix, std::string* manifest) {
    // Held until the function returns; the lock ends with the descriptor.
    const std::string lockPath = std::string(VANTORELL_BINARY_DIR) + "/.install.lock";
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock blocks until another holder closes its descriptor.
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        if (lock >= 0) {
            ::close(lock);
        }
        return "the build's install lock " + lockPath + " could not be taken";
    }
    // Closing the descriptor releases the lock on every return path below.
    struct Release {
        int fd;
        ~Release() { ::close(fd); }
    } release{lock};
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(VANTORELL_CMAKE_COMMAND),
              {QStringLiteral("--install"), QStringLiteral(VANTORELL_BINARY_DIR),
               QStringLiteral("--prefix"), QString::fromStdString(prefix)});
    if (!run.waitForStarted(kInstallDeadlineMs) || !run.waitForFinished(kInstallDeadlineMs)) {
        run.kill();
        run.waitForFinished(kInstallDeadlineMs);
        return "the install did not end within the deadline";
    }
    const std::string output = run.readAll().toStdString();
    // A crash or a nonzero exit returns the merged output of the install.
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        return output;
    }
    if (manifest != nullptr) {
        *manifest = readWholeFile(std::string(VANTORELL_BINARY_DIR) + "/install_manifest.txt");
    }
    return std::string();
}

}  // namespace vantorell::test
