// Saving on a machine others use too. In a sticky folder that others may
// write, as /tmp, a link or a file that another user put there under the
// test's name decides neither where the test goes nor who may read it; only
// regular files are saved over; and a file written in place keeps its
// earlier test when the new one does not fit. Every case runs on both write
// paths, and holds whatever the machine's fs.protected_* settings are: the
// save keeps these rules itself.

#include "BigTest.h"
#include "FileAccess.h"
#include "runtime/AccessList.h"
#include "runtime/FileSizeLimit.h"
#include "runtime/SystemFilePosix.h"
#include "runtime/TemporaryFolder.h"
#include "runtime/TextFile.h"

#include "runtime/KilledSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// While set, the next opening of an existing file named quiz.zet for writing
// first renames this entry over it: another user's swap between the save's
// check of the name and its opening of the file.
std::filesystem::path SwappedInBeforeOpening;

} // namespace

// This program's openat comes here first.
extern "C" int openat(int folder, const char* name, int flags, ...) {
    static const auto system =
        reinterpret_cast<int (*)(int, const char*, int, ...)>(dlsym(RTLD_NEXT, "openat"));
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = static_cast<mode_t>(va_arg(arguments, int));
        va_end(arguments);
    }
    if (!SwappedInBeforeOpening.empty() && std::string_view(name) == "quiz.zet" &&
        (flags & O_ACCMODE) == O_WRONLY && (flags & O_CREAT) == 0) {
        const std::filesystem::path swapped = std::exchange(SwappedInBeforeOpening, {});
        renameat(AT_FDCWD, swapped.c_str(), folder, name);
    }
    return system(folder, name, flags, mode);
}

namespace {

using Names = std::vector<std::string>;

const std::string EarlierTest = "1\r\n2\r\nQ\r\nA\r\nB\r\n2\r\n";
const std::string PrivateText = "the answers\n";

// A user id that no account has: another user of the machine, neither the
// one who saves ("nobody") nor the shared folder's owner (root).
constexpr uid_t AnotherUser = 65533;

// Whether `file` in `folder` holds exactly `text`; a failure tells only how
// much it holds, not the 390 kB of a big test.
testing::AssertionResult Holds(const TemporaryFolder& folder, const std::string& file,
                               const std::string& text) {
    const std::string held = folder.Read(file);
    if (held == text) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << file << " holds " << held.size() << " other bytes";
}

struct stat StatusOf(const std::filesystem::path& name) {
    struct stat status {};
    lstat(name.c_str(), &status);
    return status;
}

// Sees every opening of the file `name` from its making on: an opening for
// reading or writing, a write, a close after writing.
class OpeningWatch {
public:
    explicit OpeningWatch(const std::filesystem::path& name)
        : watch_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        EXPECT_GE(watch_, 0);
        EXPECT_GE(inotify_add_watch(watch_, name.c_str(), IN_OPEN | IN_MODIFY | IN_CLOSE_WRITE), 0);
    }
    ~OpeningWatch() { close(watch_); }
    OpeningWatch(const OpeningWatch&) = delete;
    OpeningWatch& operator=(const OpeningWatch&) = delete;

    // Whether anything opened the file since the watch began.
    bool Opened() const {
        alignas(inotify_event) char events[4096];
        return read(watch_, events, sizeof events) > 0;
    }

private:
    int watch_;
};

// The seconds a save is given in which to fail at once: long enough for any
// loaded machine, short beside a save that waits for ever.
constexpr int SecondsToFail = 10;

// The code of the save of the big test as `name`, made in a child process
// that is killed unless it ends within `SecondsToFail`; -1 when it was killed.
int SaveCodeWithinBound(const std::filesystem::path& name) {
    int result[2];
    if (pipe2(result, O_CLOEXEC) != 0) {
        return -2;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(result[0]);
        const int code = FailureCode([&] { SaveBigTest(name); });
        _exit(write(result[1], &code, sizeof code) == static_cast<ssize_t>(sizeof code) ? 0 : 1);
    }
    close(result[1]);
    pollfd answer{result[0], POLLIN, 0};
    int code = -1;
    if (child < 0 || poll(&answer, 1, SecondsToFail * 1000) != 1 ||
        read(result[0], &code, sizeof code) != static_cast<ssize_t>(sizeof code)) {
        code = -1;
    }
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(result[0]);
    return code;
}

