/*
 * Checks how InOutErrorCode turns an errno value into the program's error code, and which message
 * EInOutError builds from that code. The errno values are passed in directly, so no real failure
 * has to be provoked. The file name matters for ENOENT, where the code depends on whether the
 * folder exists.
 */
#include "runtime/SystemFilePosix.h"
#include "runtime/Exceptions.h"
#include "runtime/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

struct Mapping {
    int errorNumber;
    // Whether the failed call was writing; EIO gives 29 when it was and 30 when not.
    bool writing;
    int code;
    std::string message;
};

void PrintTo(const Mapping& m, std::ostream* out) {
    *out << "errno " << m.errorNumber << (m.writing ? " writing" : " reading");
}

class InOutErrorCodeOf : public testing::TestWithParam<Mapping> {
protected:
    TemporaryFolder folder_;
};

// The name lies in an existing folder, so a missing file is only that.
TEST_P(InOutErrorCodeOf, SystemErrorGivesCodeAndMessage) {
    const Mapping& mapping = GetParam();
    const int code = InOutErrorCode(mapping.errorNumber, folder_ / "test.zet", mapping.writing);
    EXPECT_EQ(code, mapping.code);
    // The message is made from the code alone, so errors sharing a code, such as EACCES and EROFS,
    // read alike.
    EXPECT_EQ(EInOutError(code).Message(), mapping.message);
}

// Codes without a text of their own read "I/O error" and the number. EINVAL, EAGAIN and even 0
// give 31.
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
        Mapping{EDQUOT, true, 101, "Disk full"}, Mapping{EFBIG, true, 101, "Disk full"},
        Mapping{EBUSY, true, 32, "I/O error 32"}, Mapping{ETXTBSY, true, 32, "I/O error 32"},
        Mapping{EIO, false, 30, "I/O error 30"}, Mapping{EIO, true, 29, "I/O error 29"},
        Mapping{EINVAL, false, 31, "I/O error 31"}, Mapping{EAGAIN, true, 31, "I/O error 31"},
        Mapping{0, false, 31, "I/O error 31"}));

TEST(InOutErrorCode, MissingFileInMissingFolderIsAnInvalidName) {
    TemporaryFolder folder;
    EXPECT_EQ(InOutErrorCode(ENOENT, folder / "missing" / "test.zet", false), 3);
    EXPECT_EQ(InOutErrorCode(ENOENT, folder / "missing" / "test.zet", true), 3);
    // A bare name has an empty parent path, which must not be taken for a missing folder: the code
    // stays 2.
    EXPECT_EQ(InOutErrorCode(ENOENT, "test.zet", false), 2);
}

} // namespace
