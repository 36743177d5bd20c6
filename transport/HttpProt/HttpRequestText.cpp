/*
 * Builds request text line by line, each ending in CRLF; a line HasLineBreak flags is left out and
 * marks the text refused until Clear.
 */
#include "transport/HttpProt/HttpRequestText.h"

#include "transport/HttpProt/RequestHeader.h"

namespace vantorell::transport {

void HttpRequestText::Clear() {
    FText.clear();
    FRefused = false;
}

void HttpRequestText::AddLine(const std::string& Line) {
    // An empty line is dropped, not refused, so it cannot end the header early.
    if (Line.empty()) {
        return;
    }
    if (HasLineBreak(Line)) {
        FRefused = true;
        return;
    }
    FText += Line;
    FText += "\r\n";
}

}  // namespace vantorell::transport
