/*
 * Builds and runs the designer's fixed command lines for the point generator and the updater, and
 * passes cube deciphering on to the engine request routines. Each start goes through runShown.
 * runShown splits the built line back with the Windows rules and compares the result with the
 * arguments the line was meant to carry. Only then does WinExecAndWait32 start the line in the
 * program folder and wait for it. A mismatch or a start error becomes an EngineRequestError.
 */
#include "designer/engineclient/EngineCommands.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "designer/engineclient/EngineRequests.h"
#include "designer/engineclient/ProgramStarter.h"
#include "platform/CommandLine.h"
#include "platform/ProgramNames.h"

namespace vantorell {
namespace {

constexpr const char* kUpdaterProgram = "update.exe";
constexpr const char* kGenerationSwitch = "-Er6413T%T";
constexpr std::uint16_t kShowNormal = 5;

// Starts the line, shown, and waits; `expected` is what it must split into, so that a
// name holding a double quote never reaches the program as other arguments.
void runShown(const std::string& what, const std::string& commandLine,
              const std::vector<std::string>& expected, const std::string& programFolder) {
    if (commandLineArguments(commandLine) != expected) {
        throw EngineRequestError("The " + what + " cannot be started with the command line " +
                                 commandLine + ": a name on it holds a double quote.");
    }
    // WinExecAndWait32 gives 0 for a started program, else a system error number, which strerror
    // turns into text for the message.
    const int error = WinExecAndWait32(commandLine, kShowNormal, programFolder);
    if (error != 0) {
        throw EngineRequestError("The " + what + " " + expected.front() +
                                 " could not be started: " + std::strerror(error) + ".");
    }
}

}  // namespace

std::string strGeneratorCommandLine(const std::string& programFolder, bool withFile,
                                    const std::string& modelFile) {
    std::string line = "\"" + programFolder + kEngineProgramFile + "\" " + kGenerationSwitch;
    if (withFile) {
        line += " -D\"" + modelFile + "\"";
    }
    return line;
}

std::string strUpdaterCommandLine(const std::string& programFolder) {
    return "\"" + programFolder + kUpdaterProgram + "\" -U";
}

bool flgDecryptCube(const std::string& programFolder, const std::string& inputFile,
                    const std::string& password, const std::string& secondKey,
                    const std::string& outputFile) {
    // An empty password starts nothing and gives false; debug flags are passed as 0, so the run
    // sends no debug messages.
    if (password.empty()) {
        return false;
    }
    return flgRunDecryption(programFolder, inputFile, outputFile, password, secondKey, 0);
}

void nulDecryptCube(const std::string& programFolder, const std::string& inputFile,
                    const std::string& password, const std::string& secondKey,
                    const std::string& outputFile) {
    // The result is dropped; exceptions still reach the caller.
    flgDecryptCube(programFolder, inputFile, password, secondKey, outputFile);
}

void nulStartEngine(const std::string& programFolder, bool withFile, const std::string& modelFile) {
    // The expected split has no quotes, since the Windows rules drop them, and the program name is
    // in its Linux form. For example, -D"model.x" comes back as -Dmodel.x.
    std::vector<std::string> expected = {linuxProgramPath(programFolder + kEngineProgramFile),
                                         kGenerationSwitch};
    if (withFile) {
        expected.push_back("-D" + modelFile);
    }
    runShown("point generator", strGeneratorCommandLine(programFolder, withFile, modelFile),
             expected, programFolder);
}

void nulCheckUpdates(const std::string& programFolder) {
    runShown("updater", strUpdaterCommandLine(programFolder),
             {linuxProgramPath(programFolder + kUpdaterProgram), "-U"}, programFolder);
}

}  // namespace vantorell
