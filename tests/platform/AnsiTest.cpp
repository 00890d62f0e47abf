// The conversion between the widgets' text and the Windows-1251 bytes of test
// files, checked against the code page written out below, so that it gives the
// same on every system it is built for. Where the toolkit has its own
// Windows-1251 converter (Qt built with ICU) or the system has one (Windows),
// the program's conversion is compared with it as well.

#include "platform/Ansi.h"

#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <array>
#include <cstddef>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The characters of the bytes 0x80 to 0xFF, as Windows converts them; the
// bytes below are ASCII. 0x98 is unassigned and stands for U+0098.
constexpr std::array<char16_t, 128> UpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 0xC0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // 0xC8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // 0xD0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // 0xD8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // 0xE0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // 0xE8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // 0xF0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // 0xF8
};

char16_t CharacterOf(int byte) {
    return byte < 0x80 ? char16_t(byte) : UpperHalf[std::size_t(byte - 0x80)];
}

// The 256 bytes in order, and the 256 characters they stand for.
std::string AllBytes() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) {
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

QString AllCharacters() {
    QString characters;
    for (int byte = 0; byte < 256; ++byte) {
        characters.append(QChar(CharacterOf(byte)));
    }
    return characters;
}

// One code point as UTF-16, one unit or a surrogate pair. (QString::fromUcs4
// would drop U+FEFF as a byte order mark.)
QString CodePoint(char32_t code) {
    if (QChar::requiresSurrogates(code)) {
        const QChar pair[] = {QChar(QChar::highSurrogate(code)), QChar(QChar::lowSurrogate(code))};
        return QString(pair, 2);
    }
    return QString(QChar(char16_t(code)));
}

std::string Hex(const std::string& bytes) {
    std::string hex;
    for (const char byte : bytes) {
        hex += QString::asprintf("%02X ", unsigned(static_cast<unsigned char>(byte))).toStdString();
    }
    return hex;
}

TEST(AnsiTest, EveryByteReadsAsItsCharacter) {
    for (int byte = 0; byte < 256; ++byte) {
        const QString text = FromAnsi(std::string(1, static_cast<char>(byte)));
        ASSERT_EQ(text.size(), 1) << "byte " << byte;
        EXPECT_EQ(text[0].unicode(), CharacterOf(byte)) << "byte " << byte;
    }
    EXPECT_EQ(FromAnsi(AllBytes()), AllCharacters());
    EXPECT_EQ(FromAnsi(std::string("a\0b", 3)), QString(QStringLiteral("a%1b")).arg(QChar(0)))
        << "a zero byte is a character like any other";
    EXPECT_TRUE(FromAnsi("").isEmpty());
}

TEST(AnsiTest, EveryCharacterOfTheCodePageIsWrittenAsItsByte) {
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(ToAnsi(QString(QChar(CharacterOf(byte)))),
                  std::string(1, static_cast<char>(byte)))
            << "byte " << byte;
    }
    EXPECT_EQ(ToAnsi(AllCharacters()), AllBytes());
    EXPECT_EQ(ToAnsi(FromAnsi(AllBytes())), AllBytes()) << "a file read is written back unchanged";
}

struct EncodeCase {
    const char* what;
    QString text;
    std::string bytes;
};

QString WithUnits(std::initializer_list<char16_t> units) {
    QString text;
    for (const char16_t unit : units) {
        text.append(QChar(unit));
    }
    return text;
}

// The characters of a text's composed form (Unicode's NFC), a pair of
// surrogates as one.
QStringList ComposedCharacters(const QString& text) {
    const QString composed = text.normalized(QString::NormalizationForm_C);
    QStringList characters;
    for (qsizetype i = 0; i < composed.size(); ++i) {
        const bool pair = composed[i].isHighSurrogate() && i + 1 < composed.size() &&
                          composed[i + 1].isLowSurrogate();
        characters.append(composed.mid(i, pair ? 2 : 1));
        i += pair ? 1 : 0;
    }
    return characters;
}

// What a text is written as: each character of its composed form as its
// byte, or "?" where the code page lacks it.
std::string ExpectedBytes(const QString& text) {
    const QString known = AllCharacters();
    std::string bytes;
    for (const QString& character : ComposedCharacters(text)) {
        const qsizetype index = character.size() == 1 ? known.indexOf(character[0]) : -1;
        bytes += index >= 0 ? static_cast<char>(index) : '?';
    }
    return bytes;
}

// Every other code point of Unicode, one at a time, is a "?": no character is
// written as a look-alike of the code page (no "e" for "é"). The only ones
// written as a character of the code page are the four that Unicode holds to
// be that very character; the few whose composed form is two characters are
// one "?" for each.
TEST(AnsiTest, EveryOtherCharacterIsWrittenAsAQuestionMark) {
    const QString known = AllCharacters();
    int written = 0;
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;
        }
        const bool inCodePage = code <= 0xFFFF && known.contains(QChar(char16_t(code)));
        const std::string bytes = ToAnsi(CodePoint(code));
        if (inCodePage) {
            ++written;
        } else {
            EXPECT_EQ(bytes, ExpectedBytes(CodePoint(code))) << "U+" << std::hex << unsigned(code);
        }
    }
    EXPECT_EQ(written, 256);
    const EncodeCase equivalents[] = {
        {"the Greek question mark is the semicolon", WithUnits({0x037E}), ";"},
        {"the Greek ano teleia is the middle dot", WithUnits({0x0387}), "\xB7"},
        {"the Greek varia is the grave accent", WithUnits({0x1FEF}), "`"},
        {"the Kelvin sign is the letter K", WithUnits({0x212A}), "K"},
    };
    for (const EncodeCase& row : equivalents) {
        EXPECT_EQ(Hex(ToAnsi(row.text)), Hex(row.bytes)) << row.what;
    }
}

