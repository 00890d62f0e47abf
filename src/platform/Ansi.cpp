#include "Ansi.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr const char* CodePage = "windows-1251";

} // namespace

std::string ToAnsi(const QString& text) {
    QStringEncoder encoder(CodePage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError()) {
        return bytes.toStdString();
    }

    // The encoder marks a character it cannot map with 0x1A, the same byte as
    // the control character U+001A; encode one character at a time to tell them
    // apart and put "?" in place of the ones that failed.
    std::string result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QStringEncoder single(CodePage);
        const QByteArray one = single.encode(QStringView(text).mid(i, length));
        if (single.hasError() || one.size() != 1) {
            result += '?';
        } else {
            result += one[0];
        }
        i += length;
    }
    return result;
}

QString FromAnsi(std::string_view text) {
    QStringDecoder decoder(CodePage);
    return decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

std::filesystem::path ToPath(const QString& fileName) {
#ifdef _WIN32
    return std::filesystem::path(fileName.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
#endif
}
