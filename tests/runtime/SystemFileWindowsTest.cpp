// The Windows file calls: the system's own error codes, the names a save
// refuses, the sharing of a file being written or read, the replacement of the
// earlier file in one step keeping what it had, and names outside ASCII.

#include "runtime/SystemFileWindows.h"
#include "runtime/Exceptions.h"
#include "runtime/TemporaryFolder.h"
#include "runtime/TextFile.h"
#include "storage/TestFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace {

using WideNames = std::vector<std::wstring>;

// The environment variable that gives a child of this program the name it
// saves under until it is killed.
constexpr const wchar_t* SaveAndWaitVariable = L"ZET_SAVE_AND_WAIT";

// In a child started by the killed-save test, before any test runs: starts
// saving a test of several kilobytes under the name given, says so with a file
// "ready" beside it once part of the text is on the disk, and waits to be
// killed.
const bool SavingChild = [] {
    const wchar_t* name = _wgetenv(SaveAndWaitVariable);
    if (name == nullptr) {
        return false;
    }
    const std::filesystem::path target = name;
    TextFile file = TextFile::CreateReplacing(target);
    for (int line = 0; line < 64; ++line) {
        file.WriteLine(std::string(255, 'k'));
    }
    std::ofstream(target.parent_path() / "ready") << "ready";
    Sleep(INFINITE);
    return true;
}();

struct Mapping {
    unsigned long systemError;
    int code;
    std::string message;
};

void PrintTo(const Mapping& m, std::ostream* out) {
    *out << "system error " << m.systemError;
}

class InOutErrorCodeOf : public testing::TestWithParam<Mapping> {};

TEST_P(InOutErrorCodeOf, SystemErrorGivesCodeAndMessage) {
    const Mapping& mapping = GetParam();
    const int code = InOutErrorCode(mapping.systemError);
    EXPECT_EQ(code, mapping.code);
    EXPECT_EQ(EInOutError(code).Message(), mapping.message);
}

// The system's codes pass unchanged, 5 among them: on Windows it is a denied
// access, where errno 5 would be an I/O error.
INSTANTIATE_TEST_SUITE_P(Table, InOutErrorCodeOf,
                         testing::Values(Mapping{ERROR_FILE_NOT_FOUND, 2, "File not found"},
                                         Mapping{ERROR_PATH_NOT_FOUND, 3, "Invalid filename"},
                                         Mapping{ERROR_TOO_MANY_OPEN_FILES, 4,
                                                 "Too many open files"},
                                         Mapping{ERROR_ACCESS_DENIED, 5, "File access denied"},
                                         Mapping{ERROR_SHARING_VIOLATION, 32, "I/O error 32"},
                                         Mapping{ERROR_LOCK_VIOLATION, 33, "I/O error 33"},
                                         Mapping{ERROR_WRITE_PROTECT, 19, "I/O error 19"},
                                         Mapping{ERROR_CRC, 23, "I/O error 23"},
                                         Mapping{ERROR_INVALID_NAME, 123, "I/O error 123"},
                                         Mapping{ERROR_DISK_FULL, 101, "Disk full"},
                                         Mapping{ERROR_HANDLE_DISK_FULL, 101, "Disk full"},
                                         Mapping{ERROR_SUCCESS, 31, "I/O error 31"}));

// The name of `bytes` in the program's single-byte code page, as the system
// takes it.
std::filesystem::path FromWindows1251(const std::string& bytes) {
    std::wstring wide(bytes.size(), L'\0');
    const int length = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, bytes.data(),
                                           static_cast<int>(bytes.size()), wide.data(),
                                           static_cast<int>(wide.size()));
    wide.resize(static_cast<std::size_t>(length));
    return wide;
}

