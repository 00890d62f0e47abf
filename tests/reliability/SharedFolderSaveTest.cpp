// Saving on a machine others use too. In a sticky folder that others may
// write, as /tmp, a link or a file that another user put there under the
// test's name decides neither where the test goes nor who may read it; only
// regular files are saved over; and a file written in place keeps its
// earlier test when the new one does not fit. Every case runs on both write
// paths, and holds whatever the machine's fs.protected_* settings are: the
// save keeps these rules itself.

#include "BigTest.h"
#include "FileAccess.h"
#include "runtime/FileSizeLimit.h"
#include "runtime/SystemFilePosix.h"
#include "runtime/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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

// A file named quiz.zet in the shared folder, owned by `Owner`, with `Mode`.
struct PlantedFile {
    const char* Case;
    mode_t SharedMode;
    uid_t Owner;
    mode_t Mode;
    Landing Expected;
};

// A file another user left in a sticky folder open to others, writable by
// all, is a trap: a test saved into it would stay that user's to read and
// change. It is refused. The folder owner's file is written in place, as no
// rename may replace it, and the saver's own is replaced.
TEST_P(SharedFolderSave, FileOfAnotherUserIsNotSavedInto) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "links and files of other users are made by root only";
    }
    const PlantedFile files[] = {
        {"another user's file open to all", 01777, AnotherUser, 0666, Landing::Refused},
        {"another user's file in a sticky folder of a group", 01770, AnotherUser, 0666,
         Landing::InPlace},
        {"the folder owner's file open to all", 01777, 0, 0666, Landing::InPlace},
        {"the saver's own file", 01777, NobodyUser, 0644, Landing::Replaced},
    };
    for (const PlantedFile& file : files) {
        SCOPED_TRACE(file.Case);
        const std::filesystem::path place = MakeCase(file.SharedMode);
        const std::filesystem::path name = place / "shared" / "quiz.zet";
        folder_.Write(std::to_string(cases_) + "/shared/quiz.zet", EarlierTest);
        ASSERT_EQ(chown(name.c_str(), file.Owner, NobodyGroup), 0);
        ASSERT_EQ(chmod(name.c_str(), file.Mode), 0);
        const struct stat earlier = StatusOf(name);
        const int code = SaveAsNobody(name);
        const struct stat now = StatusOf(name);
        EXPECT_EQ(NamesIn(place / "shared"), Names{"quiz.zet"});
        EXPECT_EQ(now.st_uid, file.Owner);
        if (file.Expected == Landing::Refused) {
            EXPECT_EQ(code, 5);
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
// the name, or at the end of a link, stays what it is.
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
        const Names names = NamesIn(place);
        const int code = FailureCode([&] { SaveBigTest(place / "quiz.zet"); });
        EXPECT_EQ(code, 5);
        const mode_t type = StatusOf(node).st_mode & S_IFMT;
        EXPECT_EQ(type, entry.Device ? mode_t{S_IFCHR} : mode_t{S_IFIFO});
        EXPECT_EQ(NamesIn(place), names);
    }
}

// A file that may be written in a folder that may not is written in place.
// The room for the whole new test is taken before its first byte is written,
// so when there is none (a full disk, a file-size limit) the earlier test
// stays whole. Its new text, about 390 kB, fits neither the 64 kB disk nor
// the 64 kB limit.
TEST_P(SharedFolderSave, FileWrittenInPlaceKeepsItsTestWhenTheNewOneDoesNotFit) {
    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "a full disk" : "a file-size limit");
        const std::filesystem::path place = folder_ / std::to_string(++cases_);
        std::filesystem::create_directory(place);
        std::unique_ptr<SmallDisk> disk;
        if (fullDisk) {
            disk = std::make_unique<SmallDisk>(place, 64 * 1024);
            if (!disk->Mounted()) {
                std::cout << "Left out, as no small disk can be mounted here (" << disk->Error()
                          << "); mounting needs root\n";
                continue;
            }
        }
        folder_.Write(std::to_string(cases_) + "/quiz.zet", EarlierTest);
        ASSERT_EQ(chmod((place / "quiz.zet").c_str(), 0666), 0);
        ASSERT_EQ(chmod(place.c_str(), 0555), 0);
        int code = 0;
        {
            OrdinaryUserFileAccess ordinaryUser;
            ASSERT_TRUE(CreatingIsRefused(place)) << "this user may write into a read-only folder";
            std::unique_ptr<FileSizeLimit> limit;
            if (!fullDisk) {
                limit = std::make_unique<FileSizeLimit>(64 * 1024);
            }
            code = FailureCode([&] { SaveBigTest(place / "quiz.zet"); });
        }
        EXPECT_EQ(code, 101);
        EXPECT_EQ(InOutErrorMessage(code), "Disk full");
        EXPECT_TRUE(Holds(folder_, std::to_string(cases_) + "/quiz.zet", EarlierTest));
        EXPECT_EQ(NamesIn(place), Names{"quiz.zet"});
        chmod(place.c_str(), 0755);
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
