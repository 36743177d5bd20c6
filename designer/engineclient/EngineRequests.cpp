/*
 * Makes the designer's cipher requests to the engine program. The public calls check every value
 * that goes into the control file and build its lines. Those are "F" input, "O" output, "P"
 * password, an optional "S" second key, for enciphering a "T" time stamp, and then "E". runEngine
 * checks the command line, writes the lines with CRLF ends into control.bec in the request folder,
 * starts the engine there and deletes control.bec again. The request folder is chosen once per
 * call, by strEngineRequestFolder or by the caller for the -In forms, so temp.dat is found where
 * the engine reads or writes it.
 */
#include "designer/engineclient/EngineRequests.h"

#include <vector>

#include "designer/model/DebugMessage.h"
#include "platform/CommandLine.h"
#include "platform/DateTimeText.h"
#include "platform/FileSystem.h"
#include "platform/ProgramNames.h"
#include "platform/UserFolders.h"

namespace vantorell {
namespace {

constexpr const char* kCipherSwitch = "-BK7#LmmP";

const char* directionSwitch(CipherDirection direction) {
    return direction == CipherDirection::Decipher ? "-d" : "-e";
}

// A value line must reach the engine whole: a line break would start a tag of its own.
void requireLineValue(const std::string& what, const std::string& value) {
    // The length 3 keeps the NUL in the search set; built from the C string alone, the set would
    // end before it and hold only CR and LF.
    if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) {
        throw EngineRequestError("The " + what + " cannot be passed to the engine program: " +
                                 "it holds a line break or a NUL character.");
    }
    // Length counts bytes: a 255-byte value passes, a 256-byte value is refused.
    if (value.size() > kControlLineLimit) {
        throw EngineRequestError("The " + what + " cannot be passed to the engine program: " +
                                 "it is longer than 255 characters.");
    }
}

// The command line must split back into exactly the arguments it was built from; a double
// quote in the program folder would break it apart.
std::string checkedCommandLine(const std::string& programFolder, CipherDirection direction,
                               const std::string& requestFolder) {
    const std::string line = strEngineCommandLine(programFolder, direction, requestFolder);
    // The expected list is what the Windows rules should leave of the line: quotes gone, the
    // control file joined to its -f switch, the program name in its Linux form.
    const std::vector<std::string> expected = {linuxProgramPath(programFolder + kEngineProgramFile),
                                               kCipherSwitch, "-f" + requestFolder + kControlFile,
                                               directionSwitch(direction)};
    if (commandLineArguments(line) != expected) {
        throw EngineRequestError("The program folder " + programFolder +
                                 " cannot be named on the engine's command line.");
    }
    return line;
}

// Writes the control file into the request folder, runs the engine there and removes the
// control file again. Gives the engine's exit status, or -1 when it did not start or end.
int runEngine(const std::string& programFolder, const std::string& requestFolder,
              const std::vector<std::string>& lines, CipherDirection direction, int debugFlags) {
    // The line is checked before anything is written, so a folder it cannot name leaves no control
    // file holding the password behind.
    const std::string commandLine = checkedCommandLine(programFolder, direction, requestFolder);
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    const std::string controlFile = requestFolder + kControlFile;
    try {
        // Mode 0600 gives access to the owner alone; a write failure is raised as
        // EngineRequestError, so a request that never started always shows as that one error type.
        writeFileAtomically(controlFile, bytes, 0600);
    } catch (const std::runtime_error& e) {
        throw EngineRequestError(e.what());
    }

    if (direction == CipherDirection::Decipher) {
        nulDebugMessage("About to run comprehensive decryption program.", kDebugEngineRun,
                        debugFlags);
    }
    WaitResult result;
    try {
        result = runCommandLineAndWait(commandLine, requestFolder);
    } catch (...) {
        deleteFile(controlFile);
        throw;
    }
    // The control file holds the password in clear: it goes as soon as the engine has
    // ended, and also when a quit request ended the wait (the engine has read it by then
    // or the run is abandoned with the designer).
    deleteFile(controlFile);
    if (direction == CipherDirection::Decipher) {
        nulDebugMessage("Decryption program run", kDebugEngineRun, debugFlags);
    }
    // The exit status counts only when the start succeeded and the program ended; a start error,
    // or a wait cut short by a quit request, gives -1 even though the program may have run.
    return result.startError == 0 && result.ended ? result.exitCode : -1;
}

}  // namespace

std::string strEngineCommandLine(const std::string& programFolder, CipherDirection direction) {
    // Without a separate request folder, the control file is named in the program folder.
    return strEngineCommandLine(programFolder, direction, programFolder);
}

