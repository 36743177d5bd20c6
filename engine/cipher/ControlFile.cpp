/*
 * Reads a cipher run's control file into a CipherRequest. readControlFile() first checks the
 * command-line switches, then opens the path as a regular file. ControlFileReader then reads tag
 * lines: each line's first character names what the following line or lines hold, until an 'E'
 * line or end of file. Each tag sets bits in the run mask, and the run goes ahead only when the
 * mask equals the full mask for the direction. ReadLine() splits the lines, refusing overlong ones
 * and NULs, and DescriptorInput feeds it while keeping any read error for the end.
 */
#include "engine/cipher/ControlFile.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <streambuf>

#include "platform/FileSystem.h"

namespace vantorell::engine {
namespace {

// The text the 'C' tag puts into all three keys.
constexpr const char* kDefaultKeyText = "*";

// Optional blanks, an optional sign and decimal digits that fit 32 bits.
std::optional<std::int32_t> decimalValue(const std::string& text) {
    // If the text is empty or all blanks, find_last_not_of gives npos, `end` wraps to 0, and the
    // npos check on `begin` below refuses it.
    std::size_t begin = text.find_first_not_of(' ');
    const std::size_t end = text.find_last_not_of(' ') + 1;
    if (begin == std::string::npos) {
        return std::nullopt;
    }
    // from_chars takes no '+', so a leading one is skipped. It stays when it is the last character
    // or is followed by '-', so "+" and "+-5" are refused below. " +42 " gives 42.
    if (text[begin] == '+' && begin + 1 < end && text[begin + 1] != '-') {
        ++begin;
    }
    std::int32_t value = 0;
    const char* last = text.data() + end;
    const auto [ptr, ec] = std::from_chars(text.data() + begin, last, value);
    // A value outside 32 bits gives result_out_of_range. Trailing characters leave `ptr` short of
    // `last`, so "12a" has no value.
    if (ec != std::errc() || ptr != last) {
        return std::nullopt;
    }
    return value;
}

// The control file's descriptor as a stream; a failed read ends the input and is kept.
class DescriptorInput : public std::streambuf {
public:
    explicit DescriptorInput(int fd) : fd_(fd) {}
    ~DescriptorInput() override { ::close(fd_); }
    DescriptorInput(const DescriptorInput&) = delete;
    DescriptorInput& operator=(const DescriptorInput&) = delete;

    int error() const { return error_; }

protected:
    // A read is retried after EINTR. A failed read keeps errno in `error_` and ends the input like
    // end of file, so the reader stops and readControlFile() reports the read error rather than a
    // malformed file.
    int_type underflow() override {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
            if (n > 0) {
                setg(buffer_, buffer_, buffer_ + n);
                return traits_type::to_int_type(buffer_[0]);
            }
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                error_ = errno;
            }
            return traits_type::eof();
        }
    }

private:
    int fd_;
    int error_ = 0;
    char buffer_[4096];
};

class ControlFileReader {
public:
    ControlFileReader(std::istream& in, ControlFileDecision& decision)
        : in_(in), decision_(decision), request_(decision.request) {}

    // False when the file is malformed; decision_.message says why.
    bool readTags() {
        std::string line;
        for (;;) {
            if (!next(line)) {
                return false;
            }
            // Only a line's first character is read as its tag, and empty lines are skipped. End
            // of file ends the tags with success just as an 'E' line does.
            if (atEnd_ || (!line.empty() && line[0] == 'E')) {
                return true;
            }
            if (!line.empty() && !readTag(line[0])) {
                return false;
            }
        }
    }

private:
    // The next line; at end of file an empty one, with atEnd_ set.
    bool next(std::string& line) {
        // Every line counts, value lines included, so refuse() names the line at fault. Past end
        // of file next() keeps returning true with an empty line, so a tag at the end of the file
        // takes an empty value.
        ++lineNumber_;
        switch (ReadLine(in_, line)) {
            case LineStatus::Line:
                return true;
            case LineStatus::EndOfFile:
                atEnd_ = true;
                line.clear();
                return true;
            case LineStatus::TooLong:
                return refuse("is longer than 255 characters");
            case LineStatus::HoldsNul:
                return refuse("holds a NUL character");
        }
        return false;
    }

    bool refuse(const std::string& why) {
        decision_.message = "line " + std::to_string(lineNumber_) + " of the control file " + why;
        return false;
    }

    bool value(std::string& target) { return next(target); }

    bool number(std::int32_t& target, const char* what) {
        std::string text;
        if (!next(text)) {
            return false;
        }
        const std::optional<std::int32_t> v = decimalValue(text);
        if (!v) {
            return refuse(std::string("is not a decimal ") + what);
        }
        target = *v;
        return true;
    }

