#pragma once

// Deliberately plain models of the integer conversion and of the line rule of
// test files, written from the rules alone and sharing no code with the
// program, so that a fuzz target can compare the program with them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

inline bool IsDigitOf(char c, int base) {
    if (c >= '0' && c <= '9') {
        return true;
    }
    return base == 16 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

inline std::uint32_t DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<std::uint32_t>(c - '0');
    }
    if (c >= 'a' && c <= 'f') {
        return static_cast<std::uint32_t>(c - 'a' + 10);
    }
    return static_cast<std::uint32_t>(c - 'A' + 10);
}

// Leading spaces, one optional sign, decimal digits in the 32-bit range or a
// hexadecimal number after "$", "x", "X", "0x" or "0X" with at most eight
// digits after its leading zeros (the top bit giving a negative value), and
// nothing else.
inline std::optional<std::int32_t> StrToInt(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size() && text[position] == ' ') {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    std::string_view number = text.substr(position);
    int base = 10;
    if (number.substr(0, 2) == "0x" || number.substr(0, 2) == "0X") {
        base = 16;
        number.remove_prefix(2);
    } else if (!number.empty() && (number[0] == '$' || number[0] == 'x' || number[0] == 'X')) {
        base = 16;
        number.remove_prefix(1);
    }
    if (number.empty()) {
        return std::nullopt;
    }
    for (char c : number) {
        if (!IsDigitOf(c, base)) {
            return std::nullopt;
        }
    }
    while (number.size() > 1 && number[0] == '0') {
        number.remove_prefix(1);
    }
    if (base == 16) {
        if (number.size() > 8) {
            return std::nullopt;
        }
        std::uint32_t bits = 0;
        for (char c : number) {
            bits = bits * 16 + DigitValue(c);
        }
        if (negative) {
            bits = ~bits + 1;
        }
        return static_cast<std::int32_t>(bits);
    }
    if (number.size() > 10) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (char c : number) {
        value = value * 10 + DigitValue(c);
    }
    if (negative) {
        value = -value;
    }
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Decimal digits with "-" before a negative number.
inline std::string Decimal(std::int32_t value) {
    std::int64_t magnitude = value;
    const bool negative = magnitude < 0;
    if (negative) {
        magnitude = -magnitude;
    }
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return negative ? "-" + digits : digits;
}

// The lines of a test file one after another: LF ends a line, every CR is
// left out, the first 255 other bytes are kept, the end of the file ends the
// last line, and every line after the end is empty.
class Lines {
public:
    explicit Lines(std::string_view bytes) : bytes_(bytes) {}

    std::string Next() {
        std::string line;
        while (position_ < bytes_.size()) {
            const char c = bytes_[position_++];
            if (c == '\n') {
                break;
            }
            if (c != '\r' && line.size() < 255) {
                line.push_back(c);
            }
        }
        return line;
    }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
};

// Reports a broken invariant and stops the run, which the fuzzer records as a
// crash together with the input.
[[noreturn]] inline void Broken(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

} // namespace reference