// The file open the way another program might open it; INVALID_HANDLE_VALUE,
// with GetLastError telling why, when the system refuses.
HANDLE OpenAsAnotherProgram(const std::filesystem::path& name, DWORD access, DWORD sharing) {
    return CreateFileW(name.c_str(), access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// The error code of the failure that `operation` raises, 0 if none.
template <typename Operation> int FailureCode(const Operation& operation) {
    try {
        operation();
    } catch (const EInOutError& error) {
        return error.ErrorCode;
    }
    return 0;
}

// The names in `folder` as the system gives them, sorted.
WideNames NamesIn(const std::filesystem::path& folder) {
    WideNames names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().native());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes of the file `name`.
std::string BytesOf(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Of the file `name`: the part of its security descriptor that `part` asks
// for (OWNER_SECURITY_INFORMATION, DACL_SECURITY_INFORMATION), in the
// system's text form; empty where the system tells none.
std::wstring SecurityOf(const std::filesystem::path& name, SECURITY_INFORMATION part) {
    const HANDLE file = CreateFileW(name.c_str(), READ_CONTROL,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring text;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, part, nullptr, nullptr, nullptr, nullptr,
                        &descriptor) == ERROR_SUCCESS) {
        LPWSTR converted = nullptr;
        if (ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, part,
                                                                 &converted, nullptr)) {
            text = converted;
            LocalFree(converted);
        }
        LocalFree(descriptor);
    }
    CloseHandle(file);
    return text;
}

// The system's number of the file `name` on its volume: the same file has the
// same number under any name.
std::uint64_t FileNumberOf(const std::filesystem::path& name) {
    const HANDLE file = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    BY_HANDLE_FILE_INFORMATION information{};
    GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    return (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
}

class WindowsFile : public testing::Test {
protected:
    std::filesystem::path Target() const { return folder_ / "test.zet"; }
    WideNames Names() const { return NamesIn(folder_.Path()); }

    // Saves the one line `text` as the target.
    void Save(std::string_view text) const {
        TextFile file = TextFile::CreateReplacing(Target());
        file.WriteLine(text);
        file.Close();
    }

    TemporaryFolder folder_;
};

TEST_F(WindowsFile, RefusalsCarryTheSystemsCodes) {
    folder_.Write("test.zet", "old\r\n");
    std::filesystem::create_directory(folder_ / "folder.zet");
    EXPECT_EQ(FailureCode([&] { TextFile::OpenForReading(folder_ / "missing.zet"); }), 2);
    EXPECT_EQ(FailureCode([&] { TextFile::OpenForReading(folder_ / "missing" / "a.zet"); }), 3);
    EXPECT_EQ(FailureCode([&] { TextFile::OpenForReading(folder_ / "folder.zet"); }), 5);
    EXPECT_EQ(FailureCode([&] { TextFile::OpenForReading(folder_ / "a?b.zet"); }), 123);
    // A device opens like a file but could be read for ever.
    EXPECT_EQ(FailureCode([&] { TextFile::OpenForReading("NUL"); }), 5);
    EXPECT_EQ(FailureCode([&] { TextFile::CreateReplacing(folder_ / "missing" / "a.zet"); }), 3);
    EXPECT_EQ(FailureCode([&] { TextFile::CreateReplacing(folder_ / "folder.zet"); }), 5);
    EXPECT_EQ(Names(), (WideNames{L"folder.zet", L"test.zet"}));
    EXPECT_EQ(folder_.Read("test.zet"), "old\r\n");
}

// Names that Windows would take for something else than a file of that name,
// or that it could not open again: each is refused with "Invalid filename"
// before anything is opened or written.
struct RefusedName {
    const wchar_t* name;
    // Whether the name lies in the test's folder; otherwise it is used as it
    // stands.
    bool inFolder;
};

void PrintTo(const RefusedName& refused, std::ostream* out) {
    *out << std::filesystem::path(refused.name).string();
}

class WindowsRefusedName : public testing::TestWithParam<RefusedName> {
protected:
    TemporaryFolder folder_;
};

TEST_P(WindowsRefusedName, IsInvalidAndNothingIsWritten) {
    const RefusedName& refused = GetParam();
    const std::filesystem::path name =
        refused.inFolder ? folder_.Path() / refused.name : std::filesystem::path(refused.name);
    try {
        TextFile file = TextFile::CreateReplacing(name);
        file.WriteLine("new");
        file.Close();
        FAIL() << "saved";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 3);
        EXPECT_EQ(error.Message(), "Invalid filename");
    }
    EXPECT_EQ(NamesIn(folder_.Path()), WideNames{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsRefusedName,
    testing::Values(
        // A ":" would name a hidden stream of another file.
        RefusedName{L"ab:c.zet", true},
        RefusedName{L"\u0422\u0435\u0441\u0442: \u0432\u043e\u043f\u0440\u043e\u0441 1.zet", true},
        RefusedName{L"quiz.zet:", true},
        // The devices, in any case, with an extension, with the dots and
        // blanks Windows drops, and as a folder of the name.
        RefusedName{L"NUL.zet", true}, RefusedName{L"nul.zet", true}, RefusedName{L"CON.zet", true},
        RefusedName{L"Con.zet", true}, RefusedName{L"COM1.zet", true},
        RefusedName{L"com9.zet", true}, RefusedName{L"COM0.zet", true},
        RefusedName{L"COM\u00B9.zet", true}, RefusedName{L"AUX.zet", true},
        RefusedName{L"prn.zet", true}, RefusedName{L"LPT1.zet", true},
        RefusedName{L"lpt9.zet", true}, RefusedName{L"nul.txt.zet", true},
        RefusedName{L"NUL .zet", true}, RefusedName{L"nul. .zet", true},
        RefusedName{L"nul\\quiz.zet", true}, RefusedName{L"NUL", false},
        RefusedName{L"nul.zet", false}, RefusedName{L"CON", false},
        RefusedName{L"\\\\.\\NUL", false}, RefusedName{L"\\\\.\\pipe\\quiz.zet", false},
        // The other characters no name may hold.
        RefusedName{L"a<b.zet", true}, RefusedName{L"a>b.zet", true},
        RefusedName{L"a\"b.zet", true}, RefusedName{L"a|b.zet", true},
        RefusedName{L"a?b.zet", true}, RefusedName{L"a*b.zet", true},
        RefusedName{L"a\u0001b.zet", true}, RefusedName{L"a\tb.zet", true},
        RefusedName{L"a\u001Fb.zet", true}));

// Names beside those of the devices are names like any other.
TEST_F(WindowsFile, NamesNearDevicesAreSaved) {
    const WideNames names = {L"COM10.zet", L"CONSOLE.zet", L"LPT.zet",
                             L"com.zet",   L"nula.zet",    L"xnul.zet"};
    for (const std::wstring& name : names) {
        TextFile file = TextFile::CreateReplacing(folder_.Path() / name);
        file.WriteLine("new");
        file.Close();
        TextFile reader = TextFile::OpenForReading(folder_.Path() / name);
        EXPECT_EQ(reader.ReadLine(), "new");
        reader.Close();
    }
    EXPECT_EQ(Names(), names);
}

// The full path of a save may be as long as MAX_PATH less its closing zero,
// the longest that Windows' own programs open again; one character more is
// refused.
TEST_F(WindowsFile, FullPathLongerThan259IsRefusedAndOneOf259IsSavedAndOpened) {
    std::wstring folder(MAX_PATH * 4, L'\0');
    folder.resize(GetFullPathNameW(folder_.Path().c_str(), static_cast<DWORD>(folder.size()),
                                   folder.data(), nullptr));
    ASSERT_LT(folder.size(), 200u);
    const std::size_t letters = 259 - folder.size() - 1 - 4;
    const std::filesystem::path longest = folder_.Path() / (std::wstring(letters, L'a') + L".zet");
    const std::filesystem::path tooLong =
        folder_.Path() / (std::wstring(letters + 1, L'b') + L".zet");
    ASSERT_EQ(folder.size() + 1 + longest.filename().native().size(), 259u);

    EXPECT_EQ(FailureCode([&] { TextFile::CreateReplacing(tooLong); }), 3);
    EXPECT_EQ(Names(), WideNames{});
    for (const char* text : {"first", "second"}) {
        TextFile file = TextFile::CreateReplacing(longest);
        file.WriteLine(text);
        file.Close();
    }
    TextFile reader = TextFile::OpenForReading(longest);
    EXPECT_EQ(reader.ReadLine(), "second");
    reader.Close();
    EXPECT_EQ(Names(), WideNames{longest.filename().native()});
}

// The hidden name of a save is new each time: no other account can foresee it
// and take it first.
TEST_F(WindowsFile, HiddenNameIsNewForEverySave) {
    WideNames hidden;
    for (int save = 0; save < 3; ++save) {
        TextFile file = TextFile::CreateReplacing(Target());
        file.WriteLine("new");
        for (const std::wstring& name : Names()) {
            if (name != L"test.zet") {
                hidden.push_back(name);
            }
        }
        file.Close();
    }
    ASSERT_EQ(hidden.size(), 3u);
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(std::unique(hidden.begin(), hidden.end()), hidden.end());
    EXPECT_EQ(Names(), WideNames{L"test.zet"});
}

TEST_F(WindowsFile, ReadOnlyFileIsRefusedAndKept) {
    folder_.Write("test.zet", "old\r\n");
    ASSERT_TRUE(SetFileAttributesW(Target().c_str(), FILE_ATTRIBUTE_READONLY));
    const HANDLE probe = OpenAsAnotherProgram(Target(), GENERIC_WRITE, FILE_SHARE_READ);
    if (probe != INVALID_HANDLE_VALUE) {
        CloseHandle(probe);
        SetFileAttributesW(Target().c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "the system lets this user write a read-only file (wine run by root)";
    }
    EXPECT_EQ(FailureCode([&] { TextFile::CreateReplacing(Target()); }), 5);
    SetFileAttributesW(Target().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(folder_.Read("test.zet"), "old\r\n");
    EXPECT_EQ(Names(), WideNames{L"test.zet"});
}

TEST_F(WindowsFile, FileBeingWrittenMayOnlyBeRead) {
    TextFile file = TextFile::CreateReplacing(Target());
    file.WriteLine("new");
    const WideNames names = Names();
    ASSERT_EQ(names.size(), 1u);
    const std::filesystem::path temporary = folder_.Path() / names[0];
    EXPECT_EQ(names[0].rfind(L".~", 0), 0u);
    EXPECT_NE(GetFileAttributesW(temporary.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);

    const HANDLE writer =
        OpenAsAnotherProgram(temporary, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    const HANDLE reader =
        OpenAsAnotherProgram(temporary, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);

    file.Close();
    EXPECT_EQ(folder_.Read("test.zet"), "new\r\n");
    EXPECT_EQ(Names(), WideNames{L"test.zet"});
    EXPECT_EQ(GetFileAttributesW(Target().c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(WindowsFile, ReplacedFileKeepsItsAttributes) {
    folder_.Write("test.zet", "old\r\n");
    ASSERT_TRUE(SetFileAttributesW(Target().c_str(), FILE_ATTRIBUTE_HIDDEN));
    if ((GetFileAttributesW(Target().c_str()) & FILE_ATTRIBUTE_HIDDEN) == 0) {
        GTEST_SKIP() << "this file system keeps no hidden attribute";
    }
    Save("new");
    EXPECT_EQ(folder_.Read("test.zet"), "new\r\n");
    EXPECT_NE(GetFileAttributesW(Target().c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    SetFileAttributesW(Target().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFile, LeftoverOfAnUnfinishedWriteIsTakenOver) {
    folder_.Write("test.zet", "old\r\n");
    std::wstring leftover;
    {
        TextFile file = TextFile::CreateReplacing(Target());
        file.WriteLine("new");
        const WideNames names = Names();
        ASSERT_EQ(names.size(), 2u);
        leftover = names[0] == L"test.zet" ? names[1] : names[0];
    }
    // What a write killed half-way leaves: its hidden file, part written.
    const HANDLE left = CreateFileW((folder_.Path() / leftover).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    ASSERT_NE(left, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(left, "ne", 2, &written, nullptr);
    CloseHandle(left);

    Save("newer");
    EXPECT_EQ(folder_.Read("test.zet"), "newer\r\n");
    EXPECT_EQ(Names(), WideNames{L"test.zet"});
}

TEST_F(WindowsFile, KilledSaveKeepsTheEarlierFileAndItsLeftoverIsTakenOver) {
    folder_.Write("test.zet", "old\r\n");
    std::wstring program(MAX_PATH, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
    std::wstring command = L"\"" + program + L"\"";
    SetEnvironmentVariableW(SaveAndWaitVariable, Target().c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    const bool started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &child);
    SetEnvironmentVariableW(SaveAndWaitVariable, nullptr);
    ASSERT_TRUE(started) << GetLastError();
    bool ready = false;
    for (int wait = 0; wait < 3000 && !ready; ++wait) {
        ready = std::filesystem::exists(folder_ / "ready");
        if (!ready && WaitForSingleObject(child.hProcess, 10) == WAIT_OBJECT_0) {
            break;
        }
    }
    TerminateProcess(child.hProcess, 9);
    WaitForSingleObject(child.hProcess, INFINITE);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    ASSERT_TRUE(ready) << "the child did not reach the middle of its save";

    // The earlier test is whole; the killed save's hidden file is left.
    EXPECT_EQ(folder_.Read("test.zet"), "old\r\n");
    EXPECT_EQ(Names().size(), 3u);
    Save("new");
    EXPECT_EQ(folder_.Read("test.zet"), "new\r\n");
    EXPECT_EQ(Names(), (WideNames{L"ready", L"test.zet"}));
}

TEST_F(WindowsFile, SecondWriterOfAFileBeingReplacedIsRefusedWith32) {
    folder_.Write("test.zet", "old\r\n");
    TextFile first = TextFile::CreateReplacing(Target());
    first.WriteLine("first");
    try {
        TextFile::CreateReplacing(Target());
        FAIL() << "a second writer got in";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 32);
        EXPECT_EQ(error.Message(), "I/O error 32");
    }
    const HANDLE writer = OpenAsAnotherProgram(Target(), GENERIC_WRITE, FILE_SHARE_READ);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    // Readers still see the earlier test until the new one takes its place.
    TextFile reader = TextFile::OpenForReading(Target());
    EXPECT_EQ(reader.ReadLine(), "old");
    reader.Close();

    first.Close();
    EXPECT_EQ(folder_.Read("test.zet"), "first\r\n");
    Save("second");
    EXPECT_EQ(folder_.Read("test.zet"), "second\r\n");
    EXPECT_EQ(Names(), WideNames{L"test.zet"});
}

TEST_F(WindowsFile, FileOpenForWritingElsewhereIsRefusedWith32) {
    folder_.Write("test.zet", "old\r\n");
    const HANDLE writer = OpenAsAnotherProgram(Target(), GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(FailureCode([&] { TextFile::CreateReplacing(Target()); }), 32);
    CloseHandle(writer);
    EXPECT_EQ(folder_.Read("test.zet"), "old\r\n");
    EXPECT_EQ(Names(), WideNames{L"test.zet"});
}

TEST_F(WindowsFile, FileBeingReadIsSharedWithReadersOnly) {
    folder_.Write("test.zet", "1\r\n");
    TextFile file = TextFile::OpenForReading(Target());
    const HANDLE reader = OpenAsAnotherProgram(Target(), GENERIC_READ, FILE_SHARE_READ);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    const HANDLE writer =
        OpenAsAnotherProgram(Target(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(FailureCode([&] { TextFile::CreateReplacing(Target()); }), 32);
    EXPECT_EQ(file.ReadLine(), "1");
    file.Close();
    EXPECT_EQ(Names(), WideNames{L"test.zet"});
}

TEST_F(WindowsFile, ReplaceThatFailsKeepsTheEarlierFileAndLeavesNoTemporary) {
    folder_.Write("test.zet", "old\r\n");
    TextFile file = TextFile::CreateReplacing(Target());
    file.WriteLine("new");
    // Another program reads the earlier file, and an open file cannot be
    // replaced.
    const HANDLE reader = OpenAsAnotherProgram(Target(), GENERIC_READ, FILE_SHARE_READ);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const int code = FailureCode([&] { file.Close(); });
    CloseHandle(reader);
    EXPECT_TRUE(code == 5 || code == 32) << code;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(folder_.Read("test.zet"), "old\r\n");
    EXPECT_EQ(Names(), WideNames{L"test.zet"});
}

TEST_F(WindowsFile, CyrillicNameReachesTheDiskAsItIs) {
    // "Тест.zet" in Windows-1251.
    const std::filesystem::path name = folder_.Path() / FromWindows1251("\xD2\xE5\xF1\xF2.zet");
    QuestionBank bank;
    bank.Store(Column::Question, 1, "\xC2\xEE\xEF\xF0\xEE\xF1");
    bank.Store(Column::Correct, 1, "2");
    for (int round = 0; round < 2; ++round) {
        TextFile file = CreateTestFile(name);
        WriteTestFile(std::move(file), 1, 2, bank);
    }
    EXPECT_EQ(Names(), WideNames{L"\u0422\u0435\u0441\u0442.zet"});

    LoadedTest test;
    QuestionBank read;
    ReadTestFile(name, test, read);
    EXPECT_EQ(test.TestQuestionCount, 1);
    EXPECT_EQ(read.Read(Column::Question, 1).Text(), "\xC2\xEE\xEF\xF0\xEE\xF1");
    EXPECT_EQ(read.Read(Column::Correct, 1).Text(), "2");
}

// In a folder that every account may write (as C:\Users\Public\Documents),
// another account's test that this one may write (the test run makes one,
// which needs root) is written in place: a replacement would be this
// account's, so it keeps its owner, its number, its attributes and its name.
TEST(WindowsSharedFolder, AnotherAccountsTestIsWrittenInPlaceKeepingOwnerAndAttributes) {
    const char* shared = std::getenv("ZET_SHARED_FOLDER");
    if (shared == nullptr || *shared == '\0') {
        GTEST_SKIP() << "no shared folder in ZET_SHARED_FOLDER; the test run makes one as root";
    }
    const std::filesystem::path folder = shared;
    const std::filesystem::path name = folder / "quiz.zet";
    TextFile::CreateReplacing(folder / "mine.zet").Close();
    const std::wstring owner = SecurityOf(name, OWNER_SECURITY_INFORMATION);
    ASSERT_FALSE(owner.empty());
    ASSERT_NE(owner, SecurityOf(folder / "mine.zet", OWNER_SECURITY_INFORMATION))
        << "the system shows this account's and the other account's files with one owner";
    std::filesystem::remove(folder / "mine.zet");
    const DWORD attributes = GetFileAttributesW(name.c_str());
    const std::uint64_t number = FileNumberOf(name);

    TextFile file = TextFile::CreateReplacing(name);
    for (int line = 0; line < 64; ++line) {
        file.WriteLine(std::string(255, 'n'));
    }
    file.Close();
    EXPECT_EQ(BytesOf(name).size(), 64u * 257u);
    EXPECT_EQ(SecurityOf(name, OWNER_SECURITY_INFORMATION), owner);
    EXPECT_EQ(GetFileAttributesW(name.c_str()), attributes);
    EXPECT_EQ(FileNumberOf(name), number);
    EXPECT_EQ(NamesIn(folder), WideNames{L"quiz.zet"});
}

// A file that may be written in a folder that takes no new file (the test run
// makes one, which needs root) is written over in place; a second writer is
// refused meanwhile.
TEST(WindowsLockedFolder, FileThatCannotBeReplacedIsWrittenInPlace) {
    const char* locked = std::getenv("ZET_LOCKED_FOLDER");
    if (locked == nullptr || *locked == '\0') {
        GTEST_SKIP() << "no locked folder in ZET_LOCKED_FOLDER; the test run makes one as root";
    }
    const std::filesystem::path name = std::filesystem::path(locked) / "quiz.zet";
    TextFile file = TextFile::CreateReplacing(name);
    EXPECT_EQ(FailureCode([&] { TextFile::CreateReplacing(name); }), 32);
    file.WriteLine("new");
    file.Close();
    EXPECT_EQ(BytesOf(name), "new\r\n");
    EXPECT_EQ(NamesIn(locked), WideNames{L"quiz.zet"});
}

// A save that fills the small disk the test run provides (64 kB; mounting it
// needs root) fails with "Disk full", the earlier test kept and nothing left.
TEST(WindowsSmallDisk, DiskThatFillsUpMidWriteKeepsTheEarlierFile) {
    const char* disk = std::getenv("ZET_SMALL_DISK");
    if (disk == nullptr || *disk == '\0') {
        GTEST_SKIP() << "no small disk in ZET_SMALL_DISK; the test run mounts one as root";
    }
    const std::filesystem::path folder = disk;
    const std::string earlier = "1\r\n2\r\nQ\r\nA\r\nB\r\n2\r\n";
    std::ofstream(folder / "quiz.zet", std::ios::binary) << earlier;

    // 255 questions with four answers of 255 bytes: about 390 kB.
    auto bank = std::make_unique<QuestionBank>();
    for (std::int32_t slot = 1; slot <= QuestionBank::SlotCount; ++slot) {
        for (const Column column : {Column::Question, Column::Answer1, Column::Answer2,
                                    Column::Answer3, Column::Answer4}) {
            bank->Store(column, slot, std::string(255, 'x'));
        }
        bank->Store(Column::Correct, slot, "1");
    }
    try {
        TextFile file = CreateTestFile(folder / "quiz.zet");
        WriteTestFile(std::move(file), QuestionBank::SlotCount, 4, *bank);
        FAIL() << "saved";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 101);
        EXPECT_EQ(error.Message(), "Disk full");
    }
    EXPECT_EQ(BytesOf(folder / "quiz.zet"), earlier);
    EXPECT_EQ(NamesIn(folder), WideNames{L"quiz.zet"});
    std::filesystem::remove(folder / "quiz.zet");
}

} // namespace
