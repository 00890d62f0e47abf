#include "Conversions.h"

#include "Exceptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

constexpr std::uint32_t LargestMagnitude = 2147483648u;

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<std::uint32_t> HexDigitValue(char c) {
    if (IsDecimalDigit(c)) {
        return static_cast<std::uint32_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint32_t>(c - 'a' + 10);
    }
    if (c >= 'A' && c <= 'F') {
        return static_cast<std::uint32_t>(c - 'A' + 10);
    }
    return std::nullopt;
}

// Hexadecimal digits to their 32-bit pattern; at least one digit and at most
// eight that are not leading zeros.
std::optional<std::uint32_t> ParseHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    int significant = 0;
    for (char c : digits) {
        const auto digit = HexDigitValue(c);
        if (!digit) {
            return std::nullopt;
        }
        if (value != 0 || *digit != 0) {
            if (++significant > 8) {
                return std::nullopt;
            }
        }
        value = value << 4 | *digit;
    }
    return value;
}

// Decimal digits to a magnitude of at most `limit`.
std::optional<std::uint32_t> ParseDecimal(std::string_view digits, std::uint32_t limit) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (char c : digits) {
        if (!IsDecimalDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint32_t>(value);
}

// The length of the mark that opens a hexadecimal number, 0 when there is none.
std::size_t HexMarkLength(std::string_view text) {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        return 1;
    }
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return 2;
    }
    return 0;
}

// The 32-bit value of the text after its leading blanks, if it is a number.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    bool negative = false;
    if (text.starts_with('+') || text.starts_with('-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (const std::size_t markLength = HexMarkLength(text); markLength > 0) {
        const auto pattern = ParseHex(text.substr(markLength));
        if (!pattern) {
            return std::nullopt;
        }
        // The sign negates the bit pattern with 32-bit wrap-around, so
        // "-$80000000" stays the smallest value.
        const std::uint32_t bits = negative ? 0u - *pattern : *pattern;
        return static_cast<std::int32_t>(bits);
    }
    const auto magnitude = ParseDecimal(text, negative ? LargestMagnitude : LargestMagnitude - 1);
    if (!magnitude) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? 0u - *magnitude : *magnitude);
}

constexpr int GradeDigits = 15;
constexpr int FirstRoundingDigits = 18;

// A positive finite value as decimal digits d1 d2 ... (no leading or trailing
// zeros) and the power of ten of d1.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// The value to 18 significant digits, rounded to nearest, then to 15 with a
// 16th digit of 5 or more raising the 15th.
DecimalDigits RoundToGradeDigits(double magnitude) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, FirstRoundingDigits - 1);
    const std::string_view scientific(buffer.data(), result.ptr - buffer.data());
    const std::size_t exponentMark = scientific.find('e');

    DecimalDigits rounded;
    rounded.digits.push_back(scientific[0]);
    rounded.digits.append(scientific.substr(2, exponentMark - 2));
    std::from_chars(scientific.data() + exponentMark +
                        (scientific[exponentMark + 1] == '+' ? 2 : 1),
                    scientific.data() + scientific.size(), rounded.exponent);

    const bool roundUp = rounded.digits[GradeDigits] >= '5';
    rounded.digits.resize(GradeDigits);
    if (roundUp) {
        int position = GradeDigits - 1;
        while (position >= 0 && rounded.digits[position] == '9') {
            rounded.digits[position--] = '0';
        }
        if (position >= 0) {
            ++rounded.digits[position];
        } else {
            rounded.digits.insert(rounded.digits.begin(), '1');
            rounded.digits.pop_back();
            ++rounded.exponent;
        }
    }
    rounded.digits.erase(rounded.digits.find_last_not_of('0') + 1);
    return rounded;
}

std::string PlainNotation(const DecimalDigits& value, char separator) {
    const int count = static_cast<int>(value.digits.size());
    if (value.exponent < 0) {
        return "0" + std::string(1, separator) + std::string(-value.exponent - 1, '0') +
               value.digits;
    }
    const int integerDigits = value.exponent + 1;
    if (count <= integerDigits) {
        return value.digits + std::string(integerDigits - count, '0');
    }
    return value.digits.substr(0, integerDigits) + separator + value.digits.substr(integerDigits);
}

std::string ScientificNotation(const DecimalDigits& value, char separator) {
    std::string text(1, value.digits[0]);
    if (value.digits.size() > 1) {
        text += separator;
        text += value.digits.substr(1);
    }
    return text + "E" + std::to_string(value.exponent);
}

} // namespace

std::int32_t StrToInt(std::string_view text) {
    const auto value = ParseInteger(text);
    if (!value) {
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    }
    return *value;
}

std::string IntToStr(std::int32_t value) {
    return std::to_string(value);
}

std::string FloatToStr(double value, char decimalSeparator) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0) {
        return "0";
    }
    const DecimalDigits rounded = RoundToGradeDigits(std::fabs(value));
    // Plain notation from 1E-5 up to the last power of ten that 15 digits can
    // still write in full.
    const bool plain = rounded.exponent >= -5 && rounded.exponent < GradeDigits;
    const std::string text = plain ? PlainNotation(rounded, decimalSeparator)
                                   : ScientificNotation(rounded, decimalSeparator);
    return value < 0 ? "-" + text : text;
}
