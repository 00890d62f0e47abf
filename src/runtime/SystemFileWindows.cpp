#include "SystemFileWindows.h"
#include "SystemFile.h"

#include <algorithm>
#include <string>

#include <windows.h>

// Every name goes to the system as the UTF-16 text that std::filesystem::path
// holds on Windows, through the wide calls only: no name is ever narrowed to
// the ANSI code page on the way, so a Cyrillic name reaches the disk as it is.

namespace {

constexpr int AccessDeniedCode = 5;
constexpr int FileInUseCode = 32;
// How many hidden names one target has for the writes that replace it.
constexpr int TemporaryNames = 16;
// The run time's code for a write that the disk took only part of.
constexpr int DiskFullCode = 101;

HANDLE ToHandle(SystemFile::Handle file) {
    return reinterpret_cast<HANDLE>(file);
}

SystemFile::Handle FromHandle(HANDLE file) {
    return reinterpret_cast<SystemFile::Handle>(file);
}

int LastErrorCode() {
    return InOutErrorCode(GetLastError());
}

// Closes a handle once and marks it closed; 0 or the error code.
int CloseHandleOnce(SystemFile::Handle& file) {
    const HANDLE handle = ToHandle(file);
    file = SystemFile::NoHandle;
    return CloseHandle(handle) ? 0 : LastErrorCode();
}

// The hidden name number `index` for writes that replace `target`. The same
// target always gets the same names, so that the next write finds what a
// killed one left.
std::filesystem::path TemporaryName(const std::filesystem::path& target, int index) {
    std::filesystem::path name = L".";
    name += target.filename();
    name += L"." + std::to_wstring(index) + L".tmp";
    return target.parent_path() / name;
}

// Creates the hidden file that a write fills before it takes the target's
// name, open for writing while others may only read it. A file of that name
// that no write holds open is the leftover of one that ended without cleaning
// up, and is taken over; a name another write holds is passed over, and with
// every name held the target counts as in use.
int CreateTemporary(SystemFile::NewFile& file) {
    for (int index = 0; index < TemporaryNames; ++index) {
        const std::filesystem::path temporary = TemporaryName(file.Target, index);
        const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                          nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            file.File = FromHandle(handle);
            file.Temporary = temporary;
            return 0;
        }
        const DWORD error = GetLastError();
        const bool taken = error == ERROR_SHARING_VIOLATION ||
                           (error == ERROR_ACCESS_DENIED &&
                            GetFileAttributesW(temporary.c_str()) != INVALID_FILE_ATTRIBUTES);
        if (!taken) {
            return InOutErrorCode(error);
        }
    }
    return FileInUseCode;
}

// Gives the new file the attributes of the file it replaces, or those of a new
// file, in place of the hidden temporary's.
int TakeAttributes(SystemFile::NewFile& file) {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_ARCHIVE;
    BY_HANDLE_FILE_INFORMATION earlier{};
    if (file.Earlier != SystemFile::NoHandle &&
        GetFileInformationByHandle(ToHandle(file.Earlier), &earlier)) {
        basic.FileAttributes = earlier.dwFileAttributes;
    }
    return SetFileInformationByHandle(ToHandle(file.File), FileBasicInfo, &basic, sizeof basic)
               ? 0
               : LastErrorCode();
}

// Makes sure the existing file `name` may be written, changing nothing in it,
// and holds it open until the new file takes its place: while the hold lasts
// other programs may read it but neither write, rename nor delete it, so a
// second writer is refused with 32 as it would be by a file open for writing.
int HoldEarlierFile(const std::filesystem::path& name, SystemFile::Handle& held) {
    const HANDLE probe = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return LastErrorCode();
    }
    CloseHandle(probe);
    // Read access only, so that readers that let others read, as
    // OpenForReading does, still get in.
    const HANDLE hold = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hold == INVALID_HANDLE_VALUE) {
        return LastErrorCode();
    }
    held = FromHandle(hold);
    return 0;
}

// Opens the earlier file, held until now, for writing over it from its start:
// its folder takes no new file, so it cannot be replaced.
int WriteInPlace(SystemFile::NewFile& file) {
    CloseHandleOnce(file.Earlier);
    const HANDLE handle = CreateFileW(file.Target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return LastErrorCode();
    }
    file.File = FromHandle(handle);
    file.InPlace = true;
    return 0;
}

} // namespace

