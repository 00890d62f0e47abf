#include "StartWindows.h"

#include <string>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace {

// The system's identity of the folder `name`: its volume and its number on
// that volume, which are the same under any of the folder's names (a short
// name, another case, a link); false where the folder cannot be opened.
bool FolderIdentity(const wchar_t* name, BY_HANDLE_FILE_INFORMATION& identity) {
    const HANDLE folder =
        CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool known = GetFileInformationByHandle(folder, &identity);
    CloseHandle(folder);
    return known;
}

// Whether the current folder is the one that holds this program's executable.
bool StartedInProgramFolder() {
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0) {
            return false;
        }
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);
    }
    const std::wstring::size_type separator = program.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return false;
    }
    program.resize(separator + 1);
    BY_HANDLE_FILE_INFORMATION programFolder{};
    BY_HANDLE_FILE_INFORMATION current{};
    return FolderIdentity(program.c_str(), programFolder) && FolderIdentity(L".", current) &&
           programFolder.dwVolumeSerialNumber == current.dwVolumeSerialNumber &&
           programFolder.nFileIndexHigh == current.nFileIndexHigh &&
           programFolder.nFileIndexLow == current.nFileIndexLow;
}

} // namespace

void AnnounceRunning() {
    // The handle stays open for the program's whole life; the system closes
    // it at the end, however the program ends.
    CreateMutexW(nullptr, FALSE, RunningMutexName);
}

void MoveToDocumentsFromProgramFolder() {
    if (!StartedInProgramFolder()) {
        return;
    }
    // The shell makes the folder where the user's settings name one that is
    // missing, as Explorer does when it opens it.
    PWSTR documents = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &documents))) {
        SetCurrentDirectoryW(documents);
    }
    CoTaskMemFree(documents);
}