// While it lives, the folder `folder` is append-only (`chattr +a`): files
// may be added to it, but none of its names removed or replaced, not even by
// root. Set() says whether the file system and this user could set that.
class AppendOnlyFolder {
public:
    explicit AppendOnlyFolder(const std::filesystem::path& folder)
        : folder_(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        int flags = 0;
        if (folder_ >= 0 && ioctl(folder_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_APPEND_FL;
            set_ = ioctl(folder_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~AppendOnlyFolder() {
        int flags = 0;
        if (set_ && ioctl(folder_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_APPEND_FL;
            ioctl(folder_, FS_IOC_SETFLAGS, &flags);
        }
        if (folder_ >= 0) {
            close(folder_);
        }
    }
    AppendOnlyFolder(const AppendOnlyFolder&) = delete;
    AppendOnlyFolder& operator=(const AppendOnlyFolder&) = delete;

    bool Set() const { return set_; }

private:
    int folder_;
    bool set_ = false;
};

// Each test runs with the write path of its parameter: true for the file
// without a name, false for the hidden temporary name.
class SharedFolderSave : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { UseUnnamedFiles(GetParam()); }
    void TearDown() override { UseUnnamedFiles(true); }

    // A new case folder holding "shared", a folder of root's with
    // `sharedMode` (by default sticky and open to all, as /tmp) and the group
    // of "nobody", and "private", a folder that only "nobody" may enter,
    // holding nobody's private file "answers".
    std::filesystem::path MakeCase(mode_t sharedMode) {
        const std::filesystem::path place = folder_ / std::to_string(++cases_);
        std::filesystem::create_directories(place / "shared");
        EXPECT_EQ(chown((place / "shared").c_str(), 0, NobodyGroup), 0);
        EXPECT_EQ(chmod((place / "shared").c_str(), sharedMode), 0);
        std::filesystem::create_directory(place / "private");
        folder_.Write(std::to_string(cases_) + "/private/answers", PrivateText);
        for (const char* name : {"private/answers", "private"}) {
            EXPECT_EQ(chown((place / name).c_str(), NobodyUser, NobodyGroup), 0);
            EXPECT_EQ(chmod((place / name).c_str(), 0700), 0);
        }
        return place;
    }

    // A new case folder holding the earlier test "quiz.zet", both of the
    // ordinary user's (nobody's, when root runs the tests).
    std::filesystem::path MakeOwnTestCase() {
        const std::filesystem::path place = folder_ / std::to_string(++cases_);
        std::filesystem::create_directory(place);
        folder_.Write(std::to_string(cases_) + "/quiz.zet", EarlierTest);
        if (geteuid() == 0) {
            EXPECT_EQ(chown(place.c_str(), NobodyUser, NobodyGroup), 0);
            EXPECT_EQ(chown((place / "quiz.zet").c_str(), NobodyUser, NobodyGroup), 0);
        }
        return place;
    }

    // The save of the big test as `name` by the user "nobody".
    static int SaveAsNobody(const std::filesystem::path& name) {
        OrdinaryUserFileAccess nobody;
        return FailureCode([&] { SaveBigTest(name); });
    }

    TemporaryFolder folder_;
    int cases_ = 0;
};

enum class Outcome { Refused, Followed };

// A link named quiz.zet in the shared folder, owned by `Owner`, leading to
// `LeadsTo` in the private folder.
struct PlantedLink {
    const char* Case;
    mode_t SharedMode;
    uid_t Owner;
    const char* LeadsTo;
    Outcome Expected;
};

// Another user's link is never followed out of a sticky folder open to
// others: not to a private file, which the save would overwrite, nor to a
// missing name, which it would create. The saver's own link and the folder
// owner's are followed, and so is any link in a folder without the sticky
// bit or one that only a group may write to.
TEST_P(SharedFolderSave, LinkOfAnotherUserIsNotFollowed) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "links and files of other users are made by root only";
    }
    const PlantedLink links[] = {
        {"another user's link to a private file", 01777, AnotherUser, "answers", Outcome::Refused},
        {"another user's link to a new name", 01777, AnotherUser, "new.zet", Outcome::Refused},
        {"another user's link in a sticky folder of a group", 01770, AnotherUser, "answers",
         Outcome::Followed},
        {"the saver's own link", 01777, NobodyUser, "answers", Outcome::Followed},
        {"the folder owner's link", 01777, 0, "answers", Outcome::Followed},
        {"another user's link in a folder without the sticky bit", 0777, AnotherUser, "answers",
         Outcome::Followed},
    };
    for (const PlantedLink& link : links) {
        SCOPED_TRACE(link.Case);
        const std::filesystem::path place = MakeCase(link.SharedMode);
        const std::filesystem::path name = place / "shared" / "quiz.zet";
        std::filesystem::create_symlink(place / "private" / link.LeadsTo, name);
        ASSERT_EQ(lchown(name.c_str(), link.Owner, NobodyGroup), 0);
        const int code = SaveAsNobody(name);
        EXPECT_TRUE(S_ISLNK(StatusOf(name).st_mode));
        EXPECT_EQ(NamesIn(place / "shared"), Names{"quiz.zet"});
        const std::filesystem::path reached = place / "private" / link.LeadsTo;
        if (link.Expected == Outcome::Refused) {
            EXPECT_EQ(code, 5);
            EXPECT_EQ(InOutErrorMessage(code), "File access denied");
            EXPECT_TRUE(Holds(folder_, std::to_string(cases_) + "/private/answers", PrivateText));
            EXPECT_EQ(NamesIn(place / "private"), Names{"answers"});
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(std::filesystem::file_size(reached), BigTestSize);
        }
    }
}

enum class Landing { Refused, InPlace, Replaced };

// A file named quiz.zet in the shared folder, owned by `Owner` and `Group`,
// with `Mode`, an access control list `Acl` (in setfacl's terms, or none) and,
// with `Linked`, a second hard link outside the shared folder.
struct PlantedFile {
    const char* Case;
    mode_t SharedMode;
    uid_t Owner;
    gid_t Group;
    mode_t Mode;
    const char* Acl;
    bool Linked;
    Landing Expected;
};

// The file of the test's name decides how a save by "nobody" lands, and it
// keeps its owner and group and whom it lets in. A file another user left in
// a sticky folder open to others, writable by all, is a trap: a test saved
// into it would stay that user's to read and change. It is refused, and so is
// the folder owner's file there when it has a second link, which another
// user may have made to read the test through it. The folder owner's file
// of one link is written in place, as no rename may replace it, and the
// saver's own is replaced. A file of another user that the saver may write
// (through its group or an access control list), or the saver's own of a
// group the saver is not in, would lose its owner or group to a replacement:
// it is written in place.
TEST_P(SharedFolderSave, FileOfTheNameKeepsItsOwnerGroupAndAccess) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "links and files of other users are made by root only";
    }
    const PlantedFile files[] = {
        {"another user's file open to all", 01777, AnotherUser, NobodyGroup, 0666, nullptr, false,
         Landing::Refused},
        {"another user's file in a sticky folder of a group", 01770, AnotherUser, NobodyGroup, 0666,
         nullptr, false, Landing::InPlace},
        {"the folder owner's file open to all", 01777, 0, NobodyGroup, 0666, nullptr, false,
         Landing::InPlace},
        {"the folder owner's file open to all, with a second link", 01777, 0, NobodyGroup, 0666,
         nullptr, true, Landing::Refused},
        {"the saver's own file", 01777, NobodyUser, NobodyGroup, 0644, nullptr, false,
         Landing::Replaced},
        {"the saver's own file, with a second link", 01777, NobodyUser, NobodyGroup, 0644, nullptr,
         true, Landing::Replaced},
        {"another user's file that the saver's group may write", 0770, AnotherUser, NobodyGroup,
         0660, nullptr, false, Landing::InPlace},
        {"another user's file that a list lets the saver write", 0770, AnotherUser, AnotherUser,
         0640, "u:65534:rw", false, Landing::InPlace},
        {"the saver's own file of a group the saver is not in", 0770, NobodyUser, AnotherUser, 0640,
         nullptr, false, Landing::InPlace},
    };
    for (const PlantedFile& file : files) {
        SCOPED_TRACE(file.Case);
        const std::filesystem::path place = MakeCase(file.SharedMode);
        const std::filesystem::path name = place / "shared" / "quiz.zet";
        folder_.Write(std::to_string(cases_) + "/shared/quiz.zet", EarlierTest);
        ASSERT_EQ(chown(name.c_str(), file.Owner, file.Group), 0);
        ASSERT_EQ(chmod(name.c_str(), file.Mode), 0);
        if (file.Acl != nullptr &&
            std::system(
                ("setfacl -m " + std::string(file.Acl) + " '" + name.string() + "'").c_str()) !=
                0) {
            GTEST_SKIP() << "no access control lists here (or no setfacl)";
        }
        if (file.Linked) {
            ASSERT_EQ(link(name.c_str(), (place / "linked.zet").c_str()), 0);
        }
        const struct stat earlier = StatusOf(name);
        const std::string access = AccessListOf(name);
        const int code = SaveAsNobody(name);
        const struct stat now = StatusOf(name);
        EXPECT_EQ(NamesIn(place / "shared"), Names{"quiz.zet"});
        EXPECT_EQ(now.st_uid, file.Owner);
        EXPECT_EQ(now.st_gid, file.Group);
        EXPECT_EQ(AccessListOf(name), access);
        if (file.Linked) {
            EXPECT_TRUE(Holds(folder_, std::to_string(cases_) + "/linked.zet", EarlierTest));
        }
        if (file.Expected == Landing::Refused) {
            EXPECT_EQ(code, 5);
            EXPECT_EQ(InOutErrorMessage(code), "File access denied");
            EXPECT_TRUE(Holds(folder_, std::to_string(cases_) + "/shared/quiz.zet", EarlierTest));
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(std::filesystem::file_size(name), BigTestSize);
            EXPECT_EQ(now.st_ino == earlier.st_ino, file.Expected == Landing::InPlace);
        }
    }
}

