// The engine's window modes: the program the engine becomes when it is to show its window
// (engine/WindowModes.h), started with the engine's own arguments and name.
#include <QApplication>
#include <string>
#include <vector>

#include "engine/StartupMode.h"
#include "engine/WindowModes.h"
#include "engine/window/TForm1.h"
#include "engine/window/TOptionsForm.h"
#include "platform/FileSystem.h"
#include "platform/LiveTempFiles.h"
#include "platform/ProgramFolder.h"
#include "platform/widgets/WindowedStart.h"

int main(int argc, char** argv) {
    using namespace vantorell::engine;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const StartupState startup = readStartupState(arguments, vantorell::executableFolder());
    vantorell::removeLiveTempFilesOnTermination(kWindowFailed);

    // The engine's switches are its own: Qt gets none of them to interpret.
    int qtArgc = 1;
    // Named as started: the updater is the engine installed as "update".
    const std::string name = argc > 0 ? vantorell::extractFileName(argv[0]) : "tqmx01";
    const auto app = vantorell::startWindowedApplication(qtArgc, argv, name, kWindowFailed);
    if (!app) {
        return kWindowFailed;
    }
    TOptionsForm options;
    TForm1 form(startup);
    form.GetFileName();
    return QApplication::exec();
}
