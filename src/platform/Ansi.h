#pragma once

#include <QString>
#include <filesystem>
#include <string>
#include <string_view>

// The one place where the widgets' Unicode text meets the single-byte ANSI
// code page (Windows-1251) in which test files and messages are held. The
// conversion is the program's own table, so a test file reads and writes the
// same on every system, whatever converters the toolkit was built with.

// The text is first brought to its composed form (Unicode's NFC), so a letter
// typed or pasted as a base letter and a combining mark is written as the
// code page's letter; a character that Windows-1251 cannot hold then becomes
// "?".
std::string ToAnsi(const QString& text);
// Every byte stands for one character; none is refused.
QString FromAnsi(std::string_view text);

// A file name as the file operations take it.
std::filesystem::path ToPath(const QString& fileName);
