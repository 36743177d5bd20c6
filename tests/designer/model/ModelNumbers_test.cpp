/*
 * Checks the model's number texts. floatText must match a fixed table and read back exactly
 * through strtod for random bit patterns. It must also equal a std::to_chars reference that uses
 * fixed notation for magnitudes in [1e-4, 1e16) and scientific notation outside. roundedText and
 * integerText are checked on rounding, sign and range edges.
 */
#include "designer/model/ModelNumbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace vantorell {
namespace {

// The table pins -0.0 to "0" and shows the shortest digits that identify the double (1/3 gives 16
// digits). It also shows the switch to scientific text below 1e-4 (1e-05) and from 1e16 (1e+16).
TEST(ModelNumbersTest, FloatTexts) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1250000.0, "1250000"},
        {-20000.0, "-20000"},
        {1250000.5, "1250000.5"},
        {0.1, "0.1"},
        {150000.3, "150000.3"},
        {1.0 / 3.0, "0.3333333333333333"},
        {2.0 / 3.0, "0.6666666666666666"},
        {0.0001, "0.0001"},
        {0.00001, "1e-05"},
        {1e15, "1000000000000000"},
        {1e16, "1e+16"},
        {123456789012.25, "123456789012.25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(floatText(c.value).view(), c.text) << c.text;
    }
}

TEST(ModelNumbersTest, FloatTextsReadBackExactly) {
    // A fixed seed keeps the 20000 checked values the same on every run.
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<std::uint64_t> bits;
    // `checked` only grows for finite values, so exactly 20000 finite doubles are tested. NaN and
    // infinity patterns are drawn again.
    for (int checked = 0; checked < 20000;) {
        const std::uint64_t b = bits(rng);
        double value;
        // Copying raw bits covers every exponent, subnormals included, which a value distribution
        // would rarely reach.
        std::memcpy(&value, &b, sizeof value);
        if (!std::isfinite(value))
            continue;
        const std::string text = floatText(value).str();
        // Exact equality after strtod means the text carries enough digits to give back the same
        // double.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        ++checked;
    }
}

// Whole numbers and numbers of up to six decimals take a shorter way than the general
// conversion; the text must be the same, also at the edges of that way.
TEST(ModelNumbersTest, FloatTextsMatchTheGeneralConversion) {
    // to_chars with a format but no precision gives the shortest round-trip digits in that format.
    // That is the reference the shorter way must match.
    const auto general = [](double value) {
        char buffer[64];
        const double magnitude = std::fabs(value);
        const auto format = magnitude >= 1e-4 && magnitude < 1e16 ? std::chars_format::fixed
                                                                  : std::chars_format::scientific;
        return std::string(buffer,
                           std::to_chars(buffer, buffer + sizeof buffer, value, format).ptr);
    };
    std::vector<double> values = {8589934592.0,
                                  8589934591.999999,
                                  8589934592.000001,
                                  std::nextafter(8589934592.0, 0.0),
                                  0.0001,
                                  0.000099,
                                  std::nextafter(0.0001, 0.0),
                                  std::nextafter(0.0001, 1.0),
                                  0.000100000001,
                                  123.4560000001,
                                  1e9 + 0.5,
                                  7e15 + 1};
    std::mt19937_64 rng(11);
    std::uniform_int_distribution<long long> share(0, 1'000'000);
    std::uniform_int_distribution<long long> wide(0, 1LL << 53);
    // Each pass adds five values. Together with the listed edge values, about 150000 magnitudes
    // are compared.
    for (int i = 0; i < 30000; ++i) {
        // Leaf values as the writer forms them: a product of shares along a path.
        const double level2 =
            1e6 * static_cast<double>(share(rng)) / 1e6 * static_cast<double>(share(rng)) / 1e6;
        values.push_back(level2);
        values.push_back(level2 * static_cast<double>(share(rng)) / 1e6);
        values.push_back(static_cast<double>(wide(rng)) / 1e6);
        values.push_back(static_cast<double>(wide(rng)));
        // i % 90 - 80 runs the binary exponent from -80 to 9, spreading the same mantissas from
        // tiny values to large ones.
        values.push_back(std::ldexp(static_cast<double>(wide(rng)), static_cast<int>(i % 90) - 80));
    }
    for (const double value : values) {
        // The reference would give scientific text for 0, since 0 < 1e-4, while floatText writes
        // "0".
        if (value == 0.0) {
            continue;  // "0", see above
        }
        for (const double v : {value, -value}) {
            // ASSERT stops at the first mismatch. hexfloat prints the exact double, so it can be
            // reproduced.
            ASSERT_EQ(floatText(v).view(), general(v)) << std::hexfloat << v;
        }
    }
}

TEST(ModelNumbersTest, RoundedAndIntegerTexts) {
    // roundedText rounds to the nearest whole number. A product with representation error still
    // gives "15", and 4.9999 gives "5".
    EXPECT_EQ(roundedText(0.15 * 100).view(), "15");
    EXPECT_EQ(roundedText(4.9999).view(), "5");
    // A result that rounds to zero is written without a minus sign.
    EXPECT_EQ(roundedText(-0.2).view(), "0");
    EXPECT_EQ(roundedText(-7.6).view(), "-8");
    // Values too large for a plain whole-number text fall back to scientific notation.
    EXPECT_EQ(roundedText(1e300).view(), "1e+300");
    EXPECT_EQ(integerText(0).view(), "0");
    // The lowest 32-bit integer must not overflow when its sign is handled.
    EXPECT_EQ(integerText(-2147483648LL).view(), "-2147483648");
}

}  // namespace
}  // namespace vantorell
