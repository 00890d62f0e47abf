#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A text of 0 to 255 single-byte characters of the ANSI code page. Storing a
// longer text keeps its first 255 characters without notice.
class ShortText {
public:
    static constexpr std::size_t MaxLength = 255;

    ShortText() = default;
    ShortText(std::string_view text) : text_(text.substr(0, MaxLength)) {}

    const std::string& Text() const { return text_; }
    std::size_t Length() const { return text_.size(); }
    bool IsEmpty() const { return text_.empty(); }

    friend bool operator==(const ShortText&, const ShortText&) = default;

private:
    std::string text_;
};
