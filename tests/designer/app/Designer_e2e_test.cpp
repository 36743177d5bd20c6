// The real designer program, run with a program folder of its own on the offscreen platform
// and closed through a termination request.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/FileWait.h"
#include "tests/support/ProbedRun.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempFolder.h"

namespace vantorell {
namespace {

using namespace std::chrono_literals;
using test::TempFolder;

// The executable's folder is the program folder, so the program runs from a copy.
std::string installDesigner(const TempFolder& program) {
    return test::installBuiltProgram(program.path(), "Vantorell");
}

// Six line breaks matches the six steps the test expects; the line of the earlier run, written
// before the start, must be gone by then.
bool sixLines(const std::string& log) {
    return std::count(log.begin(), log.end(), '\n') == 6;
}

TEST(DesignerE2eTest, StartsWritesItsLogAndKeepsItsSettingsAcrossARun) {
    TempFolder program;
    const std::string designer = installDesigner(program);
    // An empty model file, there only so the reopen list names a file that exists.
    const std::string model = program.write("sales.vtm", "");
    program.write("startup.log", "earlier run\r\n");
    // File1 names a model that does not exist and File2 one that does; the checks at the end
    // expect the missing one dropped and the other moved to File1.
    program.write("Vantorell.ini",
                  "[Vantorell Form]\r\nWidth=600\r\nHeight=420\r\nTopPanelHeight=260\r\n"
                  "[File Transfer]\r\nHTTPProxyAddress=proxy.local\r\nHTTPProxyPort=8080\r\n"
                  "[File Menu Reopen List]\r\nFile1=" +
                      program.file("gone.vtm") + "\r\nFile2=" + model + "\r\n");

    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform needs no display, and displayNamed accepts it.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    run.setProcessEnvironment(env);
    run.start(QString::fromStdString(designer), {});
    ASSERT_TRUE(run.waitForStarted(10000));

    // The result of the wait is kept but asserted only after the process has ended, so a failed
    // wait does not leave the designer running.
    const bool started = test::waitForFileContents(program.file("startup.log"), sixLines, 30s);
    // On Unix terminate sends SIGTERM; the test expects the designer to end normally with status
    // 0.
    run.terminate();
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_TRUE(started);
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);

    // The log uses CRLF line ends and keeps the steps in the order they were written; the earlier
    // run's line is gone, so the log was rewritten, not appended to.
    EXPECT_EQ(program.read("startup.log"),
              "Application setup... done.\r\n"
              "Application cleanup... done.\r\n"
              "Create temp directories... done.\r\n"
              "Form setup... done.\r\n"
              "Initial value loading... done.\r\n"
              "Model initialization... done.\r\n");
    // The Temp work folder made during the run is removed before the program ends.
    EXPECT_FALSE(directoryExists(program.path() + "Temp/"));

