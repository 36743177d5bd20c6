#pragma once
// The bytes of a response header as they arrive, split into lines at line feeds. A line
// must fit the buffer; what follows the last complete line waits for more bytes.

#include <cstddef>
#include <string>

namespace vantorell::transport {

// The longest response header line, with its line end.
inline constexpr int kHttpReceiveSize = 8192;

class HttpResponseLines {
public:
    // Forgets the bytes held; the buffer keeps them until they are written over.
    void Clear() { FLen = 0; }
    // Room for the next receive, and where it goes.
    int Room() const { return kHttpReceiveSize - FLen; }
    char* Space() { return FBuffer + FLen; }
    // The start of the buffer.
    const char* Data() const { return FBuffer; }
    int Held() const { return FLen; }
    void Added(int Count);
    // The complete line from Pos, without its line end, which goes to LineEnd; Pos moves
    // behind it. False when no line end follows Pos.
    bool NextLine(int& Pos, std::string& Line, std::string& LineEnd) const;
    // Keeps only the bytes from Pos on, at the start of the buffer.
    void KeepFrom(int Pos);
    // No line end can come any more: the buffer is full.
    bool Full() const { return FLen >= kHttpReceiveSize; }

private:
    char FBuffer[kHttpReceiveSize + 1] = {};
    int FLen = 0;
};

}  // namespace vantorell::transport
