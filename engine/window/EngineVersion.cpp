/*
 * Gives the engine's version texts: one read from the program's embedded version, with zeros when
 * it cannot be read, and one fixed in code.
 */
#include "engine/window/EngineVersion.h"

#include "platform/FileVersion.h"
#include "platform/ProgramFolder.h"

namespace vantorell {

std::string engineVersionText() {
    return strFileVersionText(fileVersionRead(executablePath()).value_or(FileVersionNumber{}));
}

std::string engineVersionInfoText() {
    return std::string("Version: ") + "2.00" + " Build: " + "43" + " Date: " + "April 28, 2004";
}

}  // namespace vantorell