// What stands under the test's name in place of a regular file.
struct OddEntry {
    const char* Case;
    bool Device;
    bool ThroughLink;
};

// A save replaces regular files only: a named pipe or a device node under
// the name, or at the end of a link, stays what it is, and is refused
// before it is opened: opening a device can act on it, and a program reading
// the pipe would see a writer come. A reader is kept on the pipe, so that an
// opening would not fail for want of one.
TEST_P(SharedFolderSave, OnlyRegularFilesAreSavedOver) {
    const OddEntry entries[] = {
        {"a named pipe", false, false},
        {"a link to a named pipe", false, true},
        {"a device node", true, false},
        {"a link to a device node", true, true},
    };
    for (const OddEntry& entry : entries) {
        SCOPED_TRACE(entry.Case);
        const std::filesystem::path place = folder_ / std::to_string(++cases_);
        std::filesystem::create_directory(place);
        const std::filesystem::path node = place / (entry.ThroughLink ? "node" : "quiz.zet");
        // The device is the one /dev/null is, which nothing harms.
        const int made = entry.Device ? mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3))
                                      : mkfifo(node.c_str(), 0666);
        if (made != 0) {
            ASSERT_TRUE(entry.Device) << "no named pipe can be made here";
            std::cout << "Left out, as a device node is made by root only: " << entry.Case << '\n';
            continue;
        }
        if (entry.ThroughLink) {
            std::filesystem::create_symlink("node", place / "quiz.zet");
        }
        const int reader = entry.Device ? -1 : open(node.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_TRUE(entry.Device || reader >= 0);
        const Names names = NamesIn(place);
        int code = 0;
        {
            const OpeningWatch watch(node);
            code = FailureCode([&] { SaveBigTest(place / "quiz.zet"); });
            EXPECT_FALSE(watch.Opened());
        }
        if (reader >= 0) {
            close(reader);
        }
        EXPECT_EQ(code, 5);
        const mode_t type = StatusOf(node).st_mode & S_IFMT;
        EXPECT_EQ(type, entry.Device ? mode_t{S_IFCHR} : mode_t{S_IFIFO});
        EXPECT_EQ(NamesIn(place), names);
    }
}

