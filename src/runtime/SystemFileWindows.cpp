#include "SystemFileWindows.h"
#include "SystemFile.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include <aclapi.h>
#include <bcrypt.h>

// Every name goes to the system as the UTF-16 text that std::filesystem::path
// holds on Windows, through the wide calls only: no name is ever narrowed to
// the ANSI code page on the way, so a Cyrillic name reaches the disk as it is.

namespace {

constexpr int InvalidFilenameCode = 3;
constexpr int AccessDeniedCode = 5;
constexpr int FileInUseCode = 32;
// How many fresh hidden names a write tries before it gives up.
constexpr int NameAttempts = 16;
// The run time's code for a write that the disk took only part of.
constexpr int DiskFullCode = 101;
// The longest full path an ordinary Windows program takes, its own open
// dialog among them: MAX_PATH less the closing zero. A longer one could be
// written but never opened again.
constexpr std::size_t LongestPath = MAX_PATH - 1;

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

// Whether `part`, one part of a path, names one of Windows' devices, which a
// file of that name would open instead: CON, PRN, AUX, NUL, COM0 to COM9 and
// LPT0 to LPT9 (with the superscript digits 1 to 3 too), in any case. Windows
// drops a part's trailing dots and blanks and takes a device's name with any
// extension, so "nul.zet", "NUL .zet" and "Con. " are devices as well.
bool IsDeviceName(std::wstring_view part) {
    const auto trimTrailing = [&part](std::wstring_view characters) {
        while (!part.empty() && characters.find(part.back()) != std::wstring_view::npos) {
            part.remove_suffix(1);
        }
    };
    trimTrailing(L". ");
    part = part.substr(0, part.find(L'.'));
    trimTrailing(L" ");
    std::wstring upper(part);
    for (wchar_t& character : upper) {
        if (character >= L'a' && character <= L'z') {
            character = static_cast<wchar_t>(character - L'a' + L'A');
        }
    }
    if (upper == L"CON" || upper == L"PRN" || upper == L"AUX" || upper == L"NUL") {
        return true;
    }
    const std::wstring_view digits = L"0123456789\u00B9\u00B2\u00B3";
    return upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT")) &&
           digits.find(upper[3]) != std::wstring_view::npos;
}

// Whether the full path `full` is one that Windows' own programs can open
// again as a file of that name: no longer than LongestPath, outside the
// device space (\\.\), without a character no name may hold (< > " | ? * and
// the control characters, the ":" of a drive alone excepted: elsewhere it
// would name a hidden stream of a file) and without a device's name in it.
bool IsOrdinaryPath(const std::wstring& full) {
    if (full.size() > LongestPath || full.starts_with(LR"(\\.\)")) {
        return false;
    }
    for (std::size_t index = 0; index < full.size(); ++index) {
        const wchar_t character = full[index];
        if (character < 32 ||
            std::wstring_view(LR"(<>"|?*)").find(character) != std::wstring_view::npos ||
            (character == L':' && index != 1)) {
            return false;
        }
    }
    std::size_t start = 0;
    while (start <= full.size()) {
        const std::size_t end = std::min(full.find_first_of(LR"(\/)", start), full.size());
        if (IsDeviceName(std::wstring_view(full).substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// The full path of `name` in the form that the system takes as it is (\\?\),
// so that the file opened is the one whose name was checked and a hidden name
// beside it is never too long; 3 for a name that IsOrdinaryPath refuses.
int CheckedPath(const std::filesystem::path& name, std::filesystem::path& checked) {
    std::wstring full(GetFullPathNameW(name.c_str(), 0, nullptr, nullptr), L'\0');
    if (full.empty()) {
        return LastErrorCode();
    }
    full.resize(
        GetFullPathNameW(name.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr));
    if (full.empty()) {
        return LastErrorCode();
    }
    if (!IsOrdinaryPath(full)) {
        return InvalidFilenameCode;
    }
    checked = full.starts_with(LR"(\\)") ? LR"(\\?\UNC\)" + full.substr(2) : LR"(\\?\)" + full;
    return 0;
}

// The last `count` hexadecimal digits of `value`, in lower case.
std::wstring HexDigits(std::uint64_t value, int count) {
    constexpr wchar_t digits[] = L"0123456789abcdef";
    std::wstring text;
    for (int shift = 4 * (count - 1); shift >= 0; shift -= 4) {
        text += digits[(value >> shift) & 0xF];
    }
    return text;
}

// The key of the hidden names of the writes that replace `target`: the same
// for every write of that name in any case of its letters, so that the next
// write finds what a killed one left.
std::wstring TemporaryKey(const std::filesystem::path& target) {
    std::wstring name = target.filename().native();
    CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
    std::uint32_t hash = 2166136261u;
    for (const wchar_t unit : name) {
        hash = (hash ^ static_cast<std::uint16_t>(unit)) * 16777619u;
    }
    return L".~" + HexDigits(hash, 8);
}

constexpr std::wstring_view TemporarySuffix = L".tmp";
// The length of a hidden name: the key, 16 random digits and the suffix, the
// same short length for every target.
constexpr std::size_t TemporaryNameLength = 2 + 8 + 16 + TemporarySuffix.size();

// A new hidden name beside `target`: its key and 64 bits from the system's
// random source, so that no other account can take the name before the write
// does. 0 or the error code.
int NewTemporaryName(const std::filesystem::path& target, std::filesystem::path& name) {
    std::uint64_t random = 0;
    if (!BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&random), sizeof random,
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        return ERROR_GEN_FAILURE;
    }
    name = target.parent_path() /
           (TemporaryKey(target) + HexDigits(random, 16) + std::wstring(TemporarySuffix));
    return 0;
}

// Whether the files open as `one` and `other` (each with read or write
// access) have the same owner; false where the system does not tell both.
bool SameOwner(HANDLE one, HANDLE other) {
    PSID owners[2] = {};
    PSECURITY_DESCRIPTOR descriptors[2] = {};
    const HANDLE files[2] = {one, other};
    bool known = true;
    for (int index = 0; index < 2; ++index) {
        known = known && GetSecurityInfo(files[index], SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                                         &owners[index], nullptr, nullptr, nullptr,
                                         &descriptors[index]) == ERROR_SUCCESS;
    }
    const bool same = known && EqualSid(owners[0], owners[1]);
    LocalFree(descriptors[0]);
    LocalFree(descriptors[1]);
    return same;
}

// Removes the leftovers of earlier writes that replaced `target` and ended
// before they could clean up: hidden files of its key that no one holds open
// (a write holds its own file without letting others delete it) and that
// have the owner of `own`, this write's hidden file. Another account's file
// of such a name stays.
void RemoveLeftovers(const std::filesystem::path& target, HANDLE own,
                     const std::filesystem::path& ownName) {
    const std::wstring key = TemporaryKey(target);
    const std::filesystem::path pattern =
        target.parent_path() / (key + L"*" + std::wstring(TemporarySuffix));
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    std::vector<std::filesystem::path> leftovers;
    do {
        const std::wstring_view name(found.cFileName);
        if (name.size() == TemporaryNameLength && name.starts_with(key) &&
            name.ends_with(TemporarySuffix) && name != ownName.filename().native() &&
            (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            leftovers.push_back(target.parent_path() / found.cFileName);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    for (const std::filesystem::path& leftover : leftovers) {
        const HANDLE handle = CreateFileW(leftover.c_str(), DELETE | READ_CONTROL, 0, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            continue;
        }
        if (SameOwner(handle, own)) {
            FILE_DISPOSITION_INFO disposition{};
            disposition.DeleteFile = TRUE;
            SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                       sizeof disposition);
        }
        CloseHandle(handle);
    }
}

// Creates the hidden file that a write fills before it takes the target's
// name, under a fresh name, open for writing while others may only read it.
// A name that another file has taken is passed over.
int CreateTemporary(SystemFile::NewFile& file) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        std::filesystem::path temporary;
        if (const int code = NewTemporaryName(file.Target, temporary)) {
            return code;
        }
        const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            file.File = FromHandle(handle);
            file.Temporary = temporary;
            RemoveLeftovers(file.Target, handle, temporary);
            return 0;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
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
// `replaceable` tells whether it may be deleted, as a replacement needs.
int HoldEarlierFile(const std::filesystem::path& name, SystemFile::Handle& held,
                    bool& replaceable) {
    const HANDLE probe = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return LastErrorCode();
    }
    CloseHandle(probe);
    const HANDLE deletion =
        CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (deletion != INVALID_HANDLE_VALUE) {
        CloseHandle(deletion);
    }
    // Read access only, so that readers that let others read, as
    // OpenForReading does, still get in.
    const HANDLE hold = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hold == INVALID_HANDLE_VALUE) {
        return LastErrorCode();
    }
    held = FromHandle(hold);
    replaceable = deletion != INVALID_HANDLE_VALUE;
    return 0;
}

// Opens the earlier file, held until now, for writing over it from its start:
// it cannot be replaced, or not keeping its owner. A hidden file made for it
// goes.
int WriteInPlace(SystemFile::NewFile& file) {
    if (file.File != SystemFile::NoHandle) {
        CloseHandleOnce(file.File);
        DeleteFileW(file.Temporary.c_str());
        file.Temporary.clear();
    }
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

// Puts the written hidden file in the place of the earlier file with the
// system's own replacement, which keeps the earlier file's access control
// list, creation time and streams. The earlier file goes to a hidden backup
// name for the moment of the change, so that a replacement that fails half
// way can give it its name back; the backup is removed afterwards.
int ReplaceEarlierFile(SystemFile::NewFile& file) {
    std::filesystem::path backup;
    if (const int code = NewTemporaryName(file.Target, backup)) {
        return code;
    }
    if (ReplaceFileW(file.Target.c_str(), file.Temporary.c_str(), backup.c_str(), 0, nullptr,
                     nullptr)) {
        DeleteFileW(backup.c_str());
        return 0;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        MoveFileExW(backup.c_str(), file.Target.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    if (error == ERROR_UNABLE_TO_REMOVE_REPLACED) {
        // The earlier file is as it was; the reason is why it could not be
        // taken away, as opening it for deletion tells (another program has
        // it open, or it may not be deleted).
        const HANDLE probe = CreateFileW(file.Target.c_str(), DELETE, FILE_SHARE_READ, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            return LastErrorCode();
        }
        CloseHandle(probe);
    }
    return InOutErrorCode(error);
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
    std::filesystem::path target;
    if (const int code = CheckedPath(name, target)) {
        return code;
    }
    bool replaceable = true;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A new name; anything but a missing file (a missing folder, a name
        // the system cannot take) refuses it now.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            return InOutErrorCode(error);
        }
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return AccessDeniedCode;
    } else if (const int code = HoldEarlierFile(target, file.Earlier, replaceable)) {
        return code;
    }
    file.Target = target;
    int code = replaceable ? CreateTemporary(file) : AccessDeniedCode;
    // A replacement has the owner of the new file: where that is not the
    // earlier file's (another account's test in a folder every account may
    // write), the earlier file is written in place, as it is where its
    // folder takes no new file.
    if (code == 0 && file.Earlier != NoHandle &&
        !SameOwner(ToHandle(file.File), ToHandle(file.Earlier))) {
        code = AccessDeniedCode;
    }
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
                   error == ERROR_INVALID_PARAMETER || error == ERROR_CALL_NOT_IMPLEMENTED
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
        if (const int code = ReplaceEarlierFile(file)) {
            return code;
        }
    } else if (!MoveFileExW(file.Temporary.c_str(), file.Target.c_str(),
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
