// The window modes of the engine program, run by the program once it has loaded this
// library (engine/WindowModes.h).
#include <QApplication>
#include <string>

#include "engine/WindowModes.h"
#include "engine/window/TForm1.h"
#include "engine/window/TOptionsForm.h"
#include "platform/FileSystem.h"
#include "platform/LiveTempFiles.h"
#include "platform/widgets/WindowedStart.h"

extern "C" __attribute__((visibility("default"))) int vantorellEngineWindows(
    int argc, char** argv, const vantorell::engine::StartupState* startup) {
    using namespace vantorell::engine;
    vantorell::removeLiveTempFilesOnTermination(kWindowFailed);

    // The engine's switches are its own: Qt gets none of them to interpret.
    int qtArgc = 1;
    // Named as started: the updater is this program installed as "update".
    const std::string name = argc > 0 ? vantorell::extractFileName(argv[0]) : "tqmx01";
    const auto app = vantorell::startWindowedApplication(qtArgc, argv, name, kWindowFailed);
    if (!app) {
        return kWindowFailed;
    }
    TOptionsForm options;
    TForm1 form(*startup);
    form.GetFileName();
    return QApplication::exec();
}
