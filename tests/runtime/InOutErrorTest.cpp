/*
 * Checks that each way a name can fail to open for reading raises EInOutError with its own code
 * and message: 2 for a missing file, 3 for a path that leads through no folder, 5 for a folder or
 * an unreadable file. The tests build the obstacle in the fixture's folder and pass the name to
 * one shared helper.
 */
#include "runtime/Exceptions.h"
#include "runtime/TemporaryFolder.h"
#include "runtime/TextFile.h"

#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// Opening for reading, as a test is opened: each failure with its message.
class OpenForReading : public testing::Test {
protected:
    void ExpectRefused(const std::filesystem::path& name, int code, const std::string& message) {
        try {
            TextFile::OpenForReading(name);
            // Reached only when opening did not throw; an exception of another type passes the
            // handler below and fails the test as well.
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
    // Replaces all rights, leaving the owner write access only, so that the read is refused
    // although the file exists.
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
