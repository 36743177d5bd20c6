/*
 * Decodes full body lines with 512-bit byte permutations. Each line is a blank, 80 characters and
 * a line feed; the characters form 16 groups of a lead followed by four byte characters, and a
 * byte is its character's value plus 86 times the lead's value divided by the weight of the byte's
 * place, modulo 3. Bad framing, out-of-range values or leads, and bytes past 255 are gathered over
 * all lines and reported once, while every line is decoded regardless.
 */
#include "engine/cipher/WideBodyLines.h"

#include <immintrin.h>

#include <array>

#include "engine/cipher/BodyLines.h"
#include "engine/cipher/WideVectors.h"

namespace vantorell::engine {
namespace {

// The tables below hold only for lines of exactly this layout.
static_assert(kBodyLineBytes == 64 && kBodyLineChars == 80 &&
              kFullBodyLineText == 1 + kBodyLineChars + 1);

struct Tables {
    std::array<std::uint8_t, 64> byteChar;  // where the character of byte j is on the line
    std::array<std::uint8_t, 64> leadChar;  // where the lead of byte j's group is
    // 86 times the quotient that a lead value v (0 .. 127) gives byte i of a group.
    std::array<std::array<std::uint8_t, 128>, 4> quotients;
};

constexpr Tables makeTables() {
    Tables t{};
    for (std::size_t j = 0; j < 64; ++j) {
        // Example: byte 5 is place 1 of group 1, so its lead is character 5 and its own character
        // is 5 + 1 + 1 = 7.
        t.leadChar[j] = static_cast<std::uint8_t>(j / 4 * 5);
        t.byteChar[j] = static_cast<std::uint8_t>(j / 4 * 5 + 1 + j % 4);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        for (unsigned v = 0; v < 128; ++v) {
            // v runs to 127 to fill the 128 bytes one permutation reads; leads above 80 are
            // refused anyway.
            t.quotients[i][v] =
                static_cast<std::uint8_t>(v / kBodyLeadWeights[i] % 3 * kBodyByteModulus);
        }
    }
    return t;
}

constexpr Tables kTables = makeTables();

// Bytes 0, 4, 8, ... (i = 0), 1, 5, 9, ... (i = 1) and so on.
constexpr __mmask64 kPosition[4] = {0x1111111111111111ULL, 0x2222222222222222ULL,
                                    0x4444444444444444ULL, 0x8888888888888888ULL};
// The characters after the first 64 of a line.
constexpr __mmask64 kRestChars = (1ULL << (kBodyLineChars - 64)) - 1;

// Unaligned 64-byte load.
VANTORELL_WIDE_TARGET __m512i load(const std::uint8_t* bytes) {
    return _mm512_loadu_si512(bytes);
}

VANTORELL_WIDE_TARGET bool decodeAll(const char* text, std::size_t lines, std::uint8_t* out,
                                     unsigned& check) {
    const __m512i byteChar = load(kTables.byteChar.data());
    const __m512i leadChar = load(kTables.leadChar.data());
    __m512i quotients[4][2];
    for (int i = 0; i < 4; ++i) {
        quotients[i][0] = load(kTables.quotients[static_cast<std::size_t>(i)].data());
        quotients[i][1] = load(kTables.quotients[static_cast<std::size_t>(i)].data() + 64);
    }
    const __m512i base = _mm512_set1_epi8(static_cast<char>(kBodyCharBase));
    const __m512i highestValue = _mm512_set1_epi8(static_cast<char>(kBodyByteModulus - 1));
    // Lead values above this rebuild no group (3^4 - 1).
    const __m512i highestLead = _mm512_set1_epi8(80);
    __m512i sum = _mm512_setzero_si512();
    __mmask64 bad = 0;
    bool framed = true;
    for (std::size_t n = 0; n < lines; ++n) {
        const char* line = text + n * kFullBodyLineText;
        // Framing is checked on every line but only settles the result; decoding goes on.
        framed = framed && line[0] == ' ' && line[kFullBodyLineText - 1] == '\n';
        const __m512i first = _mm512_loadu_si512(line + 1);
        // Characters 64 to 79; the masked load reads nothing past them and leaves zeros in the
        // other lanes.
        const __m512i rest = _mm512_maskz_loadu_epi8(kRestChars, line + 65);
        // Three-way xor of the raw characters into sum; the zeroed lanes of rest add nothing.
        sum = _mm512_ternarylogic_epi64(sum, first, rest, 0x96);
        // Every character carries a value 0 .. 85; the missing ones of `rest` are not checked.
        const __m512i firstValues = _mm512_sub_epi8(first, base);
        const __m512i restValues = _mm512_sub_epi8(rest, base);
        bad |= _mm512_cmpgt_epu8_mask(firstValues, highestValue) |
               _mm512_mask_cmpgt_epu8_mask(kRestChars, restValues, highestValue);
        // Each index picks from the 128 values of first and rest together, so characters 64 to 79
        // come from rest.
        const __m512i values = _mm512_permutex2var_epi8(firstValues, byteChar, restValues);
        const __m512i leads = _mm512_permutex2var_epi8(firstValues, leadChar, restValues);
        bad |= _mm512_cmpgt_epu8_mask(leads, highestLead);
        // Quotients of place 0 for every byte, then those of each other place blended in at its
        // bytes.
        __m512i high = _mm512_permutex2var_epi8(quotients[0][0], leads, quotients[0][1]);
        for (int i = 1; i < 4; ++i) {
            high = _mm512_mask_blend_epi8(
                kPosition[i], high,
                _mm512_permutex2var_epi8(quotients[i][0], leads, quotients[i][1]));
        }
        // A byte beyond 255 wraps round below its character's value.
        const __m512i bytes = _mm512_add_epi8(values, high);
        // Example: value 85 plus 172 is 257, stored as 1, which is below 85.
        bad |= _mm512_cmplt_epu8_mask(bytes, values);
        _mm512_storeu_si512(out + n * kBodyLineBytes, bytes);
    }
    // Folds the 64 lanes into one byte by xor; check is xored, not set, so it gathers over calls.
    alignas(64) std::uint8_t folded[64];
    _mm512_store_si512(folded, sum);
    unsigned x = 0;
    for (const std::uint8_t b : folded) {
        x ^= b;
    }
    check ^= x;
    return framed && bad == 0;
}

}  // namespace

bool DecodeFullBodyLines(const char* text, std::size_t lines, std::uint8_t* out, unsigned& check) {
    return decodeAll(text, lines, out, check);
}

}  // namespace vantorell::engine
