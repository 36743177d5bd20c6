#pragma once
// The control connection's side of the replies: received bytes become lines, and each line
// is told apart as a reply's final line, a line inside a multi-line reply, or neither.

#include <cstddef>
#include <string>

#include "transport/FtpCli/FtpReplies.h"

namespace vantorell::transport {

class FtpReplyReader {
public:
    // Forgets held bytes and any multi-line reply being read.
    void Reset();
    std::size_t Room() const { return FLines.Room(); }
    void Append(const char* Data, std::size_t Len) { FLines.Append(Data, Len); }
    bool NextLine(bool AcceptLF, std::string& Line) { return FLines.NextLine(AcceptLF, Line); }
    // A line's code, true when it counts as a numbered line: inside a multi-line reply only
    // the line that ends it does. Final tells whether a numbered line ends its reply.
    bool Judge(const std::string& Line, int& Code, bool& Final);

private:
    FtpReplyLines FLines;
    int FMultiLineCode = -1;  // the code of the multi-line reply being read; -1 when none
};

}  // namespace vantorell::transport
