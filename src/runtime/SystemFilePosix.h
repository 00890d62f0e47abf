#pragma once

#include <filesystem>

// What the POSIX side of the file calls offers its tests beside SystemFile.h.

// The input/output error code for an operating-system error number met while
// opening, reading or writing `name`:
//   ENOENT                   2 (file not found), or 3 when the folder of `name`
//                            does not exist
//   ENOTDIR, ENAMETOOLONG    3 (invalid filename)
//   EMFILE, ENFILE           4 (too many open files)
//   EACCES, EPERM, EISDIR,   5 (file access denied)
//   EROFS
//   ENOSPC, EDQUOT, EFBIG    101 (disk full)
//   EBUSY, ETXTBSY           32 (file in use)
//   EIO                      30 when reading, 29 when writing
//   anything else            31
// An error number is never passed on as a code: errno 5 is EIO, not a denied
// access.
int InOutErrorCode(int errorNumber, const std::filesystem::path& name, bool writing);

// Whether a file being written is made without a name until it takes its own,
// where the file system can (on by default). Off, every write goes through a
// hidden temporary name, as on file systems without unnamed files; tests turn
// it off to run that path.
void UseUnnamedFiles(bool used);
