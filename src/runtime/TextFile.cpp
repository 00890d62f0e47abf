#include "TextFile.h"

#include "Exceptions.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Codes of the run time for a file used the wrong way.
constexpr int NotOpenCode = 103;
constexpr int NotOpenForReadingCode = 104;
constexpr int NotOpenForWritingCode = 105;
constexpr int InvalidFilenameCode = 3;

// Whether `name` holds a character that no file name can hold: the system
// would take the name only up to it, and so write a file of another name.
bool HoldsZero(const std::filesystem::path& name) {
    return name.native().find(std::filesystem::path::value_type{}) !=
           std::filesystem::path::string_type::npos;
}

} // namespace

// Emptying the source's file_ leaves its destructor nothing to close or delete. line_ stays behind
// because it holds only text already returned.
TextFile::TextFile(TextFile&& other) noexcept
    : file_(std::exchange(other.file_, {})), writing_(other.writing_), atEnd_(other.atEnd_),
      buffer_(other.buffer_), heldText_(std::move(other.heldText_)),
      readBuffer_(std::move(other.readBuffer_)), bufferStart_(other.bufferStart_),
      bufferEnd_(other.bufferEnd_), position_(other.position_), readLimit_(other.readLimit_) {
}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        Discard();
        file_ = std::exchange(other.file_, {});
        writing_ = other.writing_;
        atEnd_ = other.atEnd_;
        buffer_ = other.buffer_;
        heldText_ = std::move(other.heldText_);
        readBuffer_ = std::move(other.readBuffer_);
        bufferStart_ = other.bufferStart_;
        bufferEnd_ = other.bufferEnd_;
        position_ = other.position_;
        readLimit_ = other.readLimit_;
    }
    return *this;
}

TextFile::~TextFile() {
    Discard();
}

TextFile TextFile::OpenForReading(const std::filesystem::path& name) {
    TextFile file;
    std::uint64_t size = 0;
    if (const int code = SystemFile::OpenForReading(name, file.file_.File, size)) {
        throw EInOutError(code);
    }
    // A reported size of 0 gives a limit of 65536 bytes; a file that really is empty still ends at
    // the first read, which returns no bytes.
    file.readLimit_ = size > 0 ? size : ReadBufferSize;
    file.readBuffer_ = std::make_unique_for_overwrite<char[]>(ReadBufferSize);
    return file;
}

TextFile TextFile::CreateReplacing(const std::filesystem::path& name) {
    if (HoldsZero(name)) {
        throw EInOutError(InvalidFilenameCode);
    }
    TextFile file;
    if (const int code = SystemFile::Create(name, file.file_)) {
        throw EInOutError(code);
    }
    file.writing_ = true;
    return file;
}

std::string_view TextFile::ReadLine() {
    if (!IsOpen() || writing_) {
        throw EInOutError(NotOpenForReadingCode);
    }
    // Nearly every line lies whole in the buffer and holds no CR but the one
    // of its end: its text is handed out where it lies.
    const char* const start = readBuffer_.get() + bufferStart_;
    const std::size_t available = bufferEnd_ - bufferStart_;
    if (const auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', available))) {
        std::size_t length = static_cast<std::size_t>(lineFeed - start);
        if (length > 0 && lineFeed[-1] == '\r') {
            --length;
        }
        // Cutting comes before the search for a CR, so one beyond the kept text does not force the
        // slower path.
        length = std::min(length, MaxLineLength);
        if (std::memchr(start, '\r', length) == nullptr) {
            // Advances by the uncut length: a line of 300 characters and an LF yields 255 but
            // moves the start by 301.
            bufferStart_ += static_cast<std::size_t>(lineFeed - start) + 1;
            return {start, length};
        }
    }
    return ReadLineInPieces();
}

