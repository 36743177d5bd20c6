#pragma once
// The services of a program with windows: message boxes, file dialogs and help pages on the
// desktop become the built-in ones, in place of the plain fallbacks of the layers below, and
// long work in those layers lets the window's messages run.

namespace vantorell {

// Call once the application object exists.
void installDesktopServices();

}  // namespace vantorell
