// Saving a test when the file system refuses or gives way: a folder that does
// not exist, a folder that may not be written, a disk that fills up in the
// middle of the write, and the program killed in the middle of saving. In
// every case the earlier file of that name is left as it was and no partial
// or temporary file is left beside it.

#include "BigTest.h"
#include "FileAccess.h"
#include "runtime/Exceptions.h"
#include "runtime/TemporaryFolder.h"
#include "storage/TestFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

const std::string EarlierTest = "1\r\n2\r\nQ\r\nA\r\nB\r\n2\r\n";

TEST(SaveFailures, FolderThatDoesNotExistIsRefusedAndCreatesNothing) {
    TemporaryFolder folder;
    folder.Write("quiz.zet", EarlierTest);
    const int code = FailureCode([&] { SaveBigTest(folder / "missing" / "quiz.zet"); });
    EXPECT_EQ(code, 3);
    EXPECT_EQ(InOutErrorMessage(code), "Invalid filename");
    EXPECT_EQ(folder.Names(), Names{"quiz.zet"});
    EXPECT_EQ(folder.Read("quiz.zet"), EarlierTest);
}

ino_t InodeOf(const std::filesystem::path& name) {
    struct stat status {};
    stat(name.c_str(), &status);
    return status.st_ino;
}

// A folder "locked" in a new temporary folder that an ordinary user may read
// but not write, holding the earlier test "quiz.zet" with `fileMode`.
class LockedFolder : public testing::Test {
protected:
    void Lock(std::filesystem::perms fileMode, std::filesystem::perms folderMode) {
        std::filesystem::create_directory(locked_);
        parent_.Write("locked/quiz.zet", EarlierTest);
        std::filesystem::permissions(locked_ / "quiz.zet", fileMode);
        std::filesystem::permissions(locked_, folderMode);
    }

    // Saves the big test as locked/quiz.zet as an ordinary user; the code of
    // the failure, 0 if none, or -1 when the user is not refused to create
    // files there.
    int SaveAsOrdinaryUser() {
        OrdinaryUserFileAccess ordinaryUser;
        if (!CreatingIsRefused(locked_)) {
            return -1;
        }
        return FailureCode([&] { SaveBigTest(locked_ / "quiz.zet"); });
    }

    static constexpr auto ReadOnlyFolder =
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
        std::filesystem::perms::others_read | std::filesystem::perms::others_exec;

    TemporaryFolder parent_;
    std::filesystem::path locked_ = parent_ / "locked";
};

TEST_F(LockedFolder, FileThatMayNotBeWrittenIsRefusedAndKept) {
    Lock(std::filesystem::perms::owner_read | std::filesystem::perms::others_read, ReadOnlyFolder);
    const int code = SaveAsOrdinaryUser();
    if (code < 0) {
        GTEST_SKIP() << "the file system lets this user write into a read-only folder";
    }
    EXPECT_EQ(code, 5);
    EXPECT_EQ(InOutErrorMessage(code), "File access denied");
    EXPECT_EQ(parent_.Read("locked/quiz.zet"), EarlierTest);
    EXPECT_EQ(NamesIn(locked_), Names{"quiz.zet"});
}

// The folder keeps a file from being replaced, but the file itself may be
// written: it is written in place, as a plain save would.
TEST_F(LockedFolder, FileThatMayBeWrittenIsWrittenInPlace) {
    Lock(std::filesystem::perms::all, ReadOnlyFolder);
    // Longer than the new test, so that what is left of it must go.
    parent_.Write("locked/quiz.zet", std::string(1000000, 'x'));
    const ino_t inode = InodeOf(locked_ / "quiz.zet");
    const int code = SaveAsOrdinaryUser();
    if (code < 0) {
        GTEST_SKIP() << "the file system lets this user write into a read-only folder";
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(std::filesystem::file_size(locked_ / "quiz.zet"), BigTestSize);
    EXPECT_EQ(InodeOf(locked_ / "quiz.zet"), inode);
    EXPECT_EQ(NamesIn(locked_), Names{"quiz.zet"});
}

// In a folder open to all with the sticky bit, as /tmp is, only the owner of
// a file may replace it. A file of the folder's owner (root here) that may be
// written is written in place; one that may not is refused before anything
// changes. Files of other users there are refused in SharedFolderSaveTest.
TEST_F(LockedFolder, StickyFolderWritesItsOwnersFileInPlace) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a file of another user is made by root only";
    }
    Lock(std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
             std::filesystem::perms::group_read | std::filesystem::perms::group_write |
             std::filesystem::perms::others_read | std::filesystem::perms::others_write,
         std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    int code = 0;
    {
        OrdinaryUserFileAccess ordinaryUser;
        code = FailureCode([&] { SaveBigTest(locked_ / "quiz.zet"); });
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(std::filesystem::file_size(locked_ / "quiz.zet"), BigTestSize);
    EXPECT_EQ(NamesIn(locked_), Names{"quiz.zet"});
}

TEST_F(LockedFolder, StickyFolderRefusesItsOwnersReadOnlyFileAtCreation) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "a file of another user is made by root only";
    }
    Lock(std::filesystem::perms::owner_read | std::filesystem::perms::others_read,
         std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    int code = 0;
    {
        OrdinaryUserFileAccess ordinaryUser;
        code = FailureCode([&] { TextFile file = CreateTestFile(locked_ / "quiz.zet"); });
    }
    EXPECT_EQ(code, 5);
    EXPECT_EQ(parent_.Read("locked/quiz.zet"), EarlierTest);
    EXPECT_EQ(NamesIn(locked_), Names{"quiz.zet"});
}

