/*
 * Sets up real refusals and checks for them: one guard switches the thread's file-system identity,
 * another mounts a tmpfs, and each destructor undoes its constructor's work if that took effect.
 * The two probes try a real open, so they answer for the identity in force when called.
 */
#include "FileAccess.h"

#include <cerrno>
#include <cstdio>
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

SmallDisk::SmallDisk(const std::filesystem::path& folder, std::size_t bytes) : folder_(folder) {
    std::error_code error;
    // A failure here surfaces through mount, whose reason is kept.
    std::filesystem::create_directories(folder_, error);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("zet-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
        mounted_ = true;
    } else {
        error_ = std::strerror(errno);
    }
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        // MNT_DETACH unmounts even while files there are open.
        umount2(folder_.c_str(), MNT_DETACH);
    }
}
