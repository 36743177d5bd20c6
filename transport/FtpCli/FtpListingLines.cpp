/*
 * Splits listing data at CR or LF, carrying an unfinished line in FLine across calls.
 */
#include "transport/FtpCli/FtpListingLines.h"

namespace vantorell::transport {

void FtpListingLines::Take(const char* Data, int Len, bool Last, const Shown& Show) {
    const char* end = Data + Len;
    for (const char* p = Data; p < end;) {
        const char* stop = p;
        while (stop < end && *stop != '\r' && *stop != '\n') {
            ++stop;
        }
        FLine.append(p, stop);
        if (stop == end) {
            break;
        }
        // A CR LF pair, or any run of line ends, meets an empty FLine here and shows nothing.
        if (!FLine.empty()) {
            Show(FLine);
            FLine.clear();
        }
        p = stop + 1;
    }
    if (Last && !FLine.empty()) {
        Show(FLine);
        FLine.clear();
    }
}

}  // namespace vantorell::transport
