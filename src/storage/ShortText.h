#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A text of 0 to 255 single-byte characters of the ANSI code page, held in
// place with its length. Storing a longer text keeps its first 255 characters
// without notice.
class ShortText {
public:
    static constexpr std::size_t MaxLength = 255;

    ShortText() = default;
    ShortText(std::string_view text) { Assign(text); }

    void Assign(std::string_view text) {
        length_ = std::uint8_t(std::min(text.size(), MaxLength));
        CopyBytes(bytes_.data(), text.data(), length_);
    }

    std::string_view Text() const { return {bytes_.data(), length_}; }
    std::size_t Length() const { return length_; }
    bool IsEmpty() const { return length_ == 0; }

    friend bool operator==(const ShortText& left, const ShortText& right) {
        return left.Text() == right.Text();
    }

private:
    // The C library's memcpy, called rather than inlined: for texts of up to
    // 255 bytes it is several times as fast as the string instruction a
    // compiler puts in place of a copy it knows to be that short.
    static void CopyBytes(char* to, const char* from, std::size_t count);

    std::uint8_t length_ = 0;
    // Only the first length_ bytes are ever read.
    std::array<char, MaxLength> bytes_;
};
