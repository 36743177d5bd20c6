/*
 * Reads the lookup page and the server port from section "File Transfer". Each one falls back to
 * its built-in default when its key is absent, and nothing is written back.
 */
#include "designer/cubeserver/CubeServerAddress.h"

#include "designer/settings/DesignerSettings.h"

namespace vantorell {

CubeServerAddress cubeServerAddressRead(const IniFile& settings) {
    CubeServerAddress address;
    address.strLookupUrl =
        settings.readString(kFileTransferSection, kCubeServerLookupUrlKey, kCubeServerLookupUrl);
    address.intServerPort =
        settings.readInteger(kFileTransferSection, kCubeServerPortKey, kCubeServerPort);
    return address;
}

}  // namespace vantorell
