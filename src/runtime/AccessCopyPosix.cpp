#include "AccessCopyPosix.h"

#include <cerrno>
#include <cstddef>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The extended attribute that holds a file's access control list.
constexpr std::string_view AccessListAttribute = "system.posix_acl_access";

// Whether the extended attribute `name` goes with a file's text: the user's
// own attributes and the access control list. The system's others (a
// security label, a capability) belong to the file as the system made it.
bool CarriedAttribute(std::string_view name) {
    return name.starts_with("user.") || name == AccessListAttribute;
}

// The names of the extended attributes of the file open as `descriptor`, each
// ended by a zero byte; none on a file system without them. 0 or the error
// number.
int AttributeNames(int descriptor, std::vector<char>& names) {
    for (;;) {
        const ssize_t size = flistxattr(descriptor, nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP ? 0 : errno;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t listed = flistxattr(descriptor, names.data(), names.size());
        if (listed >= 0) {
            names.resize(static_cast<std::size_t>(listed));
            return 0;
        }
        // The list grew meanwhile.
        if (errno != ERANGE) {
            return errno;
        }
    }
}

// Copies the extended attribute `name` from the file open as `from` to the
// one open as `to`. 0 or the error number.
int CopyAttribute(int from, int to, const char* name) {
    std::vector<char> value;
    for (;;) {
        const ssize_t size = fgetxattr(from, name, nullptr, 0);
        if (size < 0) {
            // Removed meanwhile: there is nothing to carry.
            return errno == ENODATA ? 0 : errno;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t read = fgetxattr(from, name, value.data(), value.size());
        if (read >= 0) {
            value.resize(static_cast<std::size_t>(read));
            break;
        }
        if (errno != ERANGE) {
            return errno;
        }
    }
    return fsetxattr(to, name, value.data(), value.size(), 0) == 0 ? 0 : errno;
}

} // namespace

bool TakeOwnerOf(int descriptor, const struct stat& replaced) {
    struct stat own {};
    if (fstat(descriptor, &own) != 0) {
        return false;
    }
    if (own.st_uid == replaced.st_uid && own.st_gid == replaced.st_gid) {
        return true;
    }
    return fchown(descriptor, replaced.st_uid, replaced.st_gid) == 0;
}

// A replacement readable by more people than the file it replaces, or by
// fewer, is not the same file: so all of it must be carried, or the save
// fails. The permissions go last, since an access control list sets the
// group's bits as it is written.
int TakePermissionsOf(int descriptor, int earlier, const struct stat& replaced) {
    std::vector<char> names;
    if (const int error = AttributeNames(earlier, names)) {
        return error;
    }
    bool listCarried = false;
    for (std::size_t start = 0; start < names.size();) {
        const char* const name = names.data() + start;
        const std::string_view text(name);
        start += text.size() + 1;
        if (!CarriedAttribute(text)) {
            continue;
        }
        if (const int error = CopyAttribute(earlier, descriptor, name)) {
            return error;
        }
        listCarried = listCarried || text == AccessListAttribute;
    }
    // A new file takes the folder's default access control list, which may
    // let in others whom the earlier file kept out.
    if (!listCarried && fremovexattr(descriptor, AccessListAttribute.data()) != 0 &&
        errno != ENODATA && errno != ENOTSUP) {
        return errno;
    }
    return fchmod(descriptor, replaced.st_mode & 07777) == 0 ? 0 : errno;
}

int TakeModeAgain(int descriptor, int earlier) {
    struct stat before {};
    struct stat own {};
    if (fstat(earlier, &before) != 0 || fstat(descriptor, &own) != 0) {
        return errno;
    }
    if ((own.st_mode & 07777) != (before.st_mode & 07777) &&
        (fchmod(descriptor, before.st_mode & 07777) != 0 || fsync(descriptor) != 0)) {
        return errno;
    }
    return 0;
}