    bool readTag(char tag) {
        // 'K' reads four value lines when enciphering and two when deciphering. The direction must
        // therefore be set before the tags are read, as readControlFile() does.
        const bool enciphering = request_.direction == CipherDirection::Encipher;
        int& mask = decision_.runMask;
        switch (tag) {
            case 'F':
                mask |= kSourceGiven;
                return value(request_.sourcePath);
            case 'O':
                mask |= kOutputGiven;
                return value(request_.outputPath);
            case 'P':
                mask |= kFirstKeyGiven;
                return value(request_.firstKey);
            case 'S':
                mask |= kSecondKeyGiven;
                request_.secondKeyGiven = true;
                return value(request_.secondKey);
            case 'T':
                mask |= kThirdKeyGiven;
                return value(request_.thirdKey);
            case 'K':
                // 'K' sets the same mask bit as 'S', so either one satisfies the second key.
                mask |= kSecondKeyGiven;
                if (enciphering) {
                    request_.keyBlockPresent = true;
                    return value(request_.keyModulus) && value(request_.keyBlockBase) &&
                           value(request_.keyBase) && value(request_.keyExponent);
                }
                return value(request_.keyModulus) && value(request_.keyExponent);
            case 'L': {
                std::int32_t stages = 0;
                if (!number(stages, "stage number")) {
                    return false;
                }
                // The stage number's bits are 1 for A, 2 for C, 4 for D and 8 for B; "L" with 5
                // gives A and D. A negative number sets bits from its two's-complement form, so -1
                // selects all four stages.
                request_.stages.a = (stages & 1) != 0;
                request_.stages.c = (stages & 2) != 0;
                request_.stages.d = (stages & 4) != 0;
                request_.stages.b = (stages & 8) != 0;
                request_.automaticStages = false;
                return true;
            }
            case 'X':
                return number(request_.xConstant, "constant");
            case 'C':
                // The third key's bit is set only when enciphering. The stages are cleared, but
                // automaticStages keeps whatever value it had.
                mask |= kFirstKeyGiven | kSecondKeyGiven | (enciphering ? kThirdKeyGiven : 0);
                request_.firstKey = request_.secondKey = request_.thirdKey = kDefaultKeyText;
                request_.stages = CipherStageFlags{};
                return true;
            default:
                return true;  // not a tag: skipped
        }
    }

    std::istream& in_;
    ControlFileDecision& decision_;
    CipherRequest& request_;
    int lineNumber_ = 0;
    bool atEnd_ = false;
};

}  // namespace

LineStatus ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    using Traits = std::streambuf::traits_type;
    // A line runs up to a line feed or the end of the stream, and the line feed itself is not
    // kept.
    bool sawLineFeed = false;
    for (;;) {
        const Traits::int_type c = buffer->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            break;
        }
        if (Traits::to_char_type(c) == '\n') {
            sawLineFeed = true;
            break;
        }
        line += Traits::to_char_type(c);
        // One more than the limit, and room for the CR of a CR LF.
        if (line.size() > kControlLineLimit + 1) {
            return LineStatus::TooLong;
        }
    }
    // A read that yields nothing and no line feed is end of file. A last line without a line feed
    // is still returned as a Line.
    if (line.empty() && !sawLineFeed) {
        return LineStatus::EndOfFile;
    }
    // Only a CR right before the line feed is dropped here. A CR that ends the stream without a
    // line feed is left to the trailing-control loop.
    if (sawLineFeed && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    // With a limit of L: a line of L characters and CR LF is kept. A line of L+1 characters and a
    // CR is refused in the loop, and L+1 characters without a CR are refused here.
    if (line.size() > kControlLineLimit) {
        return LineStatus::TooLong;
    }
    if (line.find('\0') != std::string::npos) {
        return LineStatus::HoldsNul;
    }
    // Trailing tabs and other control characters are dropped, but the line is never cut below one
    // character, so a line holding only a tab stays one character long.
    while (line.size() > 1 && static_cast<unsigned char>(line.back()) < 32) {
        line.pop_back();
    }
    return LineStatus::Line;
}

ControlFileDecision readControlFile(const CipherSwitches& switches) {
    ControlFileDecision decision;
    decision.runMask = switches.requestMask;
    // Besides a direction, the mask must hold exactly -d/-e and -f, with no other bit.
    if (switches.requestMask != (kDirectionGiven | kControlFileGiven) || !switches.direction) {
        decision.message = "a cipher run needs -d or -e and -f<control file>";
        return decision;
    }
    // A folder, a FIFO or a device is refused before anything is read from it.
    std::string why;
    const int fd = openRegularFileForReading(switches.controlFilePath, why);
    if (fd < 0) {
        decision.message = "cannot open the control file " + switches.controlFilePath + ": " + why;
        return decision;
    }
    DescriptorInput buffer(fd);
    std::istream in(&buffer);

    CipherRequest& request = decision.request;
    // The direction is set before the tags are read because 'K' and 'C' depend on it.
    request.direction = *switches.direction;
    request.keyVariant = switches.keyVariant;
    request.mismatchReport = switches.mismatchReport;
    request.mismatchReportPath = switches.mismatchReportPath;
    const bool wellFormed = ControlFileReader(in, decision).readTags();
    // A read error is reported before the malformed-file verdict, since a cut-off input can also
    // make the tags look malformed. No verdict is set on this path.
    if (buffer.error() != 0) {
        decision.message = "cannot read the control file " + switches.controlFilePath + ": " +
                           std::strerror(buffer.error());
        return decision;
    }
    if (!wellFormed) {
        decision.verdict = ControlVerdict::Refused;
        return decision;
    }

    // F, O and P alone: the built-in texts stand in for the second key text.
    if ((decision.runMask & 63) == 31) {
        // Only the low six bits are compared, so higher bits do not stop this. The second-key bit
        // is then added so that the mask can match the full run mask below.
        request.noSecondKey = true;
        decision.runMask |= kSecondKeyGiven;
    }
    const int wanted =
        request.direction == CipherDirection::Encipher ? kEncipherRunMask : kDecipherRunMask;
    // The mask must equal the wanted mask exactly; holding the wanted bits plus others is not
    // enough.
    if (decision.runMask != wanted) {
        decision.message = "the control file does not ask for a complete run (run mask " +
                           std::to_string(decision.runMask) + ")";
        return decision;
    }
    decision.verdict = ControlVerdict::Run;
    return decision;
}

}  // namespace vantorell::engine
