#include "SystemFilePosix.h"
#include "AccessCopyPosix.h"
#include "SystemFile.h"
#include "WriteRulesPosix.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int AccessDeniedCode = 5;
constexpr int FileInUseCode = 32;

// How many symbolic links a name may lead through, as the system allows.
constexpr int LinkHops = 40;
// How many hidden names one target has for the writes that replace it.
constexpr int TemporaryNames = 16;
// How often one name is tried again when other writes keep changing it.
constexpr int NameAttempts = 8;

bool UnnamedFilesUsed = true;

bool FolderOfNameExists(const std::filesystem::path& name) {
    const std::filesystem::path folder = name.parent_path();
    std::error_code error;
    return folder.empty() || std::filesystem::is_directory(folder, error);
}

int WritingCode(int errorNumber, const std::filesystem::path& name) {
    return InOutErrorCode(errorNumber, name, true);
}

int Descriptor(SystemFile::Handle handle) {
    return static_cast<int>(handle);
}

// Closes a descriptor once, whatever a signal does to the call: on Linux the
// descriptor is gone even when close reports EINTR.
int CloseDescriptor(SystemFile::Handle& handle) {
    const int descriptor = Descriptor(handle);
    handle = SystemFile::NoHandle;
    return close(descriptor) == 0 || errno == EINTR ? 0 : errno;
}

bool SameFile(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

std::filesystem::path FolderPathOf(const std::filesystem::path& name) {
    return name.parent_path().empty() ? std::filesystem::path(".") : name.parent_path();
}

// The file `name` stands for: a symbolic link is followed to what it leads
// to, whether that exists or not, so that a save replaces the file and keeps
// the link. A link that another user may have planted in a shared sticky
// folder is not followed: EACCES. 0 or the error number.
int FollowLinks(std::filesystem::path& name) {
    for (int hop = 0; hop < LinkHops; ++hop) {
        struct stat status {};
        if (lstat(name.c_str(), &status) != 0) {
            return errno == ENOENT ? 0 : errno;
        }
        if (!S_ISLNK(status.st_mode)) {
            return 0;
        }
        struct stat folder {};
        if (stat(FolderPathOf(name).c_str(), &folder) != 0) {
            return errno;
        }
        if (!MayFollowLink(folder, status)) {
            return EACCES;
        }
        char content[PATH_MAX];
        const ssize_t length = readlink(name.c_str(), content, sizeof content);
        if (length < 0) {
            return errno;
        }
        if (static_cast<std::size_t>(length) == sizeof content) {
            return ENAMETOOLONG;
        }
        const std::filesystem::path leadsTo(std::string(content, static_cast<std::size_t>(length)));
        name = leadsTo.is_absolute() ? leadsTo : name.parent_path() / leadsTo;
    }
    return ELOOP;
}

// Opens the folder of `name` for the calls made inside it. A folder that may
// be searched but not read is still opened for those calls, though it cannot
// be flushed then.
int OpenFolderOf(const std::filesystem::path& name, int& folder) {
    const std::filesystem::path path = FolderPathOf(name);
    folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
#ifdef O_PATH
    if (folder < 0 && errno == EACCES) {
        folder = open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
#endif
    return folder < 0 ? errno : 0;
}

// Takes the lock by which a write marks its file as its own; a file nobody
// holds is the leftover of a write that ended without cleaning up. Where the
// file system keeps no locks every file counts as a leftover.
bool LockForThisWrite(int descriptor) {
    if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        return true;
    }
    return errno != EWOULDBLOCK && errno != EINTR;
}

// Whether `name` in `folder` still is the file open as `descriptor`.
bool StillNamed(int folder, const std::string& name, int descriptor) {
    struct stat named {};
    struct stat opened {};
    return fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(descriptor, &opened) == 0 && SameFile(named, opened);
}

// The hidden name number `index` for writes that replace `target`. It has the
// same short length for every target, so it fits wherever the target's name
// does, and the same target always gets the same names, so that the next
// write finds what a killed one left.
std::string TemporaryName(const std::string& target, int index) {
    std::uint64_t hash = 14695981039346656037u;
    for (const unsigned char byte : target) {
        hash = (hash ^ byte) * 1099511628211u;
    }
    hash = (hash ^ static_cast<unsigned>(index)) * 1099511628211u;
    constexpr char digits[] = "0123456789abcdef";
    std::string name = ".~";
    for (int shift = 60; shift >= 0; shift -= 4) {
        name += digits[(hash >> shift) & 0xF];
    }
    return name + ".tmp";
}

enum class Leftover { Removed, Gone, InUse };

// Removes the file `name` in `folder` if it is a leftover: a file of ours
// that no write holds.
Leftover RemoveLeftover(int folder, const std::string& name) {
    const int descriptor =
        openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return errno == ENOENT ? Leftover::Gone : Leftover::InUse;
    }
    struct stat status {};
    Leftover result = Leftover::InUse;
    if (LockForThisWrite(descriptor) && StillNamed(folder, name, descriptor) &&
        fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
        status.st_uid == FileSystemUser() && unlinkat(folder, name.c_str(), 0) == 0) {
        result = Leftover::Removed;
    }
    close(descriptor);
    return result;
}