std::string_view TextFile::ReadLineInPieces() {
    std::size_t length = 0;
    while (!atEnd_) {
        // Only a full line may pass over a hole; before that, the hole's bytes still belong to the
        // text.
        if (bufferStart_ == bufferEnd_ && !FillBuffer(length == MaxLineLength)) {
            atEnd_ = true;
            break;
        }
        const char* start = readBuffer_.get() + bufferStart_;
        const std::size_t available = bufferEnd_ - bufferStart_;
        const auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t taken = lineFeed != nullptr ? lineFeed - start : available;
        // The text between two CRs is taken in one piece.
        const char* const end = start + taken;
        // For "a\rb\r\n" the runs "a" and "b" are copied and "ab" results. Once 255 bytes are kept
        // the loop stops, and the rest is passed over with bufferStart_.
        for (const char* run = start; run < end && length < MaxLineLength;) {
            const auto* carriageReturn = static_cast<const char*>(
                std::memchr(run, '\r', static_cast<std::size_t>(end - run)));
            const char* const runEnd = carriageReturn != nullptr ? carriageReturn : end;
            const std::size_t piece =
                std::min(static_cast<std::size_t>(runEnd - run), MaxLineLength - length);
            std::memcpy(line_.data() + length, run, piece);
            length += piece;
            run = carriageReturn != nullptr ? carriageReturn + 1 : end;
        }
        bufferStart_ += taken;
        if (lineFeed != nullptr) {
            ++bufferStart_;
            break;
        }
    }
    return {line_.data(), length};
}

void TextFile::WriteLine(std::string_view text) {
    if (!IsOpen() || !writing_) {
        throw EInOutError(NotOpenForWritingCode);
    }
    // The buffer is emptied as soon as it fills, so there is room for at least one byte on every
    // pass. With 4095 bytes waiting, the CR of a line end fills it and the LF starts the next one.
    for (std::string_view part : {text, std::string_view("\r\n")}) {
        while (!part.empty()) {
            const std::size_t piece = std::min(part.size(), buffer_.size() - bufferEnd_);
            std::memcpy(buffer_.data() + bufferEnd_, part.data(), piece);
            bufferEnd_ += piece;
            part.remove_prefix(piece);
            if (bufferEnd_ == buffer_.size()) {
                WriteBuffer();
            }
        }
    }
}

void TextFile::Close() {
    if (!IsOpen()) {
        throw EInOutError(NotOpenCode);
    }
    if (!writing_) {
        SystemFile::Close(std::exchange(file_.File, SystemFile::NoHandle));
        return;
    }
    // Comes first, so that the held text includes the last partial buffer.
    WriteBuffer();
    if (file_.InPlace) {
        WriteHeldText();
    }
    // The text must be on the disk before it takes the name, or a crash could leave the name on
    // incomplete contents.
    if (const int code = SystemFile::FlushToDisk(file_.File)) {
        Fail(code);
    }
    if (const int code = SystemFile::PutInPlace(file_)) {
        Fail(code);
    }
    file_ = {};
}

bool TextFile::FillBuffer(bool skippingLine) {
    // A hole holds no line end, so the rest of a line can pass over it.
    if (skippingLine) {
        if (const int code = SystemFile::SkipHole(file_.File, position_)) {
            Fail(code);
        }
    }
    bufferStart_ = 0;
    bufferEnd_ = 0;
    // Also keeps the unsigned subtraction below from wrapping if skipping a hole moved the
    // position past the limit.
    if (position_ >= readLimit_) {
        return false;
    }
    // With a limit of 70000 the first read asks for 65536 bytes and the next for 4464.
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(ReadBufferSize, readLimit_ - position_));
    std::size_t count = 0;
    if (const int code = SystemFile::Read(file_.File, readBuffer_.get(), wanted, count)) {
        Fail(code);
    }
    bufferEnd_ = count;
    position_ += count;
    // No bytes before the limit means the file is now shorter than at opening, which counts as its
    // end.
    return count > 0;
}

void TextFile::WriteBuffer() {
    const std::size_t count = std::exchange(bufferEnd_, 0);
    if (file_.InPlace) {
        heldText_.append(buffer_.data(), count);
        return;
    }
    if (const int code = SystemFile::Write(file_.File, buffer_.data(), count)) {
        Fail(code);
    }
}

void TextFile::WriteHeldText() {
    if (const int code = SystemFile::Reserve(file_.File, heldText_.size())) {
        Fail(code);
    }
    if (const int code = SystemFile::Write(file_.File, heldText_.data(), heldText_.size())) {
        Fail(code);
    }
}

void TextFile::Fail(int errorCode) {
    Discard();
    throw EInOutError(errorCode);
}

void TextFile::Discard() noexcept {
    // Does not ask IsOpen for a write: when the final rename fails, File is already closed but the
    // temporary file still has to be deleted.
    if (writing_) {
        SystemFile::Discard(file_);
    } else if (IsOpen()) {
        SystemFile::Close(file_.File);
    }
    file_ = {};
}
