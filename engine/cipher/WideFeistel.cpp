#include "engine/cipher/WideFeistel.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

#include "engine/cipher/SpreadRows.h"
#include "engine/cipher/WideVectors.h"

namespace vantorell::engine {
namespace {

// Blocks taken through the rounds at a time: two registers of eight, whose rounds do not
// wait for each other, so that one goes on while the other waits for its results.
constexpr std::size_t kGroup = 16;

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

// Sixteen blocks from `in` through the layer to `out`; with Chained each is xored with the
// cipher block before it, the last two halves of `previous` for the first, and `previous`
// becomes the last eight cipher blocks.
template <bool Chained>
VANTORELL_WIDE_TARGET inline void runGroup(const std::uint8_t* in, std::uint8_t* out,
                                           const Constants& c, __m512i& previous) {
    const __m512i lefts = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0);
    const __m512i rights = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
    const __m512i c0 = _mm512_loadu_si512(in);
    const __m512i c1 = _mm512_loadu_si512(in + 64);
    const __m512i c2 = _mm512_loadu_si512(in + 128);
    const __m512i c3 = _mm512_loadu_si512(in + 192);
    __m512i l0 = _mm512_permutex2var_epi64(c0, lefts, c1);
    __m512i r0 = _mm512_permutex2var_epi64(c0, rights, c1);
    __m512i l1 = _mm512_permutex2var_epi64(c2, lefts, c3);
    __m512i r1 = _mm512_permutex2var_epi64(c2, rights, c3);
    // Without the swaps of the halves: the even rounds change the left ones, the odd rounds
    // the right ones, and the last round leaves the right half on the left.
    for (int r = 0; r < kFeistelRounds; r += 2) {
        l0 = _mm512_xor_si512(l0, roundOf(_mm512_xor_si512(r0, c.keys[r]), c));
        l1 = _mm512_xor_si512(l1, roundOf(_mm512_xor_si512(r1, c.keys[r]), c));
        r0 = _mm512_xor_si512(r0, roundOf(_mm512_xor_si512(l0, c.keys[r + 1]), c));
        r1 = _mm512_xor_si512(r1, roundOf(_mm512_xor_si512(l1, c.keys[r + 1]), c));
    }
    const __m512i firstHalf = _mm512_set_epi64(11, 3, 10, 2, 9, 1, 8, 0);
    const __m512i secondHalf = _mm512_set_epi64(15, 7, 14, 6, 13, 5, 12, 4);
    __m512i o0 = _mm512_permutex2var_epi64(r0, firstHalf, l0);
    __m512i o1 = _mm512_permutex2var_epi64(r0, secondHalf, l0);
    __m512i o2 = _mm512_permutex2var_epi64(r1, firstHalf, l1);
    __m512i o3 = _mm512_permutex2var_epi64(r1, secondHalf, l1);
    if constexpr (Chained) {
        o0 = _mm512_xor_si512(o0, _mm512_maskz_alignr_epi64(kAll, c0, previous, 6));
        o1 = _mm512_xor_si512(o1, _mm512_maskz_alignr_epi64(kAll, c1, c0, 6));
        o2 = _mm512_xor_si512(o2, _mm512_maskz_alignr_epi64(kAll, c2, c1, 6));
        o3 = _mm512_xor_si512(o3, _mm512_maskz_alignr_epi64(kAll, c3, c2, 6));
        previous = c3;
    }
    _mm512_storeu_si512(out, o0);
    _mm512_storeu_si512(out + 64, o1);
    _mm512_storeu_si512(out + 128, o2);
    _mm512_storeu_si512(out + 192, o3);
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
