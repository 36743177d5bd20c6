/*
 * Holds the reply codes that count as success in a zero-terminated array; with none set, Accepts
 * takes any code below 500.
 */
#include "transport/FtpCli/FtpAcceptedCodes.h"

namespace vantorell::transport {

void FtpAcceptedCodes::Set(std::initializer_list<int> Codes) {
    int count = 0;
    for (const int code : Codes) {
        if (count == kMax) {
            break;
        }
        FCodes[count++] = code;
    }
    // The array has kMax + 1 slots, so this end mark always fits, even after kMax codes.
    FCodes[count] = 0;
}

bool FtpAcceptedCodes::Accepts(int Code) const {
    if (FCodes[0] == 0) {
        return Code < 500;
    }
    for (int i = 0; FCodes[i] != 0; ++i) {
        if (FCodes[i] == Code) {
            return true;
        }
    }
    return false;
}

}  // namespace vantorell::transport
