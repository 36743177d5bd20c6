// The model designer.
#include <QApplication>

#include "designer/app/StartupSequence.h"
#include "platform/ProgramFolder.h"
#include "platform/eventloop/TerminationRequest.h"
#include "platform/widgets/DesktopServices.h"

// Termination requests are held first, before the QApplication exists; the value main returns is
// intDesignerRun's exit code.
int main(int argc, char** argv) {
    vantorell::holdTerminationRequests();
    QApplication app(argc, argv);
    vantorell::installDesktopServices();
    return vantorell::intDesignerRun(vantorell::executableFolder());
}
