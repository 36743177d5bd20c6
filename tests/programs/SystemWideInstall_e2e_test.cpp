// An install into a prefix its user cannot write, as a system-wide package is: the installed
// designer keeps the user's settings, reopen list and logs in the user's folders, reads the
// settings file shipped beside it as defaults, writes nothing into its program folder, and a
// save it cannot make there says why. The designer runs as a user without write rights on
// the install (UnprivilegedUser.h), with a home folder of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/ProbedRun.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnprivilegedUser.h"

namespace vantorell {
namespace {

namespace fs = std::filesystem;
using test::reportHolds;
using test::TempFolder;

// What the installer (or an administrator) put beside the program.
constexpr const char* kShippedSettings =
    "[Vantorell Form]\r\nShowReceiveCubeOptionFlag=1\r\nTopPanelHeight=250\r\n"
    "[File Transfer]\r\nHTTPProxyAddress=proxy.shipped.lan\r\n";

// Every entry below a folder with its size, modification time and mode.
std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        entries[entry.path().string()] =
            std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
            std::to_string(st.st_mtim.tv_nsec) + " " + std::to_string(st.st_mode);
    }
    return entries;
}

class SystemWideInstallE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::permissions(root_.path(), static_cast<fs::perms>(0755));
        ASSERT_EQ(test::installBuildInto(prefix_), "");
        program_ = prefix_ + "/" + VANTORELL_INSTALL_PROGRAM_DIR + "/";
        root_.write(std::string("prefix/") + VANTORELL_INSTALL_PROGRAM_DIR + "/Vantorell.ini",
                    kShippedSettings);
        user_.denyWrites(prefix_);
        for (const std::string& folder : {home_, runtime_}) {
            fs::create_directories(folder);
            ::chmod(folder.c_str(), 0700);
        }
        fs::create_directories(home_ + "models");
        fs::copy_file(test::sourcePath("examples/sales.vtm"), model_);
        user_.own(home_);
        user_.own(runtime_);
        installed_ = snapshot(prefix_);
    }

    void TearDown() override { user_.allowWrites(prefix_); }

    // Runs the installed designer as the user with the arguments; the window probe runs the
    // commands, reports what then shows, and notes every message box shown until the end.
    std::string runDesigner(const std::vector<std::string>& arguments,
                            const std::string& commands) {
        std::map<std::string, std::string> variables = {
            {"HOME", home_},
            {"XDG_RUNTIME_DIR", runtime_},
            {"VANTORELL_WINDOW_PROBE_MESSAGES", home_ + "messages.txt"},
        };
        for (const auto& [name, value] :
             test::windowProbeVariables(home_ + "window.txt", commands)) {
            if (value) {
                variables[name] = *value;
            }
        }
        std::string output;
        EXPECT_EQ(user_.run(program_ + "Vantorell", arguments, variables, home_, output), 0)
            << output;
        return readFile("window.txt");
    }

    std::string readFile(const std::string& name) const {
        return fileExists(home_ + name) ? readWholeFile(home_ + name) : std::string();
    }

    const test::UnprivilegedUser user_;
    TempFolder root_;
    const std::string prefix_ = root_.file("prefix");
    std::string program_;
    const std::string home_ = root_.file("home/");
    const std::string runtime_ = root_.file("run/");
    const std::string model_ = home_ + "models/sales.vtm";
    const std::string settings_ = home_ + ".config/Vantorell/";
    std::map<std::string, std::string> installed_;
};

TEST_F(SystemWideInstallE2eTest, SettingsReopenListAndLogsLiveInTheUsersFolders) {
    struct stat before {};
    ::stat(model_.c_str(), &before);
    runDesigner({model_},
                "mnuFileConfiguration,cbxFileTransferProxyUseProxyInfo,"
                "edtFileTransferProxyHTTPProxyAddress=proxy.user.lan,btnOk,mnuFileSave");
    EXPECT_EQ(readFile("messages.txt"), "");

    // Saved into the user's folder: a new file took the old one's place.
    struct stat after {};
    ::stat(model_.c_str(), &after);
    EXPECT_NE(after.st_ino, before.st_ino);

    // The user's settings file: the shipped values it started from, and the user's own.
    ASSERT_TRUE(fileExists(settings_ + "Vantorell.ini"));
    const IniFile settings(settings_ + "Vantorell.ini");
    EXPECT_TRUE(settings.readBool("Vantorell Form", "ShowReceiveCubeOptionFlag", false));
    EXPECT_EQ(settings.readString("Vantorell Form", "TopPanelHeight", ""), "250");
    EXPECT_EQ(settings.readString("File Transfer", "HTTPProxyAddress", ""), "proxy.user.lan");
    EXPECT_EQ(settings.readString("File Transfer", "UseProxyInfoFlag", ""), "1");
    EXPECT_EQ(settings.readSectionValues("File Menu Reopen List"),
              (std::vector<std::string>{"File1=" + model_}));

    // The logs are there too, and say where everything went.
    const std::string log = readWholeFile(settings_ + "startup.log");
    EXPECT_EQ(log.rfind("Application setup... done.\r\n", 0), 0u) << log;
    EXPECT_NE(log.find("The program folder " + program_ +
                       " cannot be written: settings and "
                       "logs are kept in " +
                       settings_ + ", the work folder is " + runtime_ + "Vantorell/Temp/.\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Settings read from " + program_ + "Vantorell.ini until " + settings_ +
                       "Vantorell.ini is written.\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Model initialization... done.\r\n"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(runtime_ + "Vantorell/Temp"));

    // The next start opens the file through the reopen list and keeps the user's settings,
    // not the shipped ones.
    const std::string shown = runDesigner({}, "mnuFileReopenList1");
    EXPECT_TRUE(reportHolds("\n" + shown, "window Form1: Vantorell - " + model_)) << shown;
    EXPECT_EQ(readFile("messages.txt"), "");
    const IniFile again(settings_ + "Vantorell.ini");
    EXPECT_EQ(again.readString("File Transfer", "HTTPProxyAddress", ""), "proxy.user.lan");
    EXPECT_EQ(again.readSectionValues("File Menu Reopen List"),
              (std::vector<std::string>{"File1=" + model_}));
    const std::string secondLog = readWholeFile(settings_ + "startup.log");
    EXPECT_EQ(secondLog.find("Settings read from"), std::string::npos) << secondLog;

    EXPECT_EQ(snapshot(prefix_), installed_);
    EXPECT_EQ(readWholeFile(program_ + "Vantorell.ini"), kShippedSettings);
}

TEST_F(SystemWideInstallE2eTest, ASaveIntoTheInstallSaysWhyItFailed) {
    const std::string example = program_ + "examples/sales.vtm";
    runDesigner({example}, "mnuFileSave");
    EXPECT_EQ(readFile("messages.txt"),
              "message Save File: Fatal error encountered while attempting to write file " +
                  example + ".  cannot create a file in " + program_ +
                  "examples/: Permission denied\n");
    EXPECT_EQ(snapshot(prefix_), installed_);
}

}  // namespace
}  // namespace vantorell