// A file mounted over its name (a bind mount) can be written but no rename
// replaces it: it is written in place, and no failure comes after creation.
TEST(SaveFailures, FileMountedOverItsNameIsWrittenInPlace) {
    TemporaryFolder folder;
    folder.Write("source.zet", EarlierTest);
    folder.Write("quiz.zet", "");
    const std::filesystem::path mounted = folder / "quiz.zet";
    if (mount((folder / "source.zet").c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "no bind mount here (" << std::strerror(errno) << "); mounting needs root";
    }
    const int code = FailureCode([&] { SaveBigTest(mounted); });
    umount2(mounted.c_str(), MNT_DETACH);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(std::filesystem::file_size(folder / "source.zet"), BigTestSize);
    EXPECT_EQ(folder.Names(), (Names{"quiz.zet", "source.zet"}));
}

// Without /proc an unnamed file could never be linked into place: the save
// takes the hidden name instead, and succeeds.
TEST(SaveFailures, SaveWithoutProcSucceeds) {
    TemporaryFolder folder;
    folder.Write("quiz.zet", EarlierTest);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            umount2("/proc", MNT_DETACH) != 0) {
            _exit(2);
        }
        _exit(FailureCode([&] { SaveBigTest(folder / "quiz.zet"); }) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) {
        GTEST_SKIP() << "/proc cannot be taken away here; that needs root";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(std::filesystem::file_size(folder / "quiz.zet"), BigTestSize);
    EXPECT_EQ(folder.Names(), Names{"quiz.zet"});
}

class SmallDiskTest : public testing::Test {
protected:
    void SetUp() override {
        disk_ = std::make_unique<SmallDisk>(folder_ / "disk", 64 * 1024);
        if (!disk_->Mounted()) {
            GTEST_SKIP() << "no small disk can be mounted here (" << disk_->Error()
                         << "); mounting needs root";
        }
    }

    void TearDown() override { disk_.reset(); }

    Names DiskNames() const {
        Names names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_ / "disk")) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TemporaryFolder folder_;
    std::unique_ptr<SmallDisk> disk_;
};

TEST_F(SmallDiskTest, DiskThatFillsUpMidWriteKeepsTheEarlierFile) {
    folder_.Write("disk/quiz.zet", EarlierTest);
    const int code = FailureCode([&] { SaveBigTest(folder_ / "disk" / "quiz.zet"); });
    EXPECT_EQ(code, 101);
    EXPECT_EQ(InOutErrorMessage(code), "Disk full");
    EXPECT_EQ(folder_.Read("disk/quiz.zet"), EarlierTest);
    EXPECT_EQ(DiskNames(), Names{"quiz.zet"});

    // The failed write took its space and its file with it: a test that fits
    // is saved under the same name.
    QuestionBank small;
    small.Store(Column::Question, 1, "New");
    small.Store(Column::Correct, 1, "1");
    TextFile file = CreateTestFile(folder_ / "disk" / "quiz.zet");
    WriteTestFile(std::move(file), 1, 2, small);
    EXPECT_EQ(folder_.Read("disk/quiz.zet"), "1\r\n2\r\nNew\r\n\r\n\r\n1\r\n");
    EXPECT_EQ(DiskNames(), Names{"quiz.zet"});
}

TEST_F(SmallDiskTest, DiskFullForANewNameLeavesNoFile) {
    const int code = FailureCode([&] { SaveBigTest(folder_ / "disk" / "new.zet"); });
    EXPECT_EQ(code, 101);
    EXPECT_EQ(DiskNames(), Names{});
}

// The pipe on which a saving child says that it is in the middle of writing.
int ReadyPipe = -1;

// Runs in the child when its file reaches the size limit: the write has gone
// part of the way. It tells the parent and waits to be killed.
void StopMidWrite(int) {
    const char ready = 'k';
    [[maybe_unused]] const auto written = write(ReadyPipe, &ready, 1);
    for (;;) {
        pause();
    }
}

// Forks a child that saves the big test as `name` and is killed with SIGKILL
// once the file it writes has grown to 64 kB, about a sixth of the test.
void KillMidSave(const std::filesystem::path& name) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        ReadyPipe = ready[1];
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, StopMidWrite);
        try {
            SaveBigTest(name);
        } catch (...) {
        }
        // The save ended without reaching the limit: no kill happens.
        _exit(3);
    }
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    const bool midWrite = poll(&wait, 1, 30000) == 1 && (wait.revents & POLLIN) != 0;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    EXPECT_TRUE(midWrite) << "the child did not reach the middle of its write";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(SaveFailures, KilledMidSaveKeepsTheEarlierFileAndLeavesNoPartialFile) {
    TemporaryFolder folder;
    folder.Write("quiz.zet", EarlierTest);
    KillMidSave(folder / "quiz.zet");
    EXPECT_EQ(folder.Read("quiz.zet"), EarlierTest);
    EXPECT_EQ(folder.Names(), Names{"quiz.zet"});
}

TEST(SaveFailures, KilledMidSaveOfANewNameLeavesNoFile) {
    TemporaryFolder folder;
    KillMidSave(folder / "new.zet");
    EXPECT_EQ(folder.Names(), Names{});
}

TEST(SaveFailures, SaveAfterAKilledSaveReplacesTheEarlierFile) {
    TemporaryFolder folder;
    folder.Write("quiz.zet", EarlierTest);
    KillMidSave(folder / "quiz.zet");
    SaveBigTest(folder / "quiz.zet");
    EXPECT_EQ(std::filesystem::file_size(folder / "quiz.zet"), BigTestSize);
    EXPECT_EQ(folder.Names(), Names{"quiz.zet"});
}

} // namespace