enum class Swapped { NamedPipe, NamedPipeWithoutReader, Link, OtherFile };

// What another user renames over the test between the save's check of its
// name and its opening of the file.
struct SwappedEntry {
    const char* Case;
    Swapped Entry;
};

// The save opens only the file it checked. A named pipe put in its place
// is not the file checked, with a reader or without one, whose opening would
// wait for ever for a reader to come; a link would lead elsewhere, and another
// file was not checked: each is refused at once, and stays as it is. Each
// save runs in a child given seconds to end, so that one that waits fails
// instead of holding the suite.
TEST_P(SharedFolderSave, EarlierFileSwappedAfterItsCheckIsRefused) {
    const SwappedEntry entries[] = {
        {"a named pipe with a reader", Swapped::NamedPipe},
        {"a named pipe without a reader", Swapped::NamedPipeWithoutReader},
        {"a link to a private file", Swapped::Link},
        {"another regular file", Swapped::OtherFile},
    };
    for (const SwappedEntry& entry : entries) {
        SCOPED_TRACE(entry.Case);
        const std::filesystem::path place = folder_ / std::to_string(++cases_);
        std::filesystem::create_directory(place);
        folder_.Write(std::to_string(cases_) + "/quiz.zet", EarlierTest);
        folder_.Write(std::to_string(cases_) + "/private", PrivateText);
        const std::filesystem::path swapped = place / "swapped";
        int reader = -1;
        switch (entry.Entry) {
        case Swapped::NamedPipe:
            ASSERT_EQ(mkfifo(swapped.c_str(), 0666), 0);
            reader = open(swapped.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
            break;
        case Swapped::NamedPipeWithoutReader:
            ASSERT_EQ(mkfifo(swapped.c_str(), 0666), 0);
            break;
        case Swapped::Link:
            std::filesystem::create_symlink(place / "private", swapped);
            break;
        case Swapped::OtherFile:
            folder_.Write(std::to_string(cases_) + "/swapped", PrivateText);
            break;
        }
        const struct stat planted = StatusOf(swapped);
        SwappedInBeforeOpening = swapped;
        const int code = SaveCodeWithinBound(place / "quiz.zet");
        SwappedInBeforeOpening.clear();
        EXPECT_NE(code, -1) << "the save still waited after " << SecondsToFail << " seconds";
        if (reader >= 0) {
            close(reader);
        }
        EXPECT_EQ(code, 5);
        EXPECT_EQ(InOutErrorMessage(code), "File access denied");
        const struct stat now = StatusOf(place / "quiz.zet");
        EXPECT_EQ(now.st_ino, planted.st_ino);
        EXPECT_EQ(now.st_mode, planted.st_mode);
        EXPECT_TRUE(Holds(folder_, std::to_string(cases_) + "/private", PrivateText));
        EXPECT_EQ(NamesIn(place), (Names{"private", "quiz.zet"}));
    }
}

// The hidden names a save writes under before it takes the test's name.
Names HiddenNamesIn(const std::filesystem::path& folder) {
    Names hidden;
    for (const std::string& name : NamesIn(folder)) {
        if (name.starts_with(".")) {
            hidden.push_back(name);
        }
    }
    return hidden;
}

// Another user who knows the hidden names of a save over quiz.zet (those of
// sixteen saves at once, seen in a folder of that user's own) takes them all
// in a shared folder beforehand: root's save there still succeeds, under
// names no one could foresee, and leaves the other user's files alone.
// Then root's saves over that user's test are killed midway, twenty times:
// the leftovers, which belong to that user as the test does, are the save's
// own all the same, and the next save removes them.
TEST_P(SharedFolderSave, NamesOthersTookAndLeftoversOfKilledSavesStopNoSave) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "files of other users are made by root only";
    }
    for (const uid_t other : {NobodyUser, AnotherUser}) {
        SCOPED_TRACE("the other user " + std::to_string(other));
        const std::filesystem::path seen = folder_ / std::to_string(++cases_);
        std::filesystem::create_directory(seen);
        Names names;
        {
            UseUnnamedFiles(false);
            std::vector<TextFile> saves;
            for (int save = 0; save < 16; ++save) {
                saves.push_back(TextFile::CreateReplacing(seen / "quiz.zet"));
            }
            names = HiddenNamesIn(seen);
            UseUnnamedFiles(GetParam());
        }
        ASSERT_EQ(names.size(), 16u);

        const std::filesystem::path place = MakeCase(01777);
        const std::filesystem::path shared = place / "shared";
        folder_.Write(std::to_string(cases_) + "/shared/quiz.zet", EarlierTest);
        for (const std::string& name : names) {
            folder_.Write(std::to_string(cases_) + "/shared/" + name, PrivateText);
            ASSERT_EQ(chown((shared / name).c_str(), other, other), 0);
            ASSERT_EQ(chmod((shared / name).c_str(), 0600), 0);
        }
        EXPECT_EQ(FailureCode([&] { SaveBigTest(shared / "quiz.zet"); }), 0);
        EXPECT_EQ(std::filesystem::file_size(shared / "quiz.zet"), BigTestSize);
        EXPECT_EQ(HiddenNamesIn(shared), names);
        for (const std::string& name : names) {
            EXPECT_TRUE(Holds(folder_, std::to_string(cases_) + "/shared/" + name, PrivateText));
        }

        // The other user's test in a folder that all may write, without the
        // sticky bit, so that root may replace it.
        const std::filesystem::path open = MakeCase(0777) / "shared";
        folder_.Write(std::to_string(cases_) + "/shared/quiz.zet", EarlierTest);
        ASSERT_EQ(chown((open / "quiz.zet").c_str(), other, other), 0);
        for (int kill = 0; kill < 20; ++kill) {
            KillMidSave(open / "quiz.zet");
        }
        EXPECT_LE(HiddenNamesIn(open).size(), 1u);
        EXPECT_EQ(FailureCode([&] { SaveBigTest(open / "quiz.zet"); }), 0);
        EXPECT_EQ(NamesIn(open), Names{"quiz.zet"});
        EXPECT_EQ(StatusOf(open / "quiz.zet").st_uid, other);
    }
}

