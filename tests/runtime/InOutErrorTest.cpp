#include "runtime/Exceptions.h"
#include "runtime/TemporaryFolder.h"
#include "runtime/TextFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

struct Mapping {
    int errorNumber;
    bool writing;
    int code;
    std::string message;
};

void PrintTo(const Mapping& m, std::ostream* out) {
    *out << "errno " << m.errorNumber << (m.writing ? " writing" : " reading");
}

// A quota exceeded fills the disk too, where the system has quotas.
#ifdef EDQUOT
constexpr int QuotaExceeded = EDQUOT;
#else
constexpr int QuotaExceeded = ENOSPC;
#endif

class InOutErrorCodeOf : public testing::TestWithParam<Mapping> {
protected:
    TemporaryFolder folder_;
};

// The name lies in an existing folder, so a missing file is only that.
TEST_P(InOutErrorCodeOf, SystemErrorGivesCodeAndMessage) {
    const Mapping& mapping = GetParam();
    const int code = InOutErrorCode(mapping.errorNumber, folder_ / "test.zet", mapping.writing);
    EXPECT_EQ(code, mapping.code);
    EXPECT_EQ(EInOutError(code).Message(), mapping.message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, InOutErrorCodeOf,
    testing::Values(
        Mapping{ENOENT, false, 2, "File not found"}, Mapping{ENOENT, true, 2, "File not found"},
        Mapping{ENOTDIR, false, 3, "Invalid filename"},
        Mapping{ENAMETOOLONG, true, 3, "Invalid filename"},
        Mapping{EMFILE, false, 4, "Too many open files"},
        Mapping{ENFILE, true, 4, "Too many open files"},
        Mapping{EACCES, false, 5, "File access denied"},
        Mapping{EPERM, true, 5, "File access denied"},
        Mapping{EISDIR, false, 5, "File access denied"},
        Mapping{EROFS, true, 5, "File access denied"}, Mapping{ENOSPC, true, 101, "Disk full"},
        Mapping{QuotaExceeded, true, 101, "Disk full"}, Mapping{EFBIG, true, 101, "Disk full"},
        Mapping{EBUSY, true, 32, "I/O error 32"}, Mapping{ETXTBSY, true, 32, "I/O error 32"},
        Mapping{EIO, false, 30, "I/O error 30"}, Mapping{EIO, true, 29, "I/O error 29"},
        Mapping{EINVAL, false, 31, "I/O error 31"}, Mapping{EAGAIN, true, 31, "I/O error 31"},
        Mapping{0, false, 31, "I/O error 31"}));

TEST(InOutErrorCode, MissingFileInMissingFolderIsAnInvalidName) {
    TemporaryFolder folder;
    EXPECT_EQ(InOutErrorCode(ENOENT, folder / "missing" / "test.zet", false), 3);
    EXPECT_EQ(InOutErrorCode(ENOENT, folder / "missing" / "test.zet", true), 3);
    EXPECT_EQ(InOutErrorCode(ENOENT, "test.zet", false), 2);
}

// Opening for reading, as a test is opened: each failure with its message.
class OpenForReading : public testing::Test {
protected:
    void ExpectRefused(const std::filesystem::path& name, int code, const std::string& message) {
        try {
            TextFile::OpenForReading(name);
            FAIL() << name << " opened";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.ErrorCode, code);
            EXPECT_EQ(error.Message(), message);
        }
    }

    TemporaryFolder folder_;
};

TEST_F(OpenForReading, MissingFile) {
    ExpectRefused(folder_ / "missing.zet", 2, "File not found");
}

TEST_F(OpenForReading, MissingFolder) {
    ExpectRefused(folder_ / "missing" / "test.zet", 3, "Invalid filename");
}

TEST_F(OpenForReading, FileUsedAsAFolder) {
    folder_.Write("test.zet", "1\r\n");
    ExpectRefused(folder_ / "test.zet" / "inner.zet", 3, "Invalid filename");
}

TEST_F(OpenForReading, FolderInsteadOfAFile) {
    std::filesystem::create_directory(folder_ / "folder.zet");
    ExpectRefused(folder_ / "folder.zet", 5, "File access denied");
}

#ifndef _WIN32
TEST_F(OpenForReading, FileWithoutReadAccess) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "access rights do not bind the superuser";
    }
    folder_.Write("test.zet", "1\r\n");
    std::filesystem::permissions(folder_ / "test.zet", std::filesystem::perms::owner_write);
    ExpectRefused(folder_ / "test.zet", 5, "File access denied");
}
#endif

TEST_F(OpenForReading, ExistingFileIsSharedWithOtherReaders) {
    folder_.Write("test.zet", "1\r\n2\r\n");
    TextFile first = TextFile::OpenForReading(folder_ / "test.zet");
    TextFile second = TextFile::OpenForReading(folder_ / "test.zet");
    EXPECT_EQ(first.ReadLine(), "1");
    EXPECT_EQ(second.ReadLine(), "1");
    EXPECT_EQ(first.ReadLine(), "2");
}

} // namespace
