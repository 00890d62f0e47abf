#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

// What the text files need of the operating system, implemented once for each
// system (SystemFilePosix.cpp, SystemFileWindows.cpp) so that TextFile itself
// is the same everywhere. No call raises. Each call that can fail returns 0 on
// success or the input/output error code of the failure, the code by which
// EInOutError chooses its message: 2 file not found, 3 invalid filename (a
// folder of the name missing, a name too long), 4 too many open files, 5 file
// access denied, 32 the file in use by another program, 101 disk full, and
// other codes for other failures.
namespace SystemFile {

// A file open in the system: a descriptor or a handle.
using Handle = std::intptr_t;
inline constexpr Handle NoHandle = -1;

// Opens an existing regular file for reading; other programs may read it at
// the same time. Anything else (a folder, a named pipe, a socket, a device) is
// refused with 5, at once: the call never waits for another program.
// `size` is the file's size at this moment, which is all a reader takes of it
// however the file grows meanwhile.
int OpenForReading(const std::filesystem::path& name, Handle& file, std::uint64_t& size);

// Reads at most `size` bytes into `data`; `count` tells how many were read and
// is 0 only at the end of the file.
int Read(Handle file, char* data, std::size_t size, std::size_t& count);

// For a reader that skips bytes it does not keep: when the reading position,
// `position`, lies in a hole of a sparse file (a stretch never written, which
// reads as zeros), moves it to the next byte written or to the end of the
// file, and sets `position` to the new place. Elsewhere, and on a file system
// without holes, nothing changes. A huge sparse file so costs a reader no more
// than what was written of it.
int SkipHole(Handle file, std::uint64_t& position);

// Closes a file open for reading.
void Close(Handle file) noexcept;

// The file that is written to take the place of a named file, from its
// creation until it has taken that name or has been discarded.
struct NewFile {
    Handle File = NoHandle;
    // The folder it is written in, for systems that work through one; NoHandle
    // where none is needed.
    Handle Folder = NoHandle;
    // The file whose place it takes: the name asked for, or, when that is a
    // symbolic link, the file the link leads to.
    std::filesystem::path Target;
    // The hidden name it is written under until then; empty while it has no
    // name at all, and when it is written in place.
    std::filesystem::path Temporary;
    // The earlier file of the target's name, held open while the new one is
    // written: on Windows that keeps other writers out, on POSIX systems it
    // gives the new file its mode once more when the text is written. NoHandle
    // where none is held.
    Handle Earlier = NoHandle;
    // Whether it is written straight into Target, because Target may be
    // written but cannot be replaced (a folder that may not be written or is
    // append-only, a file of the folder's owner in another user's sticky
    // folder, a file mounted over its name, a file whose owner or group a
    // replacement could not keep). The writer then reserves the room of the whole
    // text before its first byte, and PutInPlace cuts off what is left of a
    // longer earlier text.
    bool InPlace = false;
};

// Creates the file that is to take the place of `name`, open for writing while
// other programs may only read it, with the permissions it is to have: those
// of the file it replaces (with its access control list and extended
// attributes where the system has them), or those a new file gets. Every
// refusal that `name` itself would meet comes here, before anything has
// changed: a folder missing or not writable, a name too long, a file that may
// not be written or replaced, anything but a regular file of that name, and,
// in a sticky folder every user may write (as /tmp), a link or a file that
// belongs neither to this user nor to the folder's owner. Nothing is left
// behind on a failure.
int Create(const std::filesystem::path& name, NewFile& file);

// Writes all `size` bytes of `data`.
int Write(Handle file, const char* data, std::size_t size);

// Reserves room on the disk for the first `size` bytes of the file, so that
// writing them cannot fail for want of space; the text the file holds stays
// as it was. Where the file system cannot reserve room, the POSIX side grows
// a shorter file to `size` bytes by writing zeros past its end instead, and
// cuts it back to its length when that fails; elsewhere the size stays.
// Fails with 101 when the disk has not that much room or the file may not
// grow that large.
int Reserve(Handle file, std::uint64_t size);

// Makes what was written durable: it is on the disk when this returns.
int FlushToDisk(Handle file);

// Closes the flushed file and gives it its final name, replacing the earlier
// file of that name in one step, and makes the new name durable too. On a
// failure the earlier file is as it was; Discard then removes what is left.
int PutInPlace(NewFile& file);

// Closes what is still open of `file` and removes its temporary name, so that
// nothing of an unfinished write is left; an earlier file of the target's name
// stays as it was (unless the write went in place).
void Discard(NewFile& file) noexcept;

} // namespace SystemFile
