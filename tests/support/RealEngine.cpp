/*
 * Gives tests the built engine in two ways: copied into a program folder for the designer to
 * start, or driven in-process through its control-file runner to encipher or decipher a file.
 * runInProcess writes the control lines the designer would write into a temporary folder, then
 * reports whether the runner finished with status Ran.
 */
#include "tests/support/RealEngine.h"

#include "engine/cipher/RunControlFile.h"
#include "tests/support/BuiltPrograms.h"
#include "tests/support/TempFolder.h"

namespace vantorell::test {
namespace {

bool runInProcess(engine::CipherDirection direction, const std::string& source,
                  const std::string& output, const std::string& password,
                  const std::string& secondKey) {
    // Each entry is a tag line followed by its value line, each ending in CRLF. For Decipher with
    // no second key, the lines are F, source, O, output, P, password, E.
    std::string lines = "F\r\n" + source + "\r\nO\r\n" + output + "\r\nP\r\n" + password + "\r\n";
    if (!secondKey.empty()) {
        lines += "S\r\n" + secondKey + "\r\n";
    }
    if (direction == engine::CipherDirection::Encipher) {
        lines += std::string("T\r\n") + kEngineThirdKey + "\r\n";
    }
    lines += "E\r\n";
    const TempFolder folder;
    engine::CipherSwitches switches;
    switches.direction = direction;
    // The mask marks both the direction and the control file path as given to the runner.
    switches.requestMask = engine::kDirectionGiven | engine::kControlFileGiven;
    switches.controlFilePath = folder.write("control.bec", lines);
    return engine::RunControlFile(switches).status == engine::BatchStatus::Ran;
}

}  // namespace

std::string realEngineProgram() {
    return VANTORELL_ENGINE_EXE;
}

std::string installRealEngine(const std::string& programFolder, const std::string& name) {
    // The updater comes as the build made it, under its own name; it only shows windows.
    if (name == "update") {
        installEngineWindows(programFolder);
    }
    // Any other name gets a copy of the built tqmx01 under that name.
    return installBuiltProgram(programFolder, name == "update" ? "update" : "tqmx01", name);
}

void installEngineWindows(const std::string& programFolder) {
    installBuiltProgram(programFolder, "tqmx01-window");
}

bool encipherAsTheEngine(const std::string& source, const std::string& output,
                         const std::string& password, const std::string& secondKey) {
    return runInProcess(engine::CipherDirection::Encipher, source, output, password, secondKey);
}

bool decipherAsTheEngine(const std::string& source, const std::string& output,
                         const std::string& password, const std::string& secondKey) {
    return runInProcess(engine::CipherDirection::Decipher, source, output, password, secondKey);
}

}  // namespace vantorell::test
