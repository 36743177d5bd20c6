/*
 * Collects received header bytes in one buffer: a receive fills Space and is counted by Added,
 * NextLine walks complete lines, and KeepFrom moves an unfinished tail to the front for the next
 * receive to extend.
 */
#include "transport/HttpProt/HttpResponseLines.h"

#include <cstring>

namespace vantorell::transport {

void HttpResponseLines::Added(int Count) {
    FLen += Count;
    FBuffer[FLen] = '\0';
}

bool HttpResponseLines::NextLine(int& Pos, std::string& Line, std::string& LineEnd) const {
    const char* begin = FBuffer + Pos;
    const auto* feed =
        static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(FLen - Pos)));
    if (feed == nullptr) {
        return false;
    }
    const int end = static_cast<int>(feed - FBuffer);
    int lineEnd = end;
    // A CR is dropped only when it sits right before the feed; "ab\r\n" from Pos 0 gives Line
    // "ab", LineEnd "\r\n" and Pos 4.
    if (lineEnd > Pos && FBuffer[lineEnd - 1] == '\r') {
        --lineEnd;
    }
    Line.assign(begin, static_cast<std::size_t>(lineEnd - Pos));
    LineEnd.assign(FBuffer + lineEnd, static_cast<std::size_t>(end + 1 - lineEnd));
    Pos = end + 1;
    return true;
}

void HttpResponseLines::KeepFrom(int Pos) {
    FLen -= Pos;
    std::memmove(FBuffer, FBuffer + Pos, static_cast<std::size_t>(FLen));
    FBuffer[FLen] = '\0';
}

}  // namespace vantorell::transport
