#include "SystemFilePosix.h"
#include "AccessCopyPosix.h"
#include "SystemFile.h"
#include "WriteRulesPosix.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <dirent.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int AccessDeniedCode = 5;
constexpr int FileInUseCode = 32;

// How many symbolic links a name may lead through, as the system allows.
constexpr int LinkHops = 40;
// How many fresh hidden names a write tries before it gives up. Each is taken
// already only by a chance of one in 2^64, since no one can foresee them.
constexpr int NameAttempts = 16;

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

// The key of the hidden names of the writes that replace `target`: the same
// for every write of that name, so that the next one finds what a killed one
// left.
std::string TemporaryKey(const std::string& target) {
    std::uint32_t hash = 2166136261u;
    for (const unsigned char byte : target) {
        hash = (hash ^ byte) * 16777619u;
    }
    constexpr char digits[] = "0123456789abcdef";
    std::string key = ".~";
    for (int shift = 28; shift >= 0; shift -= 4) {
        key += digits[(hash >> shift) & 0xF];
    }
    return key;
}

constexpr std::string_view TemporarySuffix = ".tmp";
// The length of a hidden name: the key, 16 random digits and the suffix. It
// is the same short length for every target, so it fits wherever the
// target's name does.
constexpr std::size_t TemporaryNameLength = 2 + 8 + 16 + TemporarySuffix.size();

// A new hidden name for a write that replaces `target`: its key and 64 bits
// from the system's random source, so that no other user can take the name
// before the write does. 0 or the error number.
int NewTemporaryName(const std::string& target, std::string& name) {
    std::uint64_t random = 0;
    for (;;) {
        const ssize_t got = getrandom(&random, sizeof random, 0);
        if (got == static_cast<ssize_t>(sizeof random)) {
            break;
        }
        if (got < 0 && errno != EINTR) {
            return errno;
        }
    }
    constexpr char digits[] = "0123456789abcdef";
    name = TemporaryKey(target);
    for (int shift = 60; shift >= 0; shift -= 4) {
        name += digits[(random >> shift) & 0xF];
    }
    name += TemporarySuffix;
    return 0;
}

// Removes the file `name` in `folder` if it is a leftover of a write of
// ours: a regular file of one name that no write holds, which belongs to
// this user or to `earlierOwner`, the owner of the file the write replaces,
// whose owner a write by root gives it. Another user's file of that name, or
// one in use, stays.
void RemoveLeftover(int folder, const std::string& name, uid_t earlierOwner) {
    struct stat named {};
    if (fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(named.st_mode) || named.st_nlink != 1 ||
        (named.st_uid != FileSystemUser() && named.st_uid != earlierOwner)) {
        return;
    }
    // The lock is looked at through a descriptor of either kind: the
    // leftover of a save over a test its owner may write but not read opens
    // for writing only.
    constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int descriptor = openat(folder, name.c_str(), O_RDONLY | flags);
    if (descriptor < 0 && errno == EACCES) {
        descriptor = openat(folder, name.c_str(), O_WRONLY | flags);
    }
    if (descriptor < 0) {
        return;
    }
    struct stat opened {};
    if (LockForThisWrite(descriptor) && fstat(descriptor, &opened) == 0 &&
        SameFile(opened, named) && StillNamed(folder, name, descriptor)) {
        unlinkat(folder, name.c_str(), 0);
    }
    close(descriptor);
}

// Removes the leftovers of earlier writes that replaced `target` in the
// folder and were killed before they could clean up. A folder that may be
// searched but not read is left as it is.
void RemoveLeftovers(int folder, const std::string& target, uid_t earlierOwner) {
    const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) {
        return;
    }
    DIR* const entries = fdopendir(listed);
    if (entries == nullptr) {
        close(listed);
        return;
    }
    const std::string key = TemporaryKey(target);
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(entries)) {
        const std::string_view name(entry->d_name);
        if (name.size() == TemporaryNameLength && name.starts_with(key) &&
            name.ends_with(TemporarySuffix)) {
            leftovers.emplace_back(name);
        }
    }
    closedir(entries);
    for (const std::string& name : leftovers) {
        RemoveLeftover(folder, name, earlierOwner);
    }
}

