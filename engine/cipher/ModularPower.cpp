// Modular power of long numbers: schoolbook products of up to 160 words and long division
// in base 4096 (normalised, with the usual two-word quotient estimate).
#include <array>
#include <bit>
#include <cstdint>

#include "engine/cipher/LongNumber.h"

namespace vantorell::engine {
namespace {

// Words are 12 bits, so a product of two words plus a carry stays far inside std::int64_t;
// kWideWords is the length of a product of two 80-word numbers.
constexpr int kWordBits = 12;
constexpr std::int64_t kBase = kLongNumberWordBase;
constexpr std::int64_t kWordMask = kBase - 1;
constexpr int kWideWords = 2 * kLongNumberWords;

// Little-endian words; len counts the significant ones.
struct Wide {
    std::array<std::int64_t, kWideWords + 1> d{};
    // len 0 stands for zero; trim keeps d[len - 1] non-zero.
    int len = 0;

    void trim() {
        while (len > 0 && d[len - 1] == 0) {
            --len;
        }
    }
};

// Reverses the word order, so LongNumber words[79] becomes d[0]; a zero number comes out with len
// 0.
Wide toWide(const LongNumber& number) {
    Wide w;
    for (int i = 0; i < kLongNumberWords; ++i) {
        w.d[i] = number.words[kLongNumberWords - 1 - i];
    }
    w.len = kLongNumberWords;
    w.trim();
    return w;
}

// Only the low 80 words are copied back; the results passed here are remainders below the modulus,
// which fit.
LongNumber fromWide(const Wide& w) {
    LongNumber number;
    for (int i = 0; i < w.len && i < kLongNumberWords; ++i) {
        number.words[kLongNumberWords - 1 - i] = static_cast<std::uint16_t>(w.d[i]);
    }
    return number;
}

// Schoolbook product; out must be a different object from a and b, since it is cleared first. Row
// i adds a.d[i] times b at offset i and leaves its last carry, at most 4095, in the word above.
void multiply(const Wide& a, const Wide& b, Wide& out) {
    out.len = a.len + b.len;
    for (int i = 0; i < out.len; ++i) {
        out.d[i] = 0;
    }
    for (int i = 0; i < a.len; ++i) {
        std::int64_t carry = 0;
        for (int j = 0; j < b.len; ++j) {
            const std::int64_t t = out.d[i + j] + a.d[i] * b.d[j] + carry;
            out.d[i + j] = t & kWordMask;
            carry = t >> kWordBits;
        }
        out.d[i + b.len] = carry;
    }
    out.trim();
}

// u := u mod v, v non-zero.
void reduce(Wide& u, const Wide& v) {
    // A dividend shorter than the divisor is already its own remainder, zero (len 0) included.
    const int n = v.len;
    const int len = u.len;
    if (len < n) {
        return;
    }
    // One-word divisor: short division from the top word, keeping only the remainder.
    if (n == 1) {
        std::int64_t r = 0;
        for (int i = len - 1; i >= 0; --i) {
            r = (r * kBase + u.d[i]) % v.d[0];
        }
        u.d[0] = r;
        u.len = 1;
        u.trim();
        return;
    }
    // Shift so that the divisor's top word has its high bit set.
    const int s = kWordBits - std::bit_width(static_cast<std::uint64_t>(v.d[n - 1]));
    std::array<std::int64_t, kLongNumberWords> vn{};
    for (int i = n - 1; i > 0; --i) {
        vn[i] = ((v.d[i] << s) | (v.d[i - 1] >> (kWordBits - s))) & kWordMask;
    }
    vn[0] = (v.d[0] << s) & kWordMask;
    // One word longer than u, for the bits shifted out of its top word.
    std::array<std::int64_t, kWideWords + 2> un{};
    un[len] = u.d[len - 1] >> (kWordBits - s);
    for (int i = len - 1; i > 0; --i) {
        un[i] = ((u.d[i] << s) | (u.d[i - 1] >> (kWordBits - s))) & kWordMask;
    }
    un[0] = (u.d[0] << s) & kWordMask;

    // Each step j estimates one quotient word from the top two words of the running remainder
    // against vn's top word; the quotient words themselves are not kept.
    for (int j = len - n; j >= 0; --j) {
        const std::int64_t num = un[j + n] * kBase + un[j + n - 1];
        std::int64_t qhat = num / vn[n - 1];
        std::int64_t rhat = num % vn[n - 1];
        // Lowers the estimate while the next divisor word shows it too large; once rhat reaches
        // the base the test can no longer hold, so the loop stops.
        while (qhat >= kBase || qhat * vn[n - 2] > kBase * rhat + un[j + n - 2]) {
            --qhat;
            rhat += vn[n - 1];
            if (rhat >= kBase) {
                break;
            }
        }
        // Subtracts qhat times vn from un at offset j; the arithmetic shift of a negative t gives
        // -1, which adds one to the borrow.
        std::int64_t borrow = 0;
        std::int64_t t = 0;
        for (int i = 0; i < n; ++i) {
            const std::int64_t p = qhat * vn[i];
            t = un[i + j] - borrow - (p & kWordMask);
            un[i + j] = t & kWordMask;
            borrow = (p >> kWordBits) - (t >> kWordBits);
        }
        t = un[j + n] - borrow;
        un[j + n] = t;
        if (t < 0) {
            // The estimate was one too large: add the divisor back once.
            std::int64_t carry = 0;
            for (int i = 0; i < n; ++i) {
                t = un[i + j] + vn[i] + carry;
                un[i + j] = t & kWordMask;
                carry = t >> kWordBits;
            }
            un[j + n] += carry;
        }
    }
    // The remainder is in the low n words of un, still shifted left by s; this shifts it back.
    for (int i = 0; i < n; ++i) {
        u.d[i] = ((un[i] >> s) | (un[i + 1] << (kWordBits - s))) & kWordMask;
    }
    for (int i = n; i < len; ++i) {
        u.d[i] = 0;
    }
    u.len = n;
    u.trim();
}

}  // namespace

LongNumber modularPower(const LongNumber& base, const LongNumber& exponent,
                        const LongNumber& modulus) {
    if (modulus.isZero()) {
        throw LongNumberError("the modulus of the key block is zero");
    }
    const Wide m = toWide(modulus);
    Wide result;
    result.d[0] = 1;
    result.len = 1;
    // The base is not reduced first; its first square or product goes through reduce like the
    // rest.
    Wide running = toWide(base);
    Wide product;

    // top is the index of the exponent's most significant non-zero word: with that word at f,
    // significantLength is 79 - f. A zero exponent gives 79.
    const int top = kLongNumberWords - 1 - exponent.significantLength();
    // Right to left: word 79 holds the lowest 12 bits and bit 0 comes first, while running holds
    // base to the power 2^k at the k-th bit. Example, exponent 5: bit 0 multiplies by base, bit 2
    // by base^4, and at bit 3 the word shifted is 0, so the result is base^5.
    for (int word = kLongNumberWords - 1; word >= top; --word) {
        const unsigned w = exponent.words[word];
        for (int bit = 0; bit < kWordBits; ++bit) {
            if (word == top && (w >> bit) == 0) {
                break;  // no set bit above: further squares change nothing
            }
            if ((w >> bit) & 1U) {
                multiply(result, running, product);
                reduce(product, m);
                // product is scratch for both steps, so result and running are copied out of it at
                // once.
                result = product;
            }
            multiply(running, running, product);
            reduce(product, m);
            running = product;
        }
    }
    return fromWide(result);
}

}  // namespace vantorell::engine
