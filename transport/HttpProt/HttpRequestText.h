#pragma once
// The request header as it goes to the server: the lines as they were let through, each
// ended by CR LF, and whether one of them was refused for carrying a line break.

#include <string>

namespace vantorell::transport {

class HttpRequestText {
public:
    void Clear();
    // A line that is empty is left out: an empty line would end the header.
    void AddLine(const std::string& Line);
    void EndHeader() { FText += "\r\n"; }
    bool Refused() const { return FRefused; }
    const std::string& Text() const { return FText; }

private:
    std::string FText;
    bool FRefused = false;  // a line carried a line break
};

}  // namespace vantorell::transport
