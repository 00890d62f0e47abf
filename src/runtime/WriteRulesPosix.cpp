#include "WriteRulesPosix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/fsuid.h>
#endif

namespace {

// Whether a folder is shared the way /tmp is: sticky, and every user may
// create files in it. Another user can plant a link or a file there under any
// name the program might save to.
bool SharedStickyFolder(const struct stat& folder) {
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// Whether the link or file `entry`, in a folder of status `folder`, may have
// been put there by someone other than this user or the folder's owner, in a
// folder where anyone may put one. The program resolves links and opens the
// earlier file itself, so it applies this rule of its own, whatever the
// kernel's fs.protected_symlinks and fs.protected_regular say.
bool PlantedByAnotherUser(const struct stat& folder, const struct stat& entry) {
    const uid_t user = FileSystemUser();
    return SharedStickyFolder(folder) && entry.st_uid != user && entry.st_uid != folder.st_uid;
}

// Whether the file `target` is mounted over its name in the folder (a bind
// mount), which no rename can replace.
bool MountedOver(int folder, const std::string& target) {
#ifdef STATX_MNT_ID
    struct statx file {};
    struct statx own {};
    if (statx(folder, target.c_str(), AT_SYMLINK_NOFOLLOW, STATX_MNT_ID, &file) == 0 &&
        statx(folder, "", AT_EMPTY_PATH, STATX_MNT_ID, &own) == 0 &&
        (file.stx_mask & own.stx_mask & STATX_MNT_ID) != 0) {
        return file.stx_mnt_id != own.stx_mnt_id;
    }
#endif
    return false;
}

// Whether the open folder `folder` is append-only (`chattr +a`): a file may
// be added to it, but none of its names removed or replaced, not even by root.
bool AppendOnly(int folder) {
#ifdef STATX_ATTR_APPEND
    struct statx own {};
    return statx(folder, "", AT_EMPTY_PATH, STATX_BASIC_STATS, &own) == 0 &&
           (own.stx_attributes_mask & own.stx_attributes & STATX_ATTR_APPEND) != 0;
#else
    return false;
#endif
}

} // namespace

uid_t FileSystemUser() {
#ifdef __linux__
    // An invalid identity changes nothing and returns the current one.
    return static_cast<uid_t>(setfsuid(static_cast<uid_t>(-1)));
#else
    return geteuid();
#endif
}

bool MayFollowLink(const struct stat& folder, const struct stat& link) {
    return !PlantedByAnotherUser(folder, link);
}

bool MaySaveOver(const struct stat& folder, const struct stat& existing) {
    // A device, a named pipe or a folder of the name stays what it is.
    if (!S_ISREG(existing.st_mode) || PlantedByAnotherUser(folder, existing)) {
        return false;
    }
    // Another user may link a file of the folder's owner that all may write
    // under the test's name: a save in place would write into that file.
    return !SharedStickyFolder(folder) || existing.st_nlink <= 1 ||
           existing.st_uid == FileSystemUser();
}

bool RenameRefused(int folder, const std::string& target, const struct stat& folderStatus,
                   const struct stat& existing) {
    const uid_t user = FileSystemUser();
    const bool sticky = (folderStatus.st_mode & S_ISVTX) != 0 && user != 0 &&
                        existing.st_uid != user && folderStatus.st_uid != user;
    return sticky || MountedOver(folder, target) || AppendOnly(folder);
}
