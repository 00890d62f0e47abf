#include "TextFile.h"

#include "Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Codes of the run time for a file used the wrong way.
constexpr int NotOpenCode = 103;
constexpr int NotOpenForReadingCode = 104;
constexpr int NotOpenForWritingCode = 105;
constexpr int AccessDeniedCode = 5;

std::FILE* OpenFile(const std::filesystem::path& name, const char* mode) {
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(name.c_str(), wideMode.c_str());
#else
    return std::fopen(name.c_str(), mode);
#endif
}

// Asks the system to put the written data on the disk; 0 on success.
int SyncToDisk(std::FILE* file) {
#ifdef _WIN32
    return _commit(_fileno(file));
#else
    return fsync(fileno(file));
#endif
}

bool FolderOfNameExists(const std::filesystem::path& name) {
    const std::filesystem::path folder = name.parent_path();
    std::error_code error;
    return folder.empty() || std::filesystem::is_directory(folder, error);
}

// A hidden name in the folder of `name` that no other write is likely to use.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& name) {
    static std::random_device source;
    char suffix[16];
    const auto end = std::to_chars(suffix, suffix + sizeof suffix, source(), 16).ptr;
    std::filesystem::path temporary = ".";
    temporary += name.filename();
    temporary += "." + std::string(suffix, end) + ".tmp";
    return name.parent_path() / temporary;
}

// How many names a temporary file tries before it gives up.
constexpr int TemporaryNameAttempts = 16;

// Creates a new temporary file beside `name`, never opening an existing one.
std::FILE* CreateTemporaryBeside(const std::filesystem::path& name,
                                 std::filesystem::path& temporaryName) {
    for (int attempt = 1;; ++attempt) {
        temporaryName = TemporaryNameBeside(name);
        errno = 0;
        if (std::FILE* file = OpenFile(temporaryName, "wbx")) {
            return file;
        }
        if (errno != EEXIST || attempt == TemporaryNameAttempts) {
            const int error = errno;
            temporaryName.clear();
            throw EInOutError(InOutErrorCode(error, name, true));
        }
    }
}

#if defined(__linux__) && defined(O_TMPFILE)
// Creates a file without a name in the folder of `name`; it vanishes with its
// last descriptor unless Close links it into place, so a write that never
// finishes leaves nothing behind, even when the program is killed. Null when
// the file system makes no such files.
std::FILE* CreateUnnamedBeside(const std::filesystem::path& name) {
    const std::filesystem::path folder =
        name.parent_path().empty() ? std::filesystem::path(".") : name.parent_path();
    errno = 0;
    const int descriptor = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
            return nullptr;
        }
        throw EInOutError(InOutErrorCode(errno, name, true));
    }
    std::FILE* file = fdopen(descriptor, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(descriptor);
        throw EInOutError(InOutErrorCode(error, name, true));
    }
    return file;
}

// Gives the unnamed file open as `descriptor` the name `name`, replacing an
// earlier file of that name in one step. The result is 0 or the error number.
int LinkIntoPlace(int descriptor, const std::filesystem::path& name) {
    const std::string source = "/proc/self/fd/" + std::to_string(descriptor);
    if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno != EEXIST) {
        return errno;
    }
    // A link cannot replace a file: the text takes a temporary name beside
    // the earlier file for the moment of the rename.
    for (int attempt = 1;; ++attempt) {
        const std::filesystem::path temporary = TemporaryNameBeside(name);
        if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            if (std::rename(temporary.c_str(), name.c_str()) == 0) {
                return 0;
            }
            const int error = errno;
            unlink(temporary.c_str());
            return error;
        }
        if (errno != EEXIST || attempt == TemporaryNameAttempts) {
            return errno;
        }
    }
}
#endif

// Raises the error an existing file gives when opened for writing, changing
// nothing in it.
void CheckWritable(const std::filesystem::path& name) {
    errno = 0;
    std::FILE* probe = OpenFile(name, "r+b");
    if (probe == nullptr) {
        throw EInOutError(InOutErrorCode(errno, name, true));
    }
    std::fclose(probe);
}

} // namespace

TextFile::TextFile(TextFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), name_(std::move(other.name_)),
      temporaryName_(std::exchange(other.temporaryName_, {})), writing_(other.writing_),
      atEnd_(other.atEnd_), buffer_(other.buffer_), bufferStart_(other.bufferStart_),
      bufferEnd_(other.bufferEnd_) {
}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        Discard();
        file_ = std::exchange(other.file_, nullptr);
        name_ = std::move(other.name_);
        temporaryName_ = std::exchange(other.temporaryName_, {});
        writing_ = other.writing_;
        atEnd_ = other.atEnd_;
        buffer_ = other.buffer_;
        bufferStart_ = other.bufferStart_;
        bufferEnd_ = other.bufferEnd_;
    }
    return *this;
}

TextFile::~TextFile() {
    Discard();
}

