#include "transport/FtpCli/FtpReplyReader.h"

namespace vantorell::transport {

void FtpReplyReader::Reset() {
    FLines.Clear();
    FMultiLineCode = -1;
}

bool FtpReplyReader::Judge(const std::string& Line, int& Code, bool& Final) {
    bool numbered = FtpReplyCode(Line, Code, Final);
    if (FMultiLineCode >= 0) {
        // Only a line with the first line's code ends a multi-line reply: the lines between
        // may begin with numbers of their own.
        if (numbered && Final && Code == FMultiLineCode) {
            FMultiLineCode = -1;
        } else {
            numbered = false;
        }
    } else if (numbered && !Final) {
        FMultiLineCode = Code;
    }
    return numbered;
}

}  // namespace vantorell::transport