TEST(AnsiTest, TextsWithCharactersTheCodePageLacks) {
    const EncodeCase cases[] = {
        {"Russian", QStringLiteral("Ёжик в тумане №1"),
         "\xA8\xE6\xE8\xEA \xE2 \xF2\xF3\xEC\xE0\xED\xE5 \xB9"
         "1"},
        {"a Latin letter beside the euro sign", QStringLiteral("é€"), "?\x88"},
        {"a character beyond U+FFFF is one mark", QString::fromUtf8("a\U0001F600b"), "a?b"},
        {"the control character U+001A is kept", WithUnits({'a', 0x1A, 'b'}),
         "a\x1A"
         "b"},
        {"a question mark is kept", QStringLiteral("Да?"), "\xC4\xE0?"},
        {"a byte order mark at the start", WithUnits({0xFEFF, 'a'}), "?a"},
        {"a byte order mark inside", WithUnits({'a', 0xFEFF, 'b'}), "a?b"},
        {"a zero-width space", WithUnits({'a', 0x200B, 'b'}), "a?b"},
        {"the replacement character", WithUnits({'a', 0xFFFD}), "a?"},
        {"a high surrogate alone at the end", WithUnits({'a', 0xD83D}), "a?"},
        {"a high surrogate alone before a letter", WithUnits({0xD83D, 'b'}), "?b"},
        {"a low surrogate alone", WithUnits({'a', 0xDE00, 'b'}), "a?b"},
        {"two high surrogates and a pair", WithUnits({0xD83D, 0xD83D, 0xDE00}), "??"},
        {"a letter as a base and a combining breve", WithUnits({0x0438, 0x0306}), "\xE9"},
        {"a capital letter as a base and a combining diaeresis", WithUnits({0x0415, 0x0308}),
         "\xA8"},
        {"a decomposed word", WithUnits({0x0418, 0x0306, 0x043E, 0x0434}), "\xC9\xEE\xE4"},
        {"a decomposed letter the code page lacks is one mark", WithUnits({'e', 0x0301}), "?"},
        {"a combining mark on a letter it does not compose with", WithUnits({'q', 0x0306}), "q?"},
        {"nothing", QString(), ""},
    };
    for (const EncodeCase& row : cases) {
        EXPECT_EQ(Hex(ToAnsi(row.text)), Hex(row.bytes)) << row.what;
    }
}

// Where Qt has its own Windows-1251 converter (built with ICU, as on Debian),
// the program's conversion gives what it gives for the composed form of a
// text: a character it cannot convert alone, or converts to anything but one
// byte, is a "?".
TEST(AnsiTest, ConvertsAsTheToolkitsOwnCodePage) {
    if (!QStringDecoder("windows-1251").isValid()) {
        GTEST_SKIP() << "this Qt has no converter of its own for Windows-1251";
    }
    for (int byte = 0; byte < 256; ++byte) {
        const std::string bytes(1, static_cast<char>(byte));
        QStringDecoder decoder("windows-1251");
        EXPECT_EQ(FromAnsi(bytes), decoder.decode(QByteArrayView(bytes.data(), 1)))
            << "byte " << byte;
    }
    QStringDecoder decoder("windows-1251");
    EXPECT_EQ(FromAnsi(AllBytes()), decoder.decode(QByteArray::fromStdString(AllBytes())));
    QStringEncoder encoder("windows-1251");
    EXPECT_EQ(ToAnsi(AllCharacters()), QByteArray(encoder.encode(AllCharacters())).toStdString());

    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;
        }
        // The toolkit's converter is given the composed form, one character
        // at a time, as the program converts it.
        std::string expected;
        for (const QString& character : ComposedCharacters(CodePoint(code))) {
            QStringEncoder encoder("windows-1251");
            const QByteArray converted = encoder.encode(character);
            expected += encoder.hasError() || converted.size() != 1 ? "?" : converted.toStdString();
        }
        ASSERT_EQ(Hex(ToAnsi(CodePoint(code))), Hex(expected))
            << "U+" << std::hex << unsigned(code);
    }
}

#ifdef _WIN32
// Windows' own conversion of code page 1251 gives the same characters for
// every byte and the same byte for every character of the code page.
TEST(AnsiTest, ConvertsAsTheSystemsCodePage) {
    for (int byte = 0; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        wchar_t out = 0;
        ASSERT_EQ(MultiByteToWideChar(1251, 0, &in, 1, &out, 1), 1) << "byte " << byte;
        EXPECT_EQ(FromAnsi(std::string(1, in)), QString(QChar(char16_t(out)))) << "byte " << byte;
    }
    const QString characters = AllCharacters();
    const std::wstring wide = characters.toStdWString();
    std::string bytes(wide.size(), '\0');
    BOOL defaulted = FALSE;
    ASSERT_EQ(WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, wide.data(), int(wide.size()),
                                  bytes.data(), int(bytes.size()), "?", &defaulted),
              int(bytes.size()));
    EXPECT_FALSE(defaulted);
    EXPECT_EQ(ToAnsi(characters), bytes);
}
#endif

} // namespace
