#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <sys/types.h>

// Helpers for tests that need the file system to refuse: permissions that
// hold for a test run as root too, and a small disk that fills up.

// The identity of "nobody" on Debian.
inline constexpr uid_t NobodyUser = 65534;
inline constexpr gid_t NobodyGroup = 65534;

// While it lives, the files this thread opens are checked against their
// permissions as for an ordinary user, also when the tests run as root (whose
// file-system identity it lends to the "nobody" user). Nothing changes for a
// test that does not run as root.
class OrdinaryUserFileAccess {
public:
    OrdinaryUserFileAccess();
    ~OrdinaryUserFileAccess();
    OrdinaryUserFileAccess(const OrdinaryUserFileAccess&) = delete;
    OrdinaryUserFileAccess& operator=(const OrdinaryUserFileAccess&) = delete;

private:
    bool lent_ = false;
};

// Whether opening `name` for reading is refused for lack of permission, which
// is what a test of a denied access needs before it can say anything.
bool ReadingIsRefused(const std::filesystem::path& name);

// Whether creating a file in `folder` is refused for lack of permission.
bool CreatingIsRefused(const std::filesystem::path& folder);

// The file system of a small disk: a tmpfs, which reserves room ahead of a
// write, or ext2 on an image beside the folder mounted through a loop
// device, which cannot reserve room (as ext3, NFS before 4.2 and many FUSE
// file systems cannot). An ext2 disk needs 128 kB at least.
enum class DiskKind { Tmpfs, Ext2 };

// A folder on a file system of its own of `bytes` bytes, so that a write can
// fill it up; it holds nothing at first. Mounting needs root (and mkfs.ext2
// for ext2); Mounted() says whether it worked. The file system goes away with
// the object.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& folder, std::size_t bytes,
              DiskKind kind = DiskKind::Tmpfs);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }

private:
    std::filesystem::path folder_;
    std::filesystem::path image_;
    bool mounted_ = false;
    std::string error_;
};