// Creates the hidden file that a write fills before it takes the target's
// name, under a fresh name; one that another file has taken is passed over.
// The new file is locked for this write. 0 or the error number.
int CreateTemporary(SystemFile::NewFile& file, int folder, mode_t mode) {
    const std::string target = file.Target.filename().string();
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string name;
        if (const int error = NewTemporaryName(target, name)) {
            return error;
        }
        const int descriptor = openat(folder, name.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor < 0) {
            if (errno != EEXIST) {
                return errno;
            }
            continue;
        }
        // Another write that took the file for a leftover before it was
        // locked has removed its name.
        if (LockForThisWrite(descriptor) && StillNamed(folder, name, descriptor)) {
            file.File = descriptor;
            file.Temporary = file.Target.parent_path() / name;
            return 0;
        }
        close(descriptor);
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
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::string name;
        if (const int error = NewTemporaryName(target, name)) {
            return error;
        }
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
    }
    return EEXIST;
}
#endif

// Opens the earlier file `target` in `folder`, of status `existing`, as the
// save would open it, so that every refusal of the name comes now; the
// descriptor writes it in place if need be, and gives its access to a file
// that replaces it. It is opened without waiting and must be the very file
// whose status was checked: a named pipe put in its place meanwhile would
// hold the open for ever, and another file would not have been checked. 0,
// or the error number: EACCES for a file other than the one checked.
int OpenEarlier(int folder, const std::string& target, const struct stat& existing, int& earlier) {
    earlier =
        openat(folder, target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (earlier < 0) {
        // A link put in its place (O_NOFOLLOW), or a named pipe no one reads.
        if (errno == ELOOP || errno == ENXIO) {
            return EACCES;
        }
        // A lease held by another program answers a non-blocking open so.
        return errno == EWOULDBLOCK ? EBUSY : errno;
    }
    struct stat opened {};
    const int flags = fcntl(earlier, F_GETFL);
    if (fstat(earlier, &opened) != 0 || !S_ISREG(opened.st_mode) || !SameFile(opened, existing) ||
        flags < 0 || fcntl(earlier, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(earlier);
        earlier = -1;
        return EACCES;
    }
    return 0;
}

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
    int earlier = -1;
    if (exists) {
        if (const int error = OpenEarlier(folder, target, existing, earlier)) {
            return WritingCode(error, file.Target);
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
    RemoveLeftovers(folder, target, exists ? existing.st_uid : FileSystemUser());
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
    // A replacement that cannot have the earlier file's owner and group
    // would take it from its owner, or give it to another group: the earlier
    // file keeps them when it is written in place.
    if (error == 0 && exists && !TakeOwnerOf(Descriptor(file.File), existing)) {
        if (!file.Temporary.empty()) {
            unlinkat(folder, file.Temporary.filename().c_str(), 0);
            file.Temporary.clear();
        }
        CloseDescriptor(file.File);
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

// Takes the room of the first `size` bytes of the file open as `descriptor`
// where the file system cannot reserve it (ext2, ext3, NFS before 4.2, many
// FUSE file systems): a file shorter than that is grown to that length by
// writing zeros past its end, which takes the room, and flushed, so that a
// disk too full fails here, before a byte of the text the file holds is
// written over; the file is then cut back to its earlier length. What lies
// within that length already has its room. 0 or the error number.
int GrowTo(int descriptor, std::uint64_t size) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return errno;
    }
    const auto earlier = static_cast<std::uint64_t>(status.st_size);
    static constexpr char Zeros[64 * 1024] = {};
    int error = 0;
    for (std::uint64_t at = earlier; at < size && error == 0;) {
        const std::size_t piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(sizeof Zeros, size - at));
        const ssize_t written = pwrite(descriptor, Zeros, piece, static_cast<off_t>(at));
        if (written >= 0) {
            at += static_cast<std::uint64_t>(written);
        } else if (errno != EINTR) {
            error = errno;
        }
    }
    if (error == 0 && size > earlier && fsync(descriptor) != 0) {
        error = errno;
    }
    if (error != 0) {
        // Zeros that stay past the earlier text, should the cut fail too,
        // lie beyond the lines that anyone reads of it.
        [[maybe_unused]] const int cut = ftruncate(descriptor, static_cast<off_t>(earlier));
    }
    return error;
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
    for (;;) {
        if (size == 0 ||
            fallocate(Descriptor(file), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0) {
            return 0;
        }
        if (errno == EOPNOTSUPP || errno == ENOSYS) {
            break;
        }
        if (errno != EINTR) {
            return InOutErrorCode(errno, {}, true);
        }
    }
#endif
    const int error = GrowTo(Descriptor(file), size);
    return error == 0 ? 0 : InOutErrorCode(error, {}, true);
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
