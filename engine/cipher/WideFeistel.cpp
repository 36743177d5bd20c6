#include "engine/cipher/WideFeistel.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "engine/cipher/SpreadRows.h"
#include "engine/cipher/WideVectors.h"

namespace vantorell::engine {
namespace {

// Blocks taken through the rounds at a time: four registers of eight, whose rounds do not
// wait for each other, so that some go on while others wait for their results.
constexpr int kSets = 4;
constexpr std::size_t kGroup = 8 * kSets;

// A bit matrix of the byte-wise products: byte 7 - o holds the input bits that output bit o
// adds up.
constexpr std::uint64_t matrixRow(int outBit, unsigned inBits) {
    return std::uint64_t{inBits} << (8 * (7 - outBit));
}

// The spreading takes byte m of its input to byte m + k (mod 8) of its output through
// matrix k, for every m alike.
constexpr std::uint64_t spreadMatrix(int k) {
    std::uint64_t matrix = 0;
    for (int in = 0; in < 8; ++in) {
        const unsigned outBits = (kSpreadRows.rows[1U << in] >> (8 * k)) & 255U;
        for (int out = 0; out < 8; ++out) {
            if ((outBits >> out) & 1U) {
                matrix |= matrixRow(out, 1U << in);
            }
        }
    }
    return matrix;
}

constexpr std::uint64_t swapNibblesMatrix() {
    std::uint64_t matrix = 0;
    for (int out = 0; out < 8; ++out) {
        matrix |= matrixRow(out, 1U << ((out + 4) & 7));
    }
    return matrix;
}

// Every bit of a byte := its bit 3.
constexpr std::uint64_t kBit3Everywhere = 0x0808080808080808ULL;

struct Constants {
    __m512i spread[8];
    __m512i swapNibbles;
    __m512i bit3;
    __m512i mirror;  // byte m of each half to byte 7 - m
    __m512i sbox[4];
    __m512i keys[kFeistelRounds];
};

// The masked forms of the instructions with all lanes: the plain ones leave a register
// undefined in this compiler's headers, which its warnings take for an uninitialised value.
constexpr __mmask8 kAll = 0xFF;

template <int K>
VANTORELL_WIDE_TARGET inline __m512i term(__m512i x, const Constants& c) {
    if constexpr (K == 0) {
        return _mm512_gf2p8affine_epi64_epi8(x, c.spread[0], 0);
    } else {
        const __m512i rotated = _mm512_maskz_rol_epi64(kAll, x, 8 * K);
        return _mm512_gf2p8affine_epi64_epi8(rotated, c.spread[K], 0);
    }
}

// What a round xors into the other half for the round input t: the spreading of t with the
// nibbles of each byte swapped where the byte at the mirrored position has bit 3 set, then
// the substitution of every byte.
VANTORELL_WIDE_TARGET inline __m512i roundOf(__m512i t, const Constants& c) {
    const __m512i swaps =
        _mm512_gf2p8affine_epi64_epi8(_mm512_shuffle_epi8(t, c.mirror), c.bit3, 0);
    const __m512i swapped = _mm512_gf2p8affine_epi64_epi8(t, c.swapNibbles, 0);
    const __m512i x = _mm512_ternarylogic_epi64(swaps, swapped, t, 0xCA);  // swaps ? swapped : t
    const __m512i a = _mm512_ternarylogic_epi64(
        _mm512_ternarylogic_epi64(term<0>(x, c), term<1>(x, c), term<2>(x, c), 0x96),
        _mm512_ternarylogic_epi64(term<3>(x, c), term<4>(x, c), term<5>(x, c), 0x96),
        _mm512_xor_si512(term<6>(x, c), term<7>(x, c)), 0x96);
    const __m512i low = _mm512_permutex2var_epi8(c.sbox[0], a, c.sbox[1]);
    const __m512i high = _mm512_permutex2var_epi8(c.sbox[2], a, c.sbox[3]);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(a), low, high);
}

// kGroup blocks from `in` through the layer to `out`; with Chained each is xored with the
// cipher block before it, the last two halves of `previous` for the first, and `previous`
// becomes the last four cipher blocks.
template <bool Chained>
VANTORELL_WIDE_TARGET inline void runGroup(const std::uint8_t* in, std::uint8_t* out,
                                           const Constants& c, __m512i& previous) {
    const __m512i lefts = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0);
    const __m512i rights = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
    __m512i cipher[2 * kSets];
    __m512i left[kSets];
    __m512i right[kSets];
    for (int i = 0; i < kSets; ++i) {
        cipher[2 * i] = _mm512_loadu_si512(in + 128 * i);
        cipher[2 * i + 1] = _mm512_loadu_si512(in + 128 * i + 64);
        left[i] = _mm512_permutex2var_epi64(cipher[2 * i], lefts, cipher[2 * i + 1]);
        right[i] = _mm512_permutex2var_epi64(cipher[2 * i], rights, cipher[2 * i + 1]);
    }
    // Without the swaps of the halves: the even rounds change the left ones, the odd rounds
    // the right ones, and the last round leaves the right half on the left.
    for (int r = 0; r < kFeistelRounds; r += 2) {
#pragma GCC unroll 4
        for (int i = 0; i < kSets; ++i) {
            left[i] = _mm512_xor_si512(left[i], roundOf(_mm512_xor_si512(right[i], c.keys[r]), c));
        }
#pragma GCC unroll 4
        for (int i = 0; i < kSets; ++i) {
            right[i] =
                _mm512_xor_si512(right[i], roundOf(_mm512_xor_si512(left[i], c.keys[r + 1]), c));
        }
    }
    const __m512i firstHalf = _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0);
    const __m512i secondHalf = _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4);
    for (int i = 0; i < kSets; ++i) {
        __m512i first = _mm512_permutex2var_epi64(right[i], firstHalf, left[i]);
        __m512i second = _mm512_permutex2var_epi64(right[i], secondHalf, left[i]);
        if constexpr (Chained) {
            const __m512i before = i == 0 ? previous : cipher[2 * i - 1];
            first =
                _mm512_xor_si512(first, _mm512_maskz_alignr_epi64(kAll, cipher[2 * i], before, 6));
            second = _mm512_xor_si512(
                second, _mm512_maskz_alignr_epi64(kAll, cipher[2 * i + 1], cipher[2 * i], 6));
        }
        _mm512_storeu_si512(out + 128 * i, first);
        _mm512_storeu_si512(out + 128 * i + 64, second);
    }
    if constexpr (Chained) {
        previous = cipher[2 * kSets - 1];
    }
}

