/*
 * Fixes which texts StrToInt accepts and how IntToStr writes numbers. Accepted texts are listed
 * with their values, refused ones are expected to raise EConvertError quoting the text, and the
 * last test sends values through both functions. The grammar that emerges is leading spaces, one
 * optional sign, then decimal digits or a hexadecimal prefix with digits, and nothing after them.
 */
#include "runtime/Conversions.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

struct Converts {
    std::string text;
    std::int32_t value;
};

// GoogleTest finds this by argument lookup and shows the text of a failing case instead of the
// bytes of the struct.
void PrintTo(const Converts& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

class StrToIntConverts : public testing::TestWithParam<Converts> {};

TEST_P(StrToIntConverts, GivesTheValue) {
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value);
}

// Leading zeros do not count towards the range, and the minus must be known before the range
// check: 2147483648 fits only as a negative number.
INSTANTIATE_TEST_SUITE_P(Decimal, StrToIntConverts,
                         testing::Values(Converts{"0", 0}, Converts{"12", 12}, Converts{"007", 7},
                                         Converts{"   12", 12}, Converts{"+12", 12},
                                         Converts{"-12", -12}, Converts{"  -12", -12},
                                         Converts{"-0", 0}, Converts{"2147483647", Max},
                                         Converts{"+2147483647", Max}, Converts{"-2147483648", Min},
                                         Converts{"00000000002147483647", Max}));

// Hexadecimal digits give a 32-bit pattern, not a magnitude: $FFFFFFFF is -1. A minus then negates
// that pattern, so -$FFFFFFFF is 1, while -$80000000 stays Min because 2^31 negated modulo 2^32 is
// itself.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, StrToIntConverts,
    testing::Values(Converts{"$C", 12}, Converts{"$c", 12}, Converts{"xC", 12}, Converts{"XC", 12},
                    Converts{"0xC", 12}, Converts{"0XC", 12}, Converts{"  $C", 12},
                    Converts{"+$C", 12}, Converts{"-0xC", -12}, Converts{"$0", 0},
                    Converts{"$aBcDeF", 0xABCDEF}, Converts{"$0000000000000001", 1},
                    Converts{"$7FFFFFFF", Max}, Converts{"$80000000", Min},
                    Converts{"$FFFFFFFF", -1}, Converts{"0xfffffffe", -2}, Converts{"-$1", -1},
                    Converts{"-$FFFFFFFF", 1}, Converts{"-$80000000", Min},
                    Converts{"-$7FFFFFFF", -Max}));

class StrToIntFails : public testing::TestWithParam<std::string> {};

TEST_P(StrToIntFails, NamingTheTextAsGiven) {
    const std::string& text = GetParam();
    try {
        StrToInt(text);
        FAIL() << "converted";
    } catch (const EConvertError& error) {
        // The text is quoted whole, with its blanks and signs, not the part where reading stopped.
        EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
    }
}

// Spaces may stand before the sign but not between it and the digits, so "  -12" converts and "-
// 1" does not.
INSTANTIATE_TEST_SUITE_P(NoNumber, StrToIntFails,
                         testing::Values("", " ", "   ", "+", "-", "+-1", "--1", "- 1", " + 1",
                                         "abc", "1.0", "1e3", "12a", "1 2"));

// "Двенадцать" in Windows-1251: the message quotes the bytes unchanged.
INSTANTIATE_TEST_SUITE_P(Words, StrToIntFails,
                         testing::Values("\xC4\xE2\xE5\xED\xE0\xE4\xF6\xE0\xF2\xFC"));

// Only the space is a blank: not a tab, nor the no-break space A0 of Windows-1251.
INSTANTIATE_TEST_SUITE_P(Blanks, StrToIntFails,
                         testing::Values("3 ", "12  ", "\t12", "12\t",
                                         std::string(1, '\xA0') + "12"));

// Just past each limit, then 2^32, which would wrap to 0 in 32 bits, and a number too large even
// for 64 bits.
INSTANTIATE_TEST_SUITE_P(OutOfRange, StrToIntFails,
                         testing::Values("2147483648", "+2147483648", "-2147483649", "4294967296",
                                         "99999999999999999999"));

// The sign goes before the prefix, only one prefix is allowed, and nine significant digits such as
// $123456789 exceed 32 bits.
INSTANTIATE_TEST_SUITE_P(BadHexadecimal, StrToIntFails,
                         testing::Values("$", "x", "X", "0x", "0X", "$G", "0xC ", "$-1", "0x-1",
                                         "$ 1", "$123456789", "0x1FFFFFFFF", "00x1", "0$1", "x0x1",
                                         "$C.0"));

TEST(IntToStr, PlainDecimalWithMinusForNegatives) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(7), "7");
    EXPECT_EQ(IntToStr(-7), "-7");
    EXPECT_EQ(IntToStr(255), "255");
    EXPECT_EQ(IntToStr(Max), "2147483647");
    // Min has no positive counterpart in 32 bits, so negating it first and then writing the digits
    // would overflow.
    EXPECT_EQ(IntToStr(Min), "-2147483648");
}

TEST(IntToStr, ReadsBackThroughStrToInt) {
    for (const std::int32_t value :
         {Min, Min + 1, -1000000, -256, -1, 0, 1, 9, 10, 255, 256, Max}) {
        EXPECT_EQ(StrToInt(IntToStr(value)), value);
    }
}

} // namespace
