/*
 * Pins down the text FloatToStr makes of a double: at most 15 significant digits, no trailing
 * zeros, and plain or exponent notation depending on the size of the value. Tables of values and
 * expected texts feed one parameterised test that uses a comma, and a separate test at the end
 * uses a point. Rounding comes before the choice of notation, so a value just under a limit can
 * end up on the other side of it.
 */
#include "runtime/Conversions.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// One row of a table: the input and its exact text with a decimal comma.
struct Formats {
    double value;
    std::string text;
};

// Describes a failing row by its expected text instead of by the raw bytes of the struct.
void PrintTo(const Formats& f, std::ostream* out) {
    *out << f.text;
}

class FloatToStrWithComma : public testing::TestWithParam<Formats> {};

TEST_P(FloatToStrWithComma, GivesTheText) {
    EXPECT_EQ(FloatToStr(GetParam().value, ','), GetParam().text);
}

// Grades as the results screen computes them: one division of 5 x right by the
// number of questions.
INSTANTIATE_TEST_SUITE_P(Grades, FloatToStrWithComma,
                         testing::Values(Formats{5.0 * 10 / 11, "4,54545454545455"},
                                         Formats{5.0 * 142 / 143, "4,96503496503497"},
                                         Formats{5.0 * 2 / 3, "3,33333333333333"},
                                         Formats{5.0 * 1 / 3, "1,66666666666667"},
                                         Formats{5.0 * 1 / 4, "1,25"}, Formats{5.0 * 3 / 3, "5"},
                                         Formats{5.0 * 0 / 3, "0"},
                                         Formats{5.0 * 1 / 255, "0,0196078431372549"}));

// 0.1 + 0.2 is stored as 0.30000000000000004, and the 15 digits cut off that error. Zeros after
// the decimal point do not use up digits, and negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(PlainNotation, FloatToStrWithComma,
                         testing::Values(Formats{-1.5, "-1,5"}, Formats{100, "100"},
                                         Formats{0.1, "0,1"}, Formats{0.1 + 0.2, "0,3"},
                                         Formats{1.0 / 3, "0,333333333333333"},
                                         Formats{-2.0 / 3, "-0,666666666666667"},
                                         Formats{123456789012345.0, "123456789012345"},
                                         Formats{0.00001, "0,00001"}, Formats{0.000015, "0,000015"},
                                         Formats{-0.0, "0"}));

// Rounding to 15 digits can carry into a new leading digit, which may in turn
// move the value into the other notation.
INSTANTIATE_TEST_SUITE_P(CarryIntoNewDigit, FloatToStrWithComma,
                         testing::Values(Formats{0.9999999999999999, "1"},
                                         Formats{99999.99999999999, "100000"},
                                         Formats{999999999999999.9, "1E15"},
                                         Formats{9.999999999999999e-6, "0,00001"}));

// Exponents start at 1E15 and below 0,00001, written without a plus sign or padding zeros. The
// value with 16 digits loses its last one: 1234567890123456 rounds to 1,23456789012346E15.
INSTANTIATE_TEST_SUITE_P(
    ExponentNotation, FloatToStrWithComma,
    testing::Values(Formats{1e15, "1E15"}, Formats{1e20, "1E20"}, Formats{-1e20, "-1E20"},
                    Formats{1234567890123456.0, "1,23456789012346E15"}, Formats{1.5e-6, "1,5E-6"},
                    Formats{-2.5e-7, "-2,5E-7"}, Formats{1e-100, "1E-100"},
                    Formats{std::numeric_limits<double>::max(), "1,79769313486232E308"},
                    Formats{std::numeric_limits<double>::denorm_min(), "4,94065645841247E-324"}));

// These values have no digits, so they get fixed names; only infinity keeps its sign.
INSTANTIATE_TEST_SUITE_P(NotANumber, FloatToStrWithComma,
                         testing::Values(Formats{std::numeric_limits<double>::quiet_NaN(), "NAN"},
                                         Formats{std::numeric_limits<double>::infinity(), "INF"},
                                         Formats{-std::numeric_limits<double>::infinity(),
                                                 "-INF"}));

// The separator is used in both notations and is left out when no fraction follows.
TEST(FloatToStr, UsesTheGivenSeparator) {
    EXPECT_EQ(FloatToStr(5.0 * 2 / 3, '.'), "3.33333333333333");
    EXPECT_EQ(FloatToStr(1.5e-6, '.'), "1.5E-6");
    EXPECT_EQ(FloatToStr(5.0, '.'), "5");
}

} // namespace
