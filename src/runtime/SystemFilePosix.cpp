#include "SystemFilePosix.h"
#include "SystemFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int AccessDeniedCode = 5;
constexpr int FileInUseCode = 32;

bool FolderOfNameExists(const std::filesystem::path& name) {
    const std::filesystem::path folder = name.parent_path();
    std::error_code error;
    return folder.empty() || std::filesystem::is_directory(folder, error);
}

int WritingCode(int errorNumber, const std::filesystem::path& name) {
    return InOutErrorCode(errorNumber, name, true);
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
int CreateTemporaryBeside(SystemFile::NewFile& file) {
    for (int attempt = 1;; ++attempt) {
        const std::filesystem::path temporary = TemporaryNameBeside(file.Target);
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            file.File = descriptor;
            file.Temporary = temporary;
            return 0;
        }
        if (errno != EEXIST || attempt == TemporaryNameAttempts) {
            return WritingCode(errno, file.Target);
        }
    }
}

#ifdef O_TMPFILE
// Creates a file without a name in the folder of the target; it vanishes with
// its last descriptor unless PutInPlace links it into place, so a write that
// never finishes leaves nothing behind, even when the program is killed.
// Leaves the file closed, with 0, where the file system makes no such files.
int CreateUnnamedBeside(SystemFile::NewFile& file) {
    const std::filesystem::path folder =
        file.Target.parent_path().empty() ? std::filesystem::path(".") : file.Target.parent_path();
    const int descriptor = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
        file.File = descriptor;
        return 0;
    }
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        return 0;
    }
    return WritingCode(errno, file.Target);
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

// The error an existing file gives when opened for writing, changing nothing
// in it; 0 when it may be written.
int CheckWritable(const std::filesystem::path& name) {
    const int probe = open(name.c_str(), O_RDWR | O_CLOEXEC);
    if (probe < 0) {
        return WritingCode(errno, name);
    }
    close(probe);
    return 0;
}

// Closes a descriptor once, whatever a signal does to the call: on Linux the
// descriptor is gone even when close reports EINTR.
int CloseDescriptor(SystemFile::Handle& file) {
    const int descriptor = static_cast<int>(file);
    file = SystemFile::NoHandle;
    return close(descriptor) == 0 || errno == EINTR ? 0 : errno;
}

} // namespace

namespace SystemFile {

int OpenForReading(const std::filesystem::path& name, Handle& file, std::uint64_t& size) {
    // Anything but a regular file is refused before it is opened: opening a
    // device can act on it, and reading one may never end.
    struct stat status {};
    if (stat(name.c_str(), &status) != 0) {
        return InOutErrorCode(errno, name, false);
    }
    if (!S_ISREG(status.st_mode)) {
        return AccessDeniedCode;
    }
    // Without waiting: should a named pipe have taken the name since, opening
    // it must not wait for a writer, and the check below refuses it.
    const int descriptor = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        // A lease held by another program answers a non-blocking open so.
        return errno == EWOULDBLOCK ? FileInUseCode : InOutErrorCode(errno, name, false);
    }
    const int flags = fcntl(descriptor, F_GETFL);
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(descriptor);
        return AccessDeniedCode;
    }
    file = descriptor;
    size = static_cast<std::uint64_t>(status.st_size);
    return 0;
}

int Read(Handle file, char* data, std::size_t size, std::size_t& count) {
    for (;;) {
        const ssize_t result = read(static_cast<int>(file), data, size);
        if (result >= 0) {
            count = static_cast<std::size_t>(result);
            return 0;
        }
        if (errno != EINTR) {
            count = 0;
            return InOutErrorCode(errno, {}, false);
        }
    }
}

int SkipHole(Handle file, std::uint64_t& position) {
    const int descriptor = static_cast<int>(file);
    const off_t data = lseek(descriptor, static_cast<off_t>(position), SEEK_DATA);
    if (data >= 0) {
        position = static_cast<std::uint64_t>(data);
        return 0;
    }
    if (errno == ENXIO) {
        // Nothing was written from here to the end of the file.
        const off_t end = lseek(descriptor, 0, SEEK_END);
        if (end < 0) {
            return InOutErrorCode(errno, {}, false);
        }
        position = static_cast<std::uint64_t>(end);
        return 0;
    }
    // A file system that does not tell its holes: the bytes are read instead.
    return 0;
}

void Close(Handle file) noexcept {
    CloseDescriptor(file);
}

int Create(const std::filesystem::path& name, NewFile& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(name, error);
    if (std::filesystem::is_directory(status)) {
        return AccessDeniedCode;
    }
    if (std::filesystem::exists(status)) {
        if (const int code = CheckWritable(name)) {
            return code;
        }
    }
    file = NewFile{};
    file.Target = name;
#ifdef O_TMPFILE
    if (const int code = CreateUnnamedBeside(file)) {
        return code;
    }
#endif
    if (file.File == NoHandle) {
        return CreateTemporaryBeside(file);
    }
    return 0;
}

int Write(Handle file, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(static_cast<int>(file), data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return InOutErrorCode(errno, {}, true);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int FlushToDisk(Handle file) {
    return fsync(static_cast<int>(file)) == 0 ? 0 : InOutErrorCode(errno, {}, true);
}

int PutInPlace(NewFile& file) {
#ifdef O_TMPFILE
    if (file.Temporary.empty()) {
        // The file has no name yet: a second descriptor keeps it while the
        // first is closed, and names it once the close has succeeded.
        Handle kept = dup(static_cast<int>(file.File));
        if (kept < 0) {
            return WritingCode(errno, file.Target);
        }
        if (const int error = CloseDescriptor(file.File)) {
            CloseDescriptor(kept);
            return WritingCode(error, file.Target);
        }
        const int error = LinkIntoPlace(static_cast<int>(kept), file.Target);
        CloseDescriptor(kept);
        return error == 0 ? 0 : WritingCode(error, file.Target);
    }
#endif
    if (const int error = CloseDescriptor(file.File)) {
        return WritingCode(error, file.Target);
    }
    std::error_code error;
    std::filesystem::rename(file.Temporary, file.Target, error);
    if (error) {
        return WritingCode(error.default_error_condition().value(), file.Target);
    }
    file.Temporary.clear();
    return 0;
}

void Discard(NewFile& file) noexcept {
    if (file.File != NoHandle) {
        CloseDescriptor(file.File);
    }
    if (!file.Temporary.empty()) {
        std::error_code error;
        std::filesystem::remove(file.Temporary, error);
        file.Temporary.clear();
    }
}

} // namespace SystemFile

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
