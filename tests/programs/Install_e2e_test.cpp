// The install: "cmake --install" into a prefix of the test's, one whose name holds a blank,
// puts the same program folder together, with a desktop entry and an icon for a desktop's
// menu, and lists every file in its manifest; the designer installed there runs beside the
// engine installed with it. The entry passes desktop-file-validate, for prefixes whose names
// hold what its Exec line reserves too.
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "platform/FileSystem.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/ProbedRun.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

namespace fs = std::filesystem;
using test::reportHolds;
using test::TempFolder;

constexpr int kDeadlineMs = 120000;

// A program run to its end: whether it succeeded, and what it wrote.
struct Ran {
    bool succeeded = false;
    std::string output;
};

Ran runToEnd(const QString& program, const QStringList& arguments) {
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(program, arguments);
    if (!run.waitForStarted(kDeadlineMs)) {
        return {false,
                "cannot start " + program.toStdString() + ": " + run.errorString().toStdString()};
    }
    if (!run.waitForFinished(kDeadlineMs)) {
        run.kill();
        run.waitForFinished(kDeadlineMs);
        return {false, program.toStdString() + " did not end within the deadline"};
    }
    return {run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
            run.readAll().toStdString()};
}

// Writes the desktop entry alone, as the install does for `prefix`; the output on failure.
std::string writeEntry(const std::string& prefix) {
    const Ran ran =
        runToEnd(QStringLiteral(VANTORELL_CMAKE_COMMAND),
                 {QString::fromStdString("-DCMAKE_INSTALL_PREFIX=" + prefix),
                  QStringLiteral("-DVANTORELL_PROGRAM_DIR=" VANTORELL_INSTALL_PROGRAM_DIR),
                  QString::fromStdString("-DVANTORELL_DESKTOP_TEMPLATE=" +
                                         test::sourcePath("desktop/vantorell.desktop.in")),
                  QStringLiteral("-P"),
                  QString::fromStdString(test::sourcePath("cmake/InstallDesktopEntry.cmake"))});
    return ran.succeeded ? std::string() : ran.output;
}

// What desktop-file-validate says of the entry: nothing when it is valid and draws no hint.
std::string validation(const std::string& entry) {
    const Ran ran =
        runToEnd(QStringLiteral("desktop-file-validate"), {QString::fromStdString(entry)});
    return ran.succeeded
               ? ran.output
               : ran.output + "\n(desktop-file-validate, package desktop-file-utils, failed)";
}

// The program an Exec value starts: the value's string escapes undone, then the quoting of
// its first argument, then the doubled "%" of the field codes.
std::string execProgram(const std::string& value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char c = value[++i];
            text += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            text += value[i];
        }
    }
    std::string argument;
    if (text.empty() || text[0] != '"') {
        argument = text.substr(0, text.find(' '));
    } else {
        for (std::size_t i = 1; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) {
                ++i;
            }
            argument += text[i];
        }
    }
    std::string program;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        program += argument[i];
        if (argument[i] == '%' && i + 1 < argument.size() && argument[i + 1] == '%') {
            ++i;
        }
    }
    return program;
}

// The value of `key` in the entry's text.
std::string valueOf(const std::string& entry, const std::string& key) {
    const std::string start = "\n" + key + "=";
    const std::size_t at = entry.find(start);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t from = at + start.size();
    return entry.substr(from, entry.find('\n', from) - from);
}

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(InstallE2eTest, PutsTheProgramFolderTogetherWithADesktopEntry) {
    TempFolder root;
    const std::string prefix = root.path() + "Vantorell Install";
    std::string installed;
    ASSERT_EQ(test::installBuildInto(prefix, &installed), "");

    const std::string folder = prefix + "/" + VANTORELL_INSTALL_PROGRAM_DIR + "/";
    for (const char* program : {"Vantorell", "tqmx01", "update"}) {
        const fs::perms perms = fs::status(folder + program).permissions();
        EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none) << program;
    }
    EXPECT_EQ(readWholeFile(folder + "update"), readWholeFile(folder + "tqmx01"));
    EXPECT_EQ(namesIn(folder + "help"), namesIn(test::sourcePath("help")));
    EXPECT_EQ(readWholeFile(folder + "help/index.html"),
              readWholeFile(test::sourcePath("help/index.html")));
    EXPECT_EQ(readWholeFile(folder + "examples/sales.vtm"),
              readWholeFile(test::sourcePath("examples/sales.vtm")));

    // The entry names the installed designer, quoted for the blank in the prefix.
    const std::string icon = prefix + "/share/icons/hicolor/scalable/apps/vantorell.svg";
    EXPECT_TRUE(fileExists(icon));
    const std::string entry = readWholeFile(prefix + "/share/applications/vantorell.desktop");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0U) << entry;
    for (const std::string& line :
         {std::string("Type=Application"), std::string("Name=Vantorell"),
          "Exec=\"" + folder + "Vantorell\" %f", "TryExec=" + folder + "Vantorell", "Icon=" + icon,
          std::string("Terminal=false")}) {
        EXPECT_TRUE(reportHolds(entry, line)) << line << "\n" << entry;
    }
    EXPECT_EQ(validation(prefix + "/share/applications/vantorell.desktop"), "");

    // Removing what the install's manifest lists removes every file it put under the prefix.
    std::set<std::string> listed;
    std::istringstream manifest(installed);
    for (std::string line; std::getline(manifest, line);) {
        listed.insert(line);
    }
    for (const auto& file : fs::recursive_directory_iterator(prefix)) {
        if (!file.is_directory()) {
            EXPECT_EQ(listed.count(file.path().string()), 1U) << file.path();
        }
    }

    // The installed designer finds the engine installed beside it.
    TempFolder run;
    const std::string shown = test::probedRun(folder + "Vantorell", {}, run, "mnuHelpAbout");
    EXPECT_TRUE(reportHolds(shown, std::string("lblAboutPointsEngineBuild: Points Engine Build: ") +
                                       VANTORELL_VERSION_TEXT))
        << shown;
}

// A menu starts the designer installed under a prefix whose name holds what the Exec line's
// quoting and field codes reserve. (CMake takes a backslash in a prefix for a slash.)
TEST(InstallE2eTest, EntryStartsTheDesignerOfAPrefixWithReservedCharacters) {
    for (const std::string name :
         {"a $HOME b", "back`quote`", "say \"hi\"", "100% sure", "l'apostrophe", "caf\xC3\xA9"}) {
        SCOPED_TRACE(name);
        TempFolder root;
        const std::string prefix = root.path() + name;
        ASSERT_EQ(writeEntry(prefix), "");
        const std::string path = prefix + "/share/applications/vantorell.desktop";
        EXPECT_EQ(validation(path), "");
        const std::string entry = readWholeFile(path);
        const std::string designer = prefix + "/" + VANTORELL_INSTALL_PROGRAM_DIR + "/Vantorell";
        EXPECT_EQ(execProgram(valueOf(entry, "Exec")), designer) << entry;
        EXPECT_EQ(valueOf(entry, "TryExec"), designer) << entry;
    }
}

}  // namespace
}  // namespace vantorell