template <bool Chained>
VANTORELL_WIDE_TARGET void runAll(std::uint8_t* blocks, std::size_t count,
                                  const std::uint8_t* before, const std::uint8_t* sbox,
                                  const std::uint64_t* subkeys) {
    Constants c;
    for (int k = 0; k < 8; ++k) {
        c.spread[k] = _mm512_set1_epi64(static_cast<long long>(spreadMatrix(k)));
    }
    c.swapNibbles = _mm512_set1_epi64(static_cast<long long>(swapNibblesMatrix()));
    c.bit3 = _mm512_set1_epi64(static_cast<long long>(kBit3Everywhere));
    c.mirror = _mm512_set4_epi32(0x08090A0B, 0x0C0D0E0F, 0x00010203, 0x04050607);
    for (int i = 0; i < 4; ++i) {
        c.sbox[i] = _mm512_loadu_si512(sbox + 64 * i);
    }
    for (int r = 0; r < kFeistelRounds; ++r) {
        c.keys[r] = _mm512_set1_epi64(static_cast<long long>(subkeys[r]));
    }
    __m512i previous = _mm512_setzero_si512();
    if constexpr (Chained) {
        previous = _mm512_inserti32x4(previous,
                                      _mm_loadu_si128(reinterpret_cast<const __m128i*>(before)), 3);
    }
    const std::size_t whole = count / kGroup * kGroup;
    for (std::size_t b = 0; b < whole; b += kGroup) {
        std::uint8_t* group = blocks + b * kFeistelBlock;
        runGroup<Chained>(group, group, c, previous);
    }
    const std::size_t rest = count - whole;
    if (rest > 0) {
        alignas(64) std::uint8_t padded[kGroup * kFeistelBlock] = {};
        std::uint8_t* group = blocks + whole * kFeistelBlock;
        std::memcpy(padded, group, rest * kFeistelBlock);
        runGroup<Chained>(padded, padded, c, previous);
        std::memcpy(group, padded, rest * kFeistelBlock);
    }
}

std::uint64_t load(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

}  // namespace

WideFeistel::WideFeistel(const CipherSchedule& schedule) {
    std::copy(schedule.sbox.begin(), schedule.sbox.end(), sbox_);
    for (int r = 0; r < kFeistelRounds; ++r) {
        subkeys_[r] = load(&schedule.subkeys[static_cast<std::size_t>(r) * 8]);
    }
}

void WideFeistel::applyBlocks(std::uint8_t* blocks, std::size_t count) const {
    runAll<false>(blocks, count, nullptr, sbox_, subkeys_);
}

void WideFeistel::unchainBlocks(std::uint8_t* blocks, std::size_t count,
                                const std::uint8_t* before) const {
    runAll<true>(blocks, count, before, sbox_, subkeys_);
}

}  // namespace vantorell::engine
