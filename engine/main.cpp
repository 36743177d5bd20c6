// The engine program: file cipher, update check and component installer.
// A batch cipher run creates no application object and no window, so it runs without a
// display and without loading any window library; every other mode shows the engine's
// window, as the window program the engine then becomes, and needs a display.
#include <string>
#include <vector>

#include "engine/BatchRun.h"
#include "engine/StartupMode.h"
#include "engine/WindowModes.h"
#include "engine/cipher/RunControlFile.h"
#include "platform/LiveTempFiles.h"
#include "platform/ProgramFolder.h"

int main(int argc, char** argv) {
    using namespace vantorell::engine;
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const StartupState startup = readStartupState(arguments, vantorell::executableFolder());
    if (isBatchCipherRun(startup)) {
        // A run told to end leaves no part of its output behind and says it failed.
        vantorell::removeLiveTempFilesOnTermination(static_cast<int>(BatchStatus::CipherFailed));
        return runBatch(startup);
    }
    return runWindowModes(argv, startup);
}