// The ways a disk has no room for a test written in place.
struct NoRoom {
    const char* Case;
    bool Disk;
    DiskKind Kind;
    std::size_t Bytes;
};

// A file that may be written in a folder that may not is written in place.
// The room for the whole new test is taken before its first byte is written,
// so when there is none (a full disk, a file-size limit) the earlier test
// stays whole. Where the file system cannot reserve room (ext2 here), the
// file is grown to the new length before a byte of the earlier test is
// written over, and cut back to it when the disk fills up. The new text,
// about 390 kB, fits neither disk nor the 64 kB limit; a smaller one that
// is longer than the earlier test fits, and is then held exactly.
TEST_P(SharedFolderSave, FileWrittenInPlaceKeepsItsTestWhenTheNewOneDoesNotFit) {
    const NoRoom cases[] = {
        {"a full disk", true, DiskKind::Tmpfs, 64 * 1024},
        {"a full disk that cannot reserve room", true, DiskKind::Ext2, 128 * 1024},
        {"a file-size limit", false, DiskKind::Tmpfs, 64 * 1024},
    };
    for (const NoRoom& room : cases) {
        SCOPED_TRACE(room.Case);
        const std::filesystem::path place = folder_ / std::to_string(++cases_);
        std::filesystem::create_directory(place);
        std::unique_ptr<SmallDisk> disk;
        if (room.Disk) {
            disk = std::make_unique<SmallDisk>(place, room.Bytes, room.Kind);
            if (!disk->Mounted()) {
                std::cout << "Left out, as no small disk can be mounted here (" << disk->Error()
                          << "); mounting needs root: " << room.Case << '\n';
                continue;
            }
        }
        folder_.Write(std::to_string(cases_) + "/quiz.zet", EarlierTest);
        ASSERT_EQ(chmod((place / "quiz.zet").c_str(), 0666), 0);
        ASSERT_EQ(chmod(place.c_str(), 0555), 0);
        const ino_t inode = StatusOf(place / "quiz.zet").st_ino;
        const std::string fits(100, 'f');
        int code = 0;
        int smallerCode = 0;
        {
            OrdinaryUserFileAccess ordinaryUser;
            ASSERT_TRUE(CreatingIsRefused(place)) << "this user may write into a read-only folder";
            std::unique_ptr<FileSizeLimit> limit;
            if (!room.Disk) {
                limit = std::make_unique<FileSizeLimit>(room.Bytes);
            }
            code = FailureCode([&] { SaveBigTest(place / "quiz.zet"); });
            EXPECT_TRUE(Holds(folder_, std::to_string(cases_) + "/quiz.zet", EarlierTest));
            smallerCode = FailureCode([&] {
                TextFile file = TextFile::CreateReplacing(place / "quiz.zet");
                for (int line = 0; line < 100; ++line) {
                    file.WriteLine(fits);
                }
                file.Close();
            });
        }
        EXPECT_EQ(code, 101);
        EXPECT_EQ(InOutErrorMessage(code), "Disk full");
        EXPECT_EQ(smallerCode, 0);
        std::string smaller;
        for (int line = 0; line < 100; ++line) {
            smaller += fits + "\r\n";
        }
        EXPECT_TRUE(Holds(folder_, std::to_string(cases_) + "/quiz.zet", smaller));
        EXPECT_EQ(StatusOf(place / "quiz.zet").st_ino, inode);
        EXPECT_EQ(NamesIn(place), Names{"quiz.zet"});
        chmod(place.c_str(), 0755);
    }
}

