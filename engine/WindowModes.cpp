#include "engine/WindowModes.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace vantorell::engine {

int runWindowModes(int argc, char** argv, const StartupState& startup) {
    const std::string library = startup.programFolder + kWindowLibraryFile;
    // Loaded for the rest of the run: the windows' code stays until the program ends.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "tqmx01: the window library cannot be loaded: %s\n", ::dlerror());
        return kWindowFailed;
    }
    const auto entry = reinterpret_cast<WindowEntry>(::dlsym(handle, kWindowEntryName));
    if (entry == nullptr) {
        std::fprintf(stderr, "tqmx01: %s holds no window modes\n", library.c_str());
        return kWindowFailed;
    }
    return entry(argc, argv, &startup);
}

}  // namespace vantorell::engine