    const IniFile settings(program.file("Vantorell.ini"));
    EXPECT_EQ(settings.readString("Vantorell Form", "Width", ""), "600");
    EXPECT_EQ(settings.readString("Vantorell Form", "Height", ""), "420");
    EXPECT_EQ(settings.readString("Vantorell Form", "TopPanelHeight", ""), "260");
    // DimsCatsPanelWidth, WindowState and UsePassiveTransferFlag were not in the ini; the run
    // writes them with 304, 0 and 1.
    EXPECT_EQ(settings.readString("Vantorell Form", "DimsCatsPanelWidth", ""), "304");
    EXPECT_EQ(settings.readString("Vantorell Form", "WindowState", ""), "0");
    // Top and Left are only checked to exist; their values are not pinned.
    EXPECT_TRUE(settings.valueExists("Vantorell Form", "Top"));
    EXPECT_TRUE(settings.valueExists("Vantorell Form", "Left"));
    EXPECT_EQ(settings.readString("File Transfer", "HTTPProxyAddress", ""), "proxy.local");
    EXPECT_EQ(settings.readString("File Transfer", "HTTPProxyPort", ""), "8080");
    EXPECT_EQ(settings.readString("File Transfer", "UsePassiveTransferFlag", ""), "1");
    // gone.vtm is dropped and the existing model moves up to File1.
    EXPECT_EQ(settings.readSectionValues("File Menu Reopen List"),
              (std::vector<std::string>{"File1=" + model}));
}

// Runs the designer with the arguments until `ready` holds for its "Arrays.log", then ends it
// with a termination request.
void runUntilLogged(const std::string& designer, const TempFolder& program,
                    const QStringList& arguments,
                    const std::function<bool(const std::string&)>& ready) {
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    run.setProcessEnvironment(env);
    run.start(QString::fromStdString(designer), arguments);
    ASSERT_TRUE(run.waitForStarted(10000));
    // As in the first test, the process is ended before the result of the wait is asserted.
    const bool logged = test::waitForFileContents(program.file("Arrays.log"), ready, 30s);
    run.terminate();
    ASSERT_TRUE(run.waitForFinished(30000));
    ASSERT_TRUE(logged) << program.read("Arrays.log");
    EXPECT_EQ(run.exitCode(), 0);
}

TEST(DesignerE2eTest, OpensTheModelOnItsCommandLineAndKeepsTheTemplateOffTheReopenList) {
    TempFolder program;
    const std::string designer = installDesigner(program);
    const std::string model = program.file("sales.vtm");
    std::filesystem::copy_file(test::sourcePath("examples/sales.vtm"), model);
    const std::string before = program.read("sales.vtm");
    // With the array debug mask every conversion is logged, so the log tells what ran.
    program.write("Vantorell.ini", "[Vantorell Form]\r\nArrayDebugFlagsValue=1\r\n");

    // Waits for the checksum line of the model, then looks back in the log for its load line.
    runUntilLogged(designer, program, {QString::fromStdString(model)}, [&](const std::string& log) {
        return log.find("Externalizing for checksum... " + model) != std::string::npos;
    });
    const std::string log = program.read("Arrays.log");
    EXPECT_NE(log.find("Internalizing for file load... " + model), std::string::npos);
    // Opening and checksumming leave the model file byte for byte as it was.
    EXPECT_EQ(program.read("sales.vtm"), before);
    EXPECT_EQ(IniFile(program.file("Vantorell.ini")).readSectionValues("File Menu Reopen List"),
              (std::vector<std::string>{"File1=" + model}));

    // A template in the program folder starts every new model, untitled.
    std::filesystem::copy_file(model, program.file("default.vtm"));
    // With no argument the designer starts an untitled model from default.vtm, logged under
    // ~untitled~.vtm in the program folder.
    runUntilLogged(designer, program, {}, [&](const std::string& log) {
        return log.find("Externalizing default.vtm for checksum... " +
                        program.file("~untitled~.vtm")) != std::string::npos;
    });
    // The untitled model made from the template is not added, so the list still holds only the
    // model.
    EXPECT_EQ(IniFile(program.file("Vantorell.ini")).readSectionValues("File Menu Reopen List"),
              (std::vector<std::string>{"File1=" + model}));
}

// Run from a program folder of its own, not installed, the designer names its desktop entry
// and shows the entry's icon, which it carries.
TEST(DesignerE2eTest, TheWindowsNameTheDesktopEntryAndShowItsIcon) {
    TempFolder program;
    const std::string designer = installDesigner(program);
    const std::string report = test::probedRun(designer, {}, program);
    // The report must name the desktop entry and give the window icon's size.
    EXPECT_TRUE(test::reportHolds(report, "desktop file: vantorell")) << report;
    EXPECT_TRUE(test::reportHolds(report, "window icon: 32x32")) << report;
}

TEST(DesignerE2eTest, TheDiagnosticsSwitchWritesTheHelpReportAndStillOpensTheModel) {
    TempFolder program;
    const std::string designer = installDesigner(program);
    const std::string model = program.file("sales.vtm");
    std::filesystem::copy_file(test::sourcePath("examples/sales.vtm"), model);
    program.write("Vantorell.ini", "[Vantorell Form]\r\nArrayDebugFlagsValue=1\r\n");

    runUntilLogged(
        designer, program, {"-DEBUG", QString::fromStdString(model)}, [&](const std::string& log) {
            return log.find("Externalizing for checksum... " + model) != std::string::npos;
        });
    const std::string report = program.read("HHDebug.txt");
    // rfind(..., 0) == 0 checks that the report begins with a Filename line giving its own path.
    EXPECT_EQ(report.rfind("Filename:\t" + program.file("HHDebug.txt") + "\r\n", 0), 0U) << report;
    EXPECT_NE(report.find("EXE Path =\t" + designer + "\r\n"), std::string::npos);
    // The report holds a line of 80 '=' characters between CRLFs.
    EXPECT_NE(report.find("\r\n" + std::string(80, '=') + "\r\n"), std::string::npos);

    // Without the switch the next start removes the report.
    std::filesystem::remove(program.file("Arrays.log"));
    runUntilLogged(designer, program, {QString::fromStdString(model)}, [&](const std::string& log) {
        return log.find("Externalizing for checksum... " + model) != std::string::npos;
    });
    EXPECT_FALSE(std::filesystem::exists(program.file("HHDebug.txt")));
}

// A termination request while a message box waits for its answer: the box ends as
// cancelled, nothing more is asked, and the program ends the normal way, its settings
// written and its work folder gone.
TEST(DesignerE2eTest, ATerminationRequestWhileAMessageBoxIsOpenEndsTheProgram) {
    TempFolder program;
    const std::string designer = installDesigner(program);
    // A file with a header and one section only; the test expects loading it to show a fatal error
    // message.
    const std::string broken = program.write("broken.vtm", "VT0200\r\nINFO\r\n");
    const std::string notes = program.file("messages.txt");
    // Each message box the designer shows adds one line to messages.txt.
    const test::ScopedEnvironment probe(test::messageProbeVariables(notes));

    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    // No environment is set on the process, so it inherits the test's, including the probe
    // variables the ScopedEnvironment put in place.
    run.start(QString::fromStdString(designer), {QString::fromStdString(broken)});
    ASSERT_TRUE(run.waitForStarted(10000));
    // The box is open once its line appears in the notes file, and the termination request is sent
    // while it waits.
    const bool shown = test::waitForFileContents(
        notes,
        [](const std::string& text) {
            return text.find("message Open File: A fatal error") != std::string::npos;
        },
        30s);
    const auto requested = std::chrono::steady_clock::now();
    run.terminate();
    const bool ended = run.waitForFinished(30000);
    const auto took = std::chrono::steady_clock::now() - requested;
    // A designer stuck behind its box is killed so the test does not leave it running; the
    // assertions below still fail.
    if (!ended) {
        run.kill();
        run.waitForFinished(10000);
    }
    ASSERT_TRUE(shown) << program.read("messages.txt");
    ASSERT_TRUE(ended);
    // Under ten seconds: the box must end at once, not wait out the 30-second timeout.
    EXPECT_LT(took, 10s);
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0);
    const std::string noted = program.read("messages.txt");
    // A single line means only the first box was shown and nothing was asked after the request.
    EXPECT_EQ(std::count(noted.begin(), noted.end(), '\n'), 1) << noted;
    EXPECT_FALSE(directoryExists(program.path() + "Temp/"));
    // The settings are written on the way out.
    EXPECT_TRUE(fileExists(program.file("Vantorell.ini")));
    // The broken model is left as it was.
    EXPECT_EQ(program.read("broken.vtm"), "VT0200\r\nINFO\r\n");
}

}  // namespace
}  // namespace vantorell