// Root may replace any user's test in a sticky folder, whoever owns the
// folder: a test of "nobody" in a sticky folder of a third user's group is
// replaced, not written in place, and keeps its owner, group and mode. (In a
// sticky folder open to all, such a file is refused as one another user may
// have planted, above.)
TEST_P(SharedFolderSave, RootReplacesAnotherUsersTestInAThirdUsersStickyFolder) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "root's save is made by root only";
    }
    const std::filesystem::path place = folder_ / "sticky";
    std::filesystem::create_directory(place);
    ASSERT_EQ(chown(place.c_str(), AnotherUser, AnotherUser), 0);
    ASSERT_EQ(chmod(place.c_str(), 01770), 0);
    folder_.Write("sticky/quiz.zet", EarlierTest);
    ASSERT_EQ(chown((place / "quiz.zet").c_str(), NobodyUser, NobodyGroup), 0);
    ASSERT_EQ(chmod((place / "quiz.zet").c_str(), 0640), 0);
    const struct stat earlier = StatusOf(place / "quiz.zet");
    EXPECT_EQ(FailureCode([&] { SaveBigTest(place / "quiz.zet"); }), 0);
    const struct stat now = StatusOf(place / "quiz.zet");
    EXPECT_NE(now.st_ino, earlier.st_ino);
    EXPECT_EQ(now.st_uid, NobodyUser);
    EXPECT_EQ(now.st_gid, NobodyGroup);
    EXPECT_EQ(now.st_mode & 07777, 0640u);
    EXPECT_EQ(std::filesystem::file_size(place / "quiz.zet"), BigTestSize);
    EXPECT_EQ(NamesIn(place), Names{"quiz.zet"});
}

