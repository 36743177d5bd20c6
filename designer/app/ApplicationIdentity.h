#pragma once
// How the desktop knows the designer's windows: the installed desktop entry they belong to
// and the icon they show, which the program carries itself, so that a build folder's program
// shows it too.

namespace vantorell {

// The desktop entry's name without ".desktop", as installed in share/applications.
inline constexpr const char* kDesktopFileName = "vantorell";

// Sets the application's desktop file name and window icon.
void nulApplicationIdentitySet();

}  // namespace vantorell
