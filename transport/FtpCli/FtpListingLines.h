#pragma once
// A listing shown line by line: a line that a chunk cuts waits for the rest of it, so every
// line comes out whole; runs of line ends give no empty lines.

#include <functional>
#include <string>

namespace vantorell::transport {

class FtpListingLines {
public:
    using Shown = std::function<void(const std::string& Line)>;

    void Clear() { FLine.clear(); }
    // Shows each line the data completes; Last shows the line still waiting too.
    void Take(const char* Data, int Len, bool Last, const Shown& Show);

private:
    std::string FLine;  // a line still waiting for its end
};

}  // namespace vantorell::transport