namespace SystemFile {

int OpenForReading(const std::filesystem::path& name, Handle& file, std::uint64_t& size) {
    // A folder cannot be opened this way: the system refuses it with 5.
    const HANDLE handle =
        CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return LastErrorCode();
    }
    // A device (NUL, CON, COM1) or a pipe opens too, but reading it may never
    // end: only a file on a disk is read.
    LARGE_INTEGER length{};
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &length)) {
        CloseHandle(handle);
        return AccessDeniedCode;
    }
    file = FromHandle(handle);
    size = static_cast<std::uint64_t>(length.QuadPart);
    return 0;
}

int Read(Handle file, char* data, std::size_t size, std::size_t& count) {
    DWORD read = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
    if (!ReadFile(ToHandle(file), data, wanted, &read, nullptr)) {
        count = 0;
        return LastErrorCode();
    }
    count = read;
    return 0;
}

// Sparse files are rare on Windows and a reader never goes past the size the
// file had at opening, so the bytes of a hole are simply read.
int SkipHole(Handle, std::uint64_t&) {
    return 0;
}

void Close(Handle file) noexcept {
    CloseHandleOnce(file);
}

int Create(const std::filesystem::path& name, NewFile& file) {
    file = NewFile{};
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A new name; anything but a missing file (a missing folder, a name
        // the system cannot take) refuses it now.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            return InOutErrorCode(error);
        }
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return AccessDeniedCode;
    } else if (const int code = HoldEarlierFile(name, file.Earlier)) {
        return code;
    }
    file.Target = name;
    int code = CreateTemporary(file);
    if (code == AccessDeniedCode && file.Earlier != NoHandle) {
        code = WriteInPlace(file);
    }
    if (code != 0) {
        Discard(file);
    }
    return code;
}

int Write(Handle file, const char* data, std::size_t size) {
    while (size > 0) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size, MAXDWORD));
        DWORD written = 0;
        if (!WriteFile(ToHandle(file), data, piece, &written, nullptr)) {
            return LastErrorCode();
        }
        if (written == 0) {
            return DiskFullCode;
        }
        data += written;
        size -= written;
    }
    return 0;
}

int Reserve(Handle file, std::uint64_t size) {
    // The clusters a file has are written over where they are; only what it
    // lacks is reserved.
    LARGE_INTEGER length{};
    if (!GetFileSizeEx(ToHandle(file), &length)) {
        return LastErrorCode();
    }
    if (size <= static_cast<std::uint64_t>(length.QuadPart)) {
        return 0;
    }
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    if (SetFileInformationByHandle(ToHandle(file), FileAllocationInfo, &allocation,
                                   sizeof allocation)) {
        return 0;
    }
    const DWORD error = GetLastError();
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
                   error == ERROR_INVALID_PARAMETER
               ? 0
               : InOutErrorCode(error);
}

int FlushToDisk(Handle file) {
    return FlushFileBuffers(ToHandle(file)) ? 0 : LastErrorCode();
}

int PutInPlace(NewFile& file) {
    if (file.InPlace) {
        // What is left of a longer earlier text goes.
        if (!SetEndOfFile(ToHandle(file.File)) || !FlushFileBuffers(ToHandle(file.File))) {
            return LastErrorCode();
        }
        return CloseHandleOnce(file.File);
    }
    if (const int code = TakeAttributes(file)) {
        return code;
    }
    if (const int code = CloseHandleOnce(file.File)) {
        return code;
    }
    // The earlier file is let go only now: a file that is open cannot be
    // replaced.
    if (file.Earlier != NoHandle) {
        CloseHandleOnce(file.Earlier);
    }
    // One rename replaces the earlier file, and returns only once the new
    // name is on the disk.
    if (!MoveFileExW(file.Temporary.c_str(), file.Target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return LastErrorCode();
    }
    file.Temporary.clear();
    return 0;
}

void Discard(NewFile& file) noexcept {
    if (file.File != NoHandle) {
        CloseHandleOnce(file.File);
    }
    if (file.Earlier != NoHandle) {
        CloseHandleOnce(file.Earlier);
    }
    if (!file.Temporary.empty()) {
        DeleteFileW(file.Temporary.c_str());
        file.Temporary.clear();
    }
}

} // namespace SystemFile

int InOutErrorCode(unsigned long systemError) {
    switch (systemError) {
    case ERROR_SUCCESS:
        return ERROR_GEN_FAILURE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return DiskFullCode;
    default:
        return static_cast<int>(systemError);
    }
}