std::string strEngineCommandLine(const std::string& programFolder, CipherDirection direction,
                                 const std::string& requestFolder) {
    return "\"" + programFolder + kEngineProgramFile + "\" " + kCipherSwitch + " -f\"" +
           requestFolder + kControlFile + "\" " + directionSwitch(direction);
}

std::string strEngineRequestFolder(const std::string& programFolder) {
    if (folderTakesFiles(programFolder)) {
        return programFolder;
    }
    const std::string runtime = userProgramRuntimeFolder();
    // Without one the request fails where it always did: its control file cannot be written.
    return runtime.empty() ? programFolder : runtime;
}

bool flgRunDecryption(const std::string& programFolder, const std::string& inputFile,
                      const std::string& outputFile, const std::string& password,
                      const std::string& secondKey, int debugFlags) {
    // The folder is looked up here, so a caller that must find temp.dat itself uses the -In form
    // with a folder of its own.
    return flgRunDecryptionIn(programFolder, strEngineRequestFolder(programFolder), inputFile,
                              outputFile, password, secondKey, debugFlags);
}

bool flgRunDecryptionIn(const std::string& programFolder, const std::string& requestFolder,
                        const std::string& inputFile, const std::string& outputFile,
                        const std::string& password, const std::string& secondKey, int debugFlags) {
    // Every value is checked before any line is built or any file removed, so a refused value
    // changes nothing on disk.
    requireLineValue("input file name", inputFile);
    requireLineValue("output file name", outputFile);
    requireLineValue("password", password);
    requireLineValue("second key", secondKey);
    std::vector<std::string> lines = {"F", inputFile, "O", outputFile, "P", password};
    if (!secondKey.empty()) {
        // The S pair is left out entirely for an empty second key; with none, the lines are F,
        // input, O, output, P, password, E.
        lines.insert(lines.end(), {"S", secondKey});
    }
    lines.push_back("E");
    // The request folder's temp.dat is cleared only when it is the output, so a failed run cannot
    // leave an earlier decipherment to be read as this one's.
    if (outputFile == kTempDataFile) {
        deleteFile(requestFolder + kTempDataFile);
    }
    const int status =
        runEngine(programFolder, requestFolder, lines, CipherDirection::Decipher, debugFlags);
    // Status 4 raises; any other non-zero status, and -1, give false.
    if (status == kEngineStatusDamaged) {
        throw DamagedFileError(inputFile);
    }
    return status == 0;
}

bool flgRunEncryption(const std::string& programFolder, const std::string& targetFile,
                      const std::string& password, const std::string& secondKey) {
    return flgRunEncryptionIn(programFolder, strEngineRequestFolder(programFolder), targetFile,
                              password, secondKey);
}

bool flgRunEncryptionIn(const std::string& programFolder, const std::string& requestFolder,
                        const std::string& targetFile, const std::string& password,
                        const std::string& secondKey) {
    requireLineValue("target file name", targetFile);
    requireLineValue("password", password);
    requireLineValue("second key", secondKey);
    // The input is always temp.dat in the request folder, which the caller has written there
    // beforehand.
    std::vector<std::string> lines = {"F", kTempDataFile, "O", targetFile, "P", password};
    if (!secondKey.empty()) {
        lines.insert(lines.end(), {"S", secondKey});
    }
    // The T stamp goes in just before the closing E.
    lines.insert(lines.end(), {"T", currentShortDateLongTimeText(), "E"});
    bool ran = false;
    try {
        ran = runEngine(programFolder, requestFolder, lines, CipherDirection::Encipher, 0) == 0;
    } catch (...) {
        // temp.dat holds the unprotected data, so it is removed whether the engine succeeded,
        // failed or raised.
        deleteFile(requestFolder + kTempDataFile);
        throw;
    }
    deleteFile(requestFolder + kTempDataFile);
    return ran;
}

void nulRunDecryption(const std::string& programFolder, const std::string& inputFile,
                      const std::string& outputFile, const std::string& password,
                      const std::string& secondKey, int debugFlags) {
    // Results are dropped; exceptions, DamagedFileError among them, still reach the caller.
    flgRunDecryption(programFolder, inputFile, outputFile, password, secondKey, debugFlags);
}

void nulRunEncryption(const std::string& programFolder, const std::string& targetFile,
                      const std::string& password, const std::string& secondKey) {
    flgRunEncryption(programFolder, targetFile, password, secondKey);
}

}  // namespace vantorell
