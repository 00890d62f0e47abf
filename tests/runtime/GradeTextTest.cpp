#include "runtime/Conversions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A natural number in limbs of nine decimal digits, least significant first.
class Natural {
public:
    explicit Natural(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % Base));
            value /= Base;
        } while (value != 0);
    }

    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % Base);
            carry = product / Base;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % Base));
            carry /= Base;
        }
    }

    std::string Digits() const {
        std::string digits = std::to_string(limbs_.back());
        for (auto limb = limbs_.rbegin() + 1; limb != limbs_.rend(); ++limb) {
            const std::string part = std::to_string(*limb);
            digits += std::string(9 - part.size(), '0') + part;
        }
        return digits;
    }

private:
    static constexpr std::uint32_t Base = 1'000'000'000;
    std::vector<std::uint32_t> limbs_;
};

// Significant decimal digits d1 d2 ... and the power of ten of d1.
struct Decimal {
    std::string digits;
    int exponent;
};

// The exact decimal value of a positive finite double. A double is m * 2^e
// with an integer m; for e < 0 that is m * 5^-e / 10^-e, whose digits are
// those of the integer m * 5^-e.
Decimal ExactDecimal(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
    const int binaryExponent = (biased == 0 ? 1 : biased) - 1075;

    Natural scaled(mantissa);
    for (int i = 0; i < -binaryExponent; ++i) {
        scaled.MultiplyBy(5);
    }
    for (int i = 0; i < binaryExponent; ++i) {
        scaled.MultiplyBy(2);
    }
    const std::string digits = scaled.Digits();
    const int shift = binaryExponent < 0 ? -binaryExponent : 0;
    return {digits, static_cast<int>(digits.size()) - 1 - shift};
}

// Adds one unit to the last digit, carrying into a new leading digit if need be.
void Increment(Decimal& number) {
    int position = static_cast<int>(number.digits.size()) - 1;
    while (position >= 0 && number.digits[position] == '9') {
        number.digits[position--] = '0';
    }
    if (position < 0) {
        number.digits.insert(0, "1");
        number.digits.pop_back();
        ++number.exponent;
    } else {
        ++number.digits[position];
    }
}

// Keeps `count` significant digits, rounding to the nearest and, on an exact
// half, to an even last digit.
Decimal RoundToNearest(Decimal number, std::size_t count) {
    if (number.digits.size() <= count) {
        number.digits.resize(count, '0');
        return number;
    }
    const std::string rest = number.digits.substr(count);
    number.digits.resize(count);
    const bool aboveHalf =
        rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool exactHalf = rest[0] == '5' && !aboveHalf;
    if (aboveHalf || (exactHalf && (number.digits.back() - '0') % 2 == 1)) {
        Increment(number);
    }
    return number;
}

// Keeps `count` significant digits, a next digit of 5 or more raising the last.
Decimal RoundHalfUp(Decimal number, std::size_t count) {
    const bool up = number.digits[count] >= '5';
    number.digits.resize(count);
    if (up) {
        Increment(number);
    }
    return number;
}

// A value from 0 up to 10 in plain notation with a comma, without trailing zeros.
std::string PlainWithComma(Decimal number) {
    number.digits.erase(number.digits.find_last_not_of('0') + 1);
    std::string whole;
    std::string fraction;
    if (number.exponent >= 0) {
        whole = number.digits.substr(0, 1);
        fraction = number.digits.substr(1);
    } else {
        whole = "0";
        fraction = std::string(-number.exponent - 1, '0') + number.digits;
    }
    return fraction.empty() ? whole : whole + "," + fraction;
}

std::string ExpectedGradeText(double grade) {
    if (grade == 0) {
        return "0";
    }
    return PlainWithComma(RoundHalfUp(RoundToNearest(ExactDecimal(grade), 18), 15));
}

TEST(GradeText, ReferenceAgreesWithHandWorkedValues) {
    EXPECT_EQ(ExpectedGradeText(5.0 * 142 / 143), "4,96503496503497");
    EXPECT_EQ(ExpectedGradeText(5.0 * 10 / 11), "4,54545454545455");
    EXPECT_EQ(ExpectedGradeText(1.25), "1,25");
    EXPECT_EQ(ExpectedGradeText(5), "5");
}

TEST(GradeText, EveryPairOfCountsUpTo255) {
    int pairs = 0;
    for (int questions = 1; questions <= 255; ++questions) {
        for (int right = 0; right <= questions; ++right) {
            const double grade = 5.0 * right / questions;
            ASSERT_EQ(FloatToStr(grade, ','), ExpectedGradeText(grade))
                << right << " right of " << questions;
            ++pairs;
        }
    }
    EXPECT_EQ(pairs, 32895);
}

} // namespace