// In an append-only folder (`chattr +a`) no name may be removed or replaced,
// not even by root, so no rename can replace a test there: the save of its
// owner and root's save write it in place, and leave no hidden file behind,
// which no one could remove.
TEST_P(SharedFolderSave, TestInAnAppendOnlyFolderIsWrittenInPlace) {
    for (const bool asRoot : {false, true}) {
        SCOPED_TRACE(asRoot ? "root's save" : "the owner's save");
        const std::filesystem::path place = MakeOwnTestCase();
        const ino_t inode = StatusOf(place / "quiz.zet").st_ino;
        const AppendOnlyFolder appendOnly(place);
        if (!appendOnly.Set()) {
            GTEST_SKIP() << "no folder can be made append-only here: that needs root, and a file "
                            "system that keeps the attribute (ext2, ext3, ext4, XFS, btrfs, tmpfs)";
        }
        int code = 0;
        if (asRoot) {
            code = FailureCode([&] { SaveBigTest(place / "quiz.zet"); });
        } else {
            OrdinaryUserFileAccess owner;
            code = FailureCode([&] { SaveBigTest(place / "quiz.zet"); });
        }
        EXPECT_EQ(code, 0);
        EXPECT_EQ(StatusOf(place / "quiz.zet").st_ino, inode);
        EXPECT_EQ(StatusOf(place / "quiz.zet").st_uid, geteuid() == 0 ? NobodyUser : geteuid());
        EXPECT_EQ(std::filesystem::file_size(place / "quiz.zet"), BigTestSize);
        EXPECT_EQ(NamesIn(place), Names{"quiz.zet"});
    }
}