// Creates the hidden file that a write fills before it takes the target's
// name, taking the place of a leftover of that name. The new file is locked
// for this write. 0 or the error number; EEXIST when every name is in use.
int CreateTemporary(SystemFile::NewFile& file, int folder, mode_t mode) {
    const std::string target = file.Target.filename().string();
    for (int index = 0; index < TemporaryNames; ++index) {
        const std::string name = TemporaryName(target, index);
        for (int attempt = 0; attempt < NameAttempts; ++attempt) {
            const int descriptor = openat(
                folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (descriptor >= 0) {
                if (LockForThisWrite(descriptor) && StillNamed(folder, name, descriptor)) {
                    file.File = descriptor;
                    file.Temporary = file.Target.parent_path() / name;
                    return 0;
                }
                close(descriptor);
                continue;
            }
            if (errno != EEXIST) {
                return errno;
            }
            if (RemoveLeftover(folder, name) == Leftover::InUse) {
                break;
            }
        }
    }
    return EEXIST;
}

#ifdef O_TMPFILE
// Creates a file without a name in the folder; it vanishes with its last
// descriptor unless PutInPlace links it into place, so a write that never
// finishes leaves nothing behind, even when the program is killed. Leaves the
// file closed, with 0, where the file system makes no such files or /proc is
// missing.
// The name under which the system shows the file open as `descriptor`, the
// only name by which an unnamed file can be linked without privileges.
std::string NameOfDescriptor(int descriptor) {
    return "/proc/self/fd/" + std::to_string(descriptor);
}

int CreateUnnamed(SystemFile::NewFile& file, int folder, mode_t mode) {
    const int descriptor = openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (descriptor < 0) {
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? 0 : errno;
    }
    // Without /proc the file could never be given its name.
    struct stat shown {};
    if (lstat(NameOfDescriptor(descriptor).c_str(), &shown) != 0) {
        close(descriptor);
        return 0;
    }
    flock(descriptor, LOCK_EX | LOCK_NB);
    file.File = descriptor;
    return 0;
}

// Gives the unnamed file open as `descriptor` the name `target` in `folder`,
// replacing an earlier file of that name in one step. 0 or the error number.
int LinkIntoPlace(int descriptor, int folder, const std::string& target) {
    const std::string source = NameOfDescriptor(descriptor);
    if (linkat(AT_FDCWD, source.c_str(), folder, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno != EEXIST) {
        return errno;
    }
    // A link cannot replace a file: the text takes a hidden name beside the
    // earlier file for the moment of the rename. The file is locked, so no
    // other write takes it for a leftover.
    for (int index = 0; index < TemporaryNames; ++index) {
        const std::string name = TemporaryName(target, index);
        for (int attempt = 0; attempt < NameAttempts; ++attempt) {
            if (linkat(AT_FDCWD, source.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                if (renameat(folder, name.c_str(), folder, target.c_str()) == 0) {
                    return 0;
                }
                const int error = errno;
                unlinkat(folder, name.c_str(), 0);
                return error;
            }
            if (errno != EEXIST) {
                return errno;
            }
            if (RemoveLeftover(folder, name) == Leftover::InUse) {
                break;
            }
        }
    }
    return EEXIST;
}
#endif

// The part of Create after the folder is open; on a failure the caller
// closes what is open.
int CreateIn(SystemFile::NewFile& file, int folder) {
    const std::string target = file.Target.filename().string();
    if (target.empty() || target == "." || target == "..") {
        return AccessDeniedCode;
    }
    struct stat folderStatus {};
    if (fstat(folder, &folderStatus) != 0) {
        return WritingCode(errno, file.Target);
    }
    struct stat existing {};
    bool exists = true;
    if (fstatat(folder, target.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            return WritingCode(errno, file.Target);
        }
        exists = false;
    }
    if (exists && !MaySaveOver(folderStatus, existing)) {
        return AccessDeniedCode;
    }
    // The earlier file is opened as the save would open it, so every refusal
    // of the name comes now; this descriptor writes it in place if need be,
    // and gives its attributes to a file that replaces it.
    int earlier = -1;
    if (exists) {
        earlier = openat(folder, target.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
        if (earlier < 0) {
            return WritingCode(errno, file.Target);
        }
    }
    const auto writeInPlace = [&] {
        file.File = earlier;
        file.InPlace = true;
        return 0;
    };
    if (exists && RenameRefused(folder, target, folderStatus, existing)) {
        return writeInPlace();
    }
    // A replacing file starts private and takes the earlier file's
    // permissions; a new one gets those the umask gives.
    const mode_t mode = exists ? 0600 : 0666;
    int error = 0;
#ifdef O_TMPFILE
    if (UnnamedFilesUsed) {
        error = CreateUnnamed(file, folder, mode);
    }
#endif
    if (error == 0 && file.File == SystemFile::NoHandle) {
        error = CreateTemporary(file, folder, mode);
    }
    if ((error == EACCES || error == EPERM) && exists) {
        return writeInPlace();
    }
    if (exists) {
        file.Earlier = earlier;
    }
    if (error == 0 && exists) {
        error = TakePermissionsOf(Descriptor(file.File), earlier, existing);
    }
    if (error == EEXIST) {
        return FileInUseCode;
    }
    return error == 0 ? 0 : WritingCode(error, file.Target);
}

// Flushes the folder, so that a name given in it lasts through a power cut.
// A folder opened for its calls only, or a file system that flushes no
// folders, is left as it is.
int FlushFolder(int folder) {
    if (fsync(folder) == 0 || errno == EBADF || errno == EINVAL || errno == EROFS) {
        return 0;
    }
    return errno;
}

} // namespace

void UseUnnamedFiles(bool used) {
    UnnamedFilesUsed = used;
}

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
        const ssize_t result = read(Descriptor(file), data, size);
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
    file = NewFile{};
    file.Target = name;
    if (const int error = FollowLinks(file.Target)) {
        return WritingCode(error, name);
    }
    int folder = -1;
    if (const int error = OpenFolderOf(file.Target, folder)) {
        return WritingCode(error, file.Target);
    }
    file.Folder = folder;
    if (const int code = CreateIn(file, folder)) {
        Discard(file);
        return code;
    }
    return 0;
}

int Write(Handle file, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(Descriptor(file), data, size);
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

int Reserve(Handle file, std::uint64_t size) {
    // A reservation past the file-size limit is granted, though writing
    // there is not: the limit is asked first.
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        size > limit.rlim_cur) {
        return InOutErrorCode(EFBIG, {}, true);
    }
#ifdef FALLOC_FL_KEEP_SIZE
    // The size stays as it is, so a reservation that fails part of the way
    // changes nothing the file holds.
    while (size > 0 &&
           fallocate(Descriptor(file), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0) {
        if (errno == EOPNOTSUPP || errno == ENOSYS) {
            return 0;
        }
        if (errno != EINTR) {
            return InOutErrorCode(errno, {}, true);
        }
    }
#endif
    return 0;
}

int FlushToDisk(Handle file) {
    return fsync(Descriptor(file)) == 0 ? 0 : InOutErrorCode(errno, {}, true);
}

int PutInPlace(NewFile& file) {
    const int folder = Descriptor(file.Folder);
    const std::string target = file.Target.filename().string();
    if (file.InPlace) {
        // The file was written over from its start: what is left of a
        // longer earlier text goes.
        const off_t length = lseek(Descriptor(file.File), 0, SEEK_CUR);
        if (length < 0 || ftruncate(Descriptor(file.File), length) != 0 ||
            fsync(Descriptor(file.File)) != 0) {
            return WritingCode(errno, file.Target);
        }
        const int error = CloseDescriptor(file.File);
        CloseDescriptor(file.Folder);
        return error == 0 ? 0 : WritingCode(error, file.Target);
    }
    if (file.Earlier != NoHandle) {
        const int error = TakeModeAgain(Descriptor(file.File), Descriptor(file.Earlier));
        CloseDescriptor(file.Earlier);
        if (error != 0) {
            return WritingCode(error, file.Target);
        }
    }
    // A second descriptor keeps the file, and the lock that marks it as this
    // write's, while the first is closed; the close may report a failure of
    // the write, which must stop the file from taking the name.
    Handle kept = dup(Descriptor(file.File));
    if (kept < 0) {
        return WritingCode(errno, file.Target);
    }
    if (const int error = CloseDescriptor(file.File)) {
        CloseDescriptor(kept);
        return WritingCode(error, file.Target);
    }
    int error = 0;
#ifdef O_TMPFILE
    if (file.Temporary.empty()) {
        error = LinkIntoPlace(Descriptor(kept), folder, target);
    } else
#endif
    {
        const std::string temporary = file.Temporary.filename().string();
        if (renameat(folder, temporary.c_str(), folder, target.c_str()) == 0) {
            file.Temporary.clear();
        } else {
            error = errno;
        }
    }
    if (error == 0) {
        error = FlushFolder(folder);
    }
    if (error != 0) {
        file.File = kept;
        return WritingCode(error, file.Target);
    }
    CloseDescriptor(kept);
    CloseDescriptor(file.Folder);
    return 0;
}

void Discard(NewFile& file) noexcept {
    // The hidden name goes while the file is still held, so that no other
    // write can have taken it over.
    if (!file.Temporary.empty() && file.Folder != NoHandle) {
        unlinkat(Descriptor(file.Folder), file.Temporary.filename().c_str(), 0);
    }
    file.Temporary.clear();
    for (Handle* open : {&file.File, &file.Earlier}) {
        if (*open != NoHandle) {
            CloseDescriptor(*open);
        }
    }
    if (file.Folder != NoHandle) {
        CloseDescriptor(file.Folder);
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
