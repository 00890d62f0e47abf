#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Text to a 32-bit signed integer. Accepts leading spaces, one sign, then either
// decimal digits within the 32-bit range or a hexadecimal number after "$", "x",
// "X", "0x" or "0X" (at most 8 significant digits, the top bit making it
// negative), and nothing after the number. Anything else raises EConvertError
// with "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// Plain decimal digits, "-" before a negative number.
std::string IntToStr(std::int32_t value);

// The general format with 15 significant digits: the value rounded to 18
// significant digits, then to 15 with half up, written in plain notation
// without trailing zeros, with the given decimal separator. Very large or very
// small magnitudes are written with an exponent ("1E20", "1E-6").
std::string FloatToStr(double value, char decimalSeparator);
