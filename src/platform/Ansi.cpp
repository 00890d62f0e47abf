#include "Ansi.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// The characters of the bytes 0x80 to 0xFF; the bytes below are ASCII. 0x98,
// which the code page leaves unassigned, stands for U+0098, as in Windows' own
// conversion, so that every byte read is written back unchanged.
constexpr std::array<char16_t, 128> UpperHalf = [] {
    std::array<char16_t, 128> characters = {
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
        0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
        0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
        0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
        0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
        0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
        0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
        0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
    };
    // 0xC0 to 0xFF: "А" to "Я", then "а" to "я", in Unicode's order.
    for (std::size_t i = 0; i < 64; ++i) {
        characters[64 + i] = static_cast<char16_t>(0x0410 + i);
    }
    return characters;
}();

struct Mapping {
    char16_t character;
    char byte;
};

// The upper half sorted by character, for the way from Unicode.
constexpr std::array<Mapping, 128> ByCharacter = [] {
    std::array<Mapping, 128> mappings{};
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        mappings[i] = {UpperHalf[i], static_cast<char>(0x80 + i)};
    }
    std::ranges::sort(mappings, {}, &Mapping::character);
    return mappings;
}();

char AnsiByte(char16_t character) {
    if (character < 0x80) {
        return static_cast<char>(character);
    }
    const auto found = std::ranges::lower_bound(ByCharacter, character, {}, &Mapping::character);
    return found != ByCharacter.end() && found->character == character ? found->byte : '?';
}

} // namespace

std::string ToAnsi(const QString& typed) {
    // A letter may come decomposed, as a base letter and a combining mark
    // ("и" and U+0306, as some systems put "й" on the clipboard); composed,
    // it is the one character the code page holds.
    const QString text = typed.normalized(QString::NormalizationForm_C);
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character beyond U+FFFF takes two UTF-16 units and is one "?"; a
        // unit of such a pair standing alone is not in the table either.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += '?';
            ++i;
        } else {
            result += AnsiByte(text[i].unicode());
        }
    }
    return result;
}

QString FromAnsi(std::string_view text) {
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* character = result.data();
    for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        *character++ = QChar(value < 0x80 ? char16_t(value) : UpperHalf[value - 0x80]);
    }
    return result;
}

std::filesystem::path ToPath(const QString& fileName) {
#ifdef _WIN32
    return std::filesystem::path(fileName.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}
