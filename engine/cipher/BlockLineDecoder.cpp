/*
 * Decodes body lines back into cipher bytes. DecodeBodyLine checks one line's layout and rebuilds
 * each byte from a base-3 digit of its group's lead and its own character. BlockLineDecoder pulls
 * lines from its source only when read() needs them, counts the body bytes still unread and folds
 * every line's character xor into one check value, so read() can hand out any byte count across
 * line boundaries.
 */
#include "engine/cipher/BlockLineDecoder.h"

#include <algorithm>

#include "engine/cipher/CipherRunError.h"

namespace vantorell::engine {
namespace {

[[noreturn]] void malformed(std::uint64_t line, const std::string& what) {
    throw CipherRunError(CipherOutcome::MalformedInput,
                         "body line " + std::to_string(line) + " " + what);
}

}  // namespace

unsigned DecodeBodyLine(std::string_view text, std::size_t count, std::uint64_t lineNumber,
                        std::uint8_t* out) {
    // The byte count fixes the line length in advance: 64 bytes need a blank and 80 characters, 5
    // bytes a blank and 7 (a group of four gives 5, the lone fifth byte gives 2).
    if (text.size() != 1 + bodyCharsFor(count) || text[0] != ' ') {
        malformed(lineNumber,
                  "should be a blank and " + std::to_string(bodyCharsFor(count)) + " characters");
    }
    const char* chars = text.data() + 1;
    unsigned check = 0;
    std::size_t n = 0;
    for (std::size_t g = 0; g < count; g += 4) {
        const std::size_t inGroup = std::min<std::size_t>(4, count - g);
        const auto lead = static_cast<unsigned char>(chars[n++]);
        check ^= lead;
        // A lead below the base maps to 255, which no sum of digits at most 2 can reach (at most
        // 80), so the rebuilt check rejects it.
        const unsigned leadValue = lead >= kBodyCharBase ? lead - kBodyCharBase : 255U;
        unsigned rebuilt = 0;
        for (std::size_t i = 0; i < inGroup; ++i) {
            const auto c = static_cast<unsigned char>(chars[n++]);
            check ^= c;
            // Digit i of the lead is byte i's quotient by 86: byte 200 is 2*86+28, so the first
            // digit (weight 27) is 2 and its character is 35+28=63.
            const unsigned quotient = (leadValue / kBodyLeadWeights[i]) % 3;
            rebuilt += quotient * kBodyLeadWeights[i];
            // A quotient of 2 with a remainder above 83 would pass 255, which the range check
            // catches.
            const unsigned value = quotient * kBodyByteModulus + (c - kBodyCharBase);
            if (c < kBodyCharBase || c > kBodyHighestChar || value > 255) {
                malformed(lineNumber, "holds a character that carries no byte");
            }
            out[g + i] = static_cast<std::uint8_t>(value);
        }
        // Rebuilding the lead from only the digits used rejects leads with digits for bytes the
        // group lacks, e.g. a two-byte group whose lead has a nonzero weight-3 digit.
        if (rebuilt != leadValue) {
            malformed(lineNumber, "holds a lead character that fits no group");
        }
    }
    return check;
}

void BlockLineDecoder::readLine() {
    ++lineNumber_;
    if (!next_(text_)) {
        throw CipherRunError(CipherOutcome::MalformedInput,
                             "the file ends before its body carries all its bytes");
    }
    // The last line carries whatever is left, so its byte count comes from the remaining length,
    // not from the text.
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uint64_t>(left_, kBodyLineBytes));
    check_ ^= DecodeBodyLine(text_, count, lineNumber_, bytes_.data());
    left_ -= count;
    count_ = count;
    position_ = 0;
}

void BlockLineDecoder::read(std::uint8_t* out, std::size_t count) {
    while (count > 0) {
        if (position_ == count_) {
            // The current line is used up and no bytes remain: the caller asked beyond the body
            // length.
            if (left_ == 0) {
                throw CipherRunError(CipherOutcome::MalformedInput,
                                     "the body is read beyond its length");
            }
            readLine();
        }
        const std::size_t take = std::min(count, count_ - position_);
        std::copy(bytes_.begin() + static_cast<std::ptrdiff_t>(position_),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(position_ + take), out);
        position_ += take;
        out += take;
        count -= take;
    }
}

}  // namespace vantorell::engine