TextFile TextFile::OpenForReading(const std::filesystem::path& name) {
    errno = 0;
    std::FILE* opened = OpenFile(name, "rb");
    if (opened == nullptr) {
        throw EInOutError(InOutErrorCode(errno, name, false));
    }
    TextFile file;
    file.file_ = opened;
    file.name_ = name;
    std::error_code error;
    if (std::filesystem::is_directory(name, error)) {
        file.Fail(AccessDeniedCode);
    }
    // Our own buffer is the only one, so a long line stays out of memory.
    std::setvbuf(opened, nullptr, _IONBF, 0);
    return file;
}

TextFile TextFile::CreateReplacing(const std::filesystem::path& name) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(name, error);
    if (std::filesystem::is_directory(status)) {
        throw EInOutError(AccessDeniedCode);
    }
    if (std::filesystem::exists(status)) {
        CheckWritable(name);
    }
    TextFile file;
#if defined(__linux__) && defined(O_TMPFILE)
    file.file_ = CreateUnnamedBeside(name);
#endif
    if (file.file_ == nullptr) {
        file.file_ = CreateTemporaryBeside(name, file.temporaryName_);
    }
    file.name_ = name;
    file.writing_ = true;
    return file;
}

std::string_view TextFile::ReadLine() {
    if (file_ == nullptr || writing_) {
        throw EInOutError(NotOpenForReadingCode);
    }
    std::size_t length = 0;
    while (!atEnd_) {
        if (bufferStart_ == bufferEnd_ && !FillBuffer()) {
            atEnd_ = true;
            break;
        }
        const char* start = buffer_.data() + bufferStart_;
        const std::size_t available = bufferEnd_ - bufferStart_;
        const auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t taken = lineFeed != nullptr ? lineFeed - start : available;
        // The text between two CRs is taken in one piece.
        const char* const end = start + taken;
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
    if (file_ == nullptr || !writing_) {
        throw EInOutError(NotOpenForWritingCode);
    }
    errno = 0;
    const bool written =
        (text.empty() || std::fwrite(text.data(), 1, text.size(), file_) == text.size()) &&
        std::fwrite("\r\n", 1, 2, file_) == 2;
    if (!written) {
        Fail(InOutErrorCode(errno, name_, true));
    }
}

void TextFile::Close() {
    if (file_ == nullptr) {
        throw EInOutError(NotOpenCode);
    }
    if (!writing_) {
        std::fclose(std::exchange(file_, nullptr));
        return;
    }
    errno = 0;
    if (std::fflush(file_) != 0 || SyncToDisk(file_) != 0) {
        Fail(InOutErrorCode(errno, name_, true));
    }
#if defined(__linux__) && defined(O_TMPFILE)
    if (temporaryName_.empty()) {
        // The file has no name yet: a second descriptor keeps it while the
        // first is closed, and names it once the close has succeeded.
        const int descriptor = dup(fileno(file_));
        if (descriptor < 0) {
            Fail(InOutErrorCode(errno, name_, true));
        }
        if (std::fclose(std::exchange(file_, nullptr)) != 0) {
            const int error = errno;
            close(descriptor);
            Fail(InOutErrorCode(error, name_, true));
        }
        const int error = LinkIntoPlace(descriptor, name_);
        close(descriptor);
        if (error != 0) {
            Fail(InOutErrorCode(error, name_, true));
        }
        return;
    }
#endif
    if (std::fclose(std::exchange(file_, nullptr)) != 0) {
        Fail(InOutErrorCode(errno, name_, true));
    }
    std::error_code error;
    std::filesystem::rename(temporaryName_, name_, error);
    if (error) {
        Fail(InOutErrorCode(error.default_error_condition().value(), name_, true));
    }
    temporaryName_.clear();
}

bool TextFile::FillBuffer() {
    errno = 0;
    const std::size_t count = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (std::ferror(file_)) {
        Fail(InOutErrorCode(errno, name_, false));
    }
    bufferStart_ = 0;
    bufferEnd_ = count;
    return count > 0;
}

void TextFile::Fail(int errorCode) {
    Discard();
    throw EInOutError(errorCode);
}

void TextFile::Discard() noexcept {
    if (file_ != nullptr) {
        std::fclose(std::exchange(file_, nullptr));
    }
    if (!temporaryName_.empty()) {
        std::error_code error;
        std::filesystem::remove(temporaryName_, error);
        temporaryName_.clear();
    }
}

int InOutErrorCode(int errorNumber, const std::filesystem::path& name, bool writing) {
    switch (errorNumber) {
    case ENOENT:
        return FolderOfNameExists(name) ? 2 : 3;
    case ENOTDIR:
    case ENAMETOOLONG:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return 101;
    case EBUSY:
    case ETXTBSY:
        return 32;
    case EIO:
        return writing ? 29 : 30;
    default:
        return 31;
    }
}
