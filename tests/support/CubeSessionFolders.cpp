/*
 * Sets up what a cube server session test works in: a temporary program folder with its Temp work
 * folder and settings file, and contexts that point a session either at the test servers or at a
 * port with no listener. It also supplies a session subclass whose own stages only record what
 * they are asked. CubeSites starts the cube server before the maker's site and stops at the first
 * one that fails, leaving the reason in failure.
 */
#include "tests/support/CubeSessionFolders.h"

#include <filesystem>

#include "tests/support/LoopbackPeer.h"

namespace vantorell::test {

CubeSessionFolders::CubeSessionFolders()
    : settings(std::make_unique<IniFile>(program.file("Vantorell.ini"))) {
    // Created here so that the work folder context() names as "Temp/" exists before any session
    // uses it.
    std::filesystem::create_directory(program.file("Temp"));
}

CubeSessionContext CubeSessionFolders::context(const std::string& lookupUrl, int cubePort) {
    CubeSessionContext c;
    c.strProgramFolder = program.path();
    c.strSettingsFolder = program.path();
    c.strWorkFolder = program.file("Temp/");
    c.transfer = &transfer;
    c.settings = settings.get();
    c.address.strLookupUrl = lookupUrl;
    c.address.intServerPort = cubePort;
    return c;
}

CubeSessionContext CubeSessionFolders::unreachableContext() {
    // One free port serves as both the lookup page's port and the cube port, so neither the lookup
    // nor the connection finds a listener.
    const int port = freeLoopbackPort();
    return context("http://127.0.0.1:" + std::to_string(port) + "/vantorellftp.htm", port);
}

bool CubeSites::start(const std::string& statusIni, bool asProxy, const std::string& cubeHost) {
    if (!cube.start({{kCubeUser, kCubePassword}}, statusIni, asProxy)) {
        failure = "cube server: " + cube.failure();
        return false;
    }
    if (!maker.start(cubeHost)) {
        failure = "maker's site: " + maker.failure();
        return false;
    }
    return true;
}

PlainCubeSession::PlainCubeSession(CubeDialogKind kind, CubeSessionContext context)
    : CubeSession(kind, kind == CubeDialogKind::SendModel ? "Send Model" : "Retrieve Cube",
                  kind == CubeDialogKind::SendModel ? "SendModel.log" : "RetrieveCube.log",
                  std::move(context)) {}

bool PlainCubeSession::flgAvailability(const std::string& host, int port) {
    // Records each probe as "host:port" and always reports the server as available, so tests of
    // the shared machinery go on without a real check.
    availabilityRuns.push_back(host + ":" + std::to_string(port));
    return true;
}

}  // namespace vantorell::test
