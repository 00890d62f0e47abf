#pragma once

#include <string>

#include <sys/stat.h>
#include <sys/types.h>

// The rules by which a POSIX write decides whose file it may follow or write
// over, before it writes anything: a symbolic link or a file that another user
// may have planted in a shared sticky folder (as /tmp) is neither followed nor
// saved over, only a regular file is saved over, and a file that may be
// written but not replaced by a rename is written in place. These calls only
// answer from the status of the folder and of its entry; opening, creating,
// writing and renaming, and what a refusal becomes (the error code, the write
// in place), are left to the write paths in SystemFilePosix.cpp.

// The user whose rights the files opened by this thread are checked against.
uid_t FileSystemUser();

// Whether the symbolic link of status `link`, in a folder of status `folder`,
// may be followed to the file it leads to.
bool MayFollowLink(const struct stat& folder, const struct stat& link);

// Whether the existing entry of status `existing`, in a folder of status
// `folder`, may be saved over: a regular file, and not one another user may
// have put in a shared sticky folder for the save to land in, nor there a
// file of another user's that has other hard links, which another user may
// have made.
bool MaySaveOver(const struct stat& folder, const struct stat& existing);

// Why the existing file `target` in the open folder `folder` cannot be
// replaced by renaming another over it, though it may be written: the folder
// is sticky and neither the file nor the folder belongs to this user (nor is
// the user root), the file is mounted over its name, or the folder is
// append-only.
bool RenameRefused(int folder, const std::string& target, const struct stat& folderStatus,
                   const struct stat& existing);