// A file of a leftover's name in the folder of the saver's test, and what the
// next save does with it.
struct PlantedLeftover {
    const char* Case;
    mode_t TestMode;
    bool SecondLink;
    bool Removed;
};

// The hidden file that a killed save of the saver's test left is removed by
// the next save, also when the test, and so the leftover, may be written but
// not read. A file of such a name that has a second hard link is not a
// leftover of a save, which makes no links: it stays, under both its names.
TEST_P(SharedFolderSave, LeftoverOfAKilledSaveIsRemovedUnlessLinkedElsewhere) {
    const PlantedLeftover leftovers[] = {
        {"the leftover of a save over a write-only test", 0200, false, true},
        {"a file of a leftover's name with a second hard link", 0644, true, false},
    };
    for (const PlantedLeftover& planted : leftovers) {
        SCOPED_TRACE(planted.Case);
        const std::filesystem::path place = MakeOwnTestCase();
        ASSERT_EQ(chmod((place / "quiz.zet").c_str(), planted.TestMode), 0);
        OrdinaryUserFileAccess owner;
        // Only a save through a hidden name leaves one when it is killed.
        UseUnnamedFiles(false);
        KillMidSave(place / "quiz.zet");
        UseUnnamedFiles(GetParam());
        const Names hidden = HiddenNamesIn(place);
        ASSERT_EQ(hidden.size(), 1u);
        Names expected{"quiz.zet"};
        if (planted.SecondLink) {
            ASSERT_EQ(link((place / hidden[0]).c_str(), (place / "kept").c_str()), 0);
            expected = {hidden[0], "kept", "quiz.zet"};
        }
        EXPECT_EQ(FailureCode([&] { SaveBigTest(place / "quiz.zet"); }), 0);
        EXPECT_EQ(std::filesystem::file_size(place / "quiz.zet"), BigTestSize);
        EXPECT_EQ(NamesIn(place), expected);
        if (planted.SecondLink) {
            EXPECT_EQ(std::filesystem::hard_link_count(place / "kept"), 2u);
        }
    }
}

// Writing a file clears its set-user and set-group bits when an ordinary user
// writes it; the replacement still ends with the earlier file's mode. The
// folder and the file are the saver's own (nobody's when root runs this).
TEST_P(SharedFolderSave, ReplacedFileKeepsItsSetUserAndSetGroupBits) {
    const std::filesystem::path place = folder_ / "own";
    std::filesystem::create_directory(place);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(place.c_str(), NobodyUser, NobodyGroup), 0);
    }
    for (const mode_t mode : {mode_t{04755}, mode_t{02750}, mode_t{06710}}) {
        folder_.Write("own/quiz.zet", EarlierTest);
        if (geteuid() == 0) {
            ASSERT_EQ(chown((place / "quiz.zet").c_str(), NobodyUser, NobodyGroup), 0);
        }
        ASSERT_EQ(chmod((place / "quiz.zet").c_str(), mode), 0);
        int code = 0;
        {
            OrdinaryUserFileAccess ordinaryUser;
            code = FailureCode([&] { SaveBigTest(place / "quiz.zet"); });
        }
        EXPECT_EQ(code, 0);
        EXPECT_EQ(StatusOf(place / "quiz.zet").st_mode & 07777, mode) << std::oct << mode;
        EXPECT_EQ(std::filesystem::file_size(place / "quiz.zet"), BigTestSize);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SharedFolderSave, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnnamedFile" : "HiddenName";
                         });

} // namespace
