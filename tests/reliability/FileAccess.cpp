#include "FileAccess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <unistd.h>

OrdinaryUserFileAccess::OrdinaryUserFileAccess() {
    if (geteuid() != 0) {
        return;
    }
    // The file-system identity is the thread's own: changing it leaves the
    // rest of the process root, and giving up uid 0 drops the capabilities
    // that let root past permissions.
    setfsgid(NobodyGroup);
    setfsuid(NobodyUser);
    lent_ = true;
}

OrdinaryUserFileAccess::~OrdinaryUserFileAccess() {
    if (lent_) {
        // The effective uid stayed 0, which permits this return.
        setfsuid(0);
        setfsgid(0);
    }
}

bool ReadingIsRefused(const std::filesystem::path& name) {
    const int descriptor = open(name.c_str(), O_RDONLY);
    if (descriptor >= 0) {
        close(descriptor);
        return false;
    }
    // Other failures, such as ENOENT for a missing file, give false.
    return errno == EACCES;
}

bool CreatingIsRefused(const std::filesystem::path& folder) {
    const std::filesystem::path probe = folder / "probe-of-write-access";
    // O_EXCL fails with EEXIST on an existing probe, so unlink removes just the file created here.
    const int descriptor = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (descriptor >= 0) {
        close(descriptor);
        unlink(probe.c_str());
        return false;
    }
    return errno == EACCES;
}

namespace {

// The command line that runs `command` on the quoted paths, its output
// dropped.
std::string Quiet(const std::string& command, const std::filesystem::path& first,
                  const std::filesystem::path& second = {}) {
    std::string line = command + " '" + first.string() + "'";
    if (!second.empty()) {
        line += " '" + second.string() + "'";
    }
    return line + " >/dev/null 2>&1";
}

} // namespace

SmallDisk::SmallDisk(const std::filesystem::path& folder, std::size_t bytes, DiskKind kind)
    : folder_(folder) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (kind == DiskKind::Tmpfs) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (mount("zet-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) ==
            0) {
            mounted_ = true;
        } else {
            error_ = std::strerror(errno);
        }
        return;
    }
    // The system's mount command finds a free loop device, which other
    // programs may be looking for at the same time, and frees it at the
    // unmounting.
    image_ = folder_.string() + ".image";
    const int image = open(image_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const bool sized = image >= 0 && ftruncate(image, static_cast<off_t>(bytes)) == 0;
    if (image >= 0) {
        close(image);
    }
    if (!sized || std::system(Quiet("mkfs.ext2 -q -F -b 1024 -m 0", image_).c_str()) != 0) {
        error_ = "no ext2 image could be made (is mkfs.ext2 there?)";
        return;
    }
    if (std::system(Quiet("mount -t ext2 -o loop,nosuid,nodev", image_, folder_).c_str()) != 0) {
        error_ = "the ext2 image could not be mounted through a loop device";
        return;
    }
    mounted_ = true;
    std::filesystem::remove(folder_ / "lost+found", error);
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        umount2(folder_.c_str(), MNT_DETACH);
    }
    if (!image_.empty()) {
        std::error_code error;
        std::filesystem::remove(image_, error);
    }
}
