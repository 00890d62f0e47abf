// What a replacing write promises on POSIX systems, proven on both of its
// paths: the file without a name that Linux makes, and the hidden temporary
// name used where the file system makes no such files.

#include "runtime/AccessList.h"
#include "runtime/Exceptions.h"
#include "runtime/FileSizeLimit.h"
#include "runtime/KilledSave.h"
#include "runtime/SystemFilePosix.h"
#include "runtime/TemporaryFolder.h"
#include "runtime/TextFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using Names = std::vector<std::string>;

// What a file holds before a save. It differs from the "new\r\n" that Save writes by default, so
// reading the name back tells which of the two files is there.
const std::string EarlierText = "old\r\n";

// The test runs with the write path of its parameter: true for the file
// without a name, false for the hidden temporary name.
class ReplacingWrite : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { UseUnnamedFiles(GetParam()); }
    // Goes back to true after either parameter, so that a run with false does not choose the path
    // for the tests after it.
    void TearDown() override { UseUnnamedFiles(true); }

    std::filesystem::path Target() const { return folder_ / "test.zet"; }

    // One whole save. An EInOutError from the creation, the line or the close passes through to
    // the caller, so FailureCode around Save sees a failure at any of the three steps.
    static void Save(const std::filesystem::path& name, const std::string& line = "new") {
        TextFile file = TextFile::CreateReplacing(name);
        file.WriteLine(line);
        file.Close();
    }

    // Uses lstat, so a symbolic link reports its own status and not that of the file it leads to.
    // If the call fails, the test is marked as failed and a zeroed status comes back.
    static struct stat StatusOf(const std::filesystem::path& name) {
        struct stat status {};
        EXPECT_EQ(lstat(name.c_str(), &status), 0) << name;
        return status;
    }

    // The mask drops the file type and keeps the nine permission bits with the set-user, set-group
    // and sticky bits.
    static mode_t ModeOf(const std::filesystem::path& name) {
        return StatusOf(name).st_mode & 07777;
    }

    // The error code that `action` raises, 0 if none.
    template <typename Action> static int FailureCode(const Action& action) {
        // Only EInOutError becomes a code; any other exception leaves the function and fails the
        // test.
        try {
            action();
        } catch (const EInOutError& error) {
            return error.ErrorCode;
        }
        return 0;
    }

    // Each test gets a fixture and so a folder of its own, which lets the tests compare the
    // complete list of names and notice any leftover.
    TemporaryFolder folder_;
};

// The umask while it lives.
class Umask {
public:
    // umask returns the mask it replaces, which the destructor puts back. The mask belongs to the
    // whole process, so it would otherwise affect later tests.
    explicit Umask(mode_t mask) : saved_(umask(mask)) {}
    ~Umask() { umask(saved_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t saved_;
};

TEST_P(ReplacingWrite, NewFileHoldsExactlyTheBytesWritten) {
    TextFile file = TextFile::CreateReplacing(Target());
    file.WriteLine("a");
    file.WriteLine("");
    // A lone 0xE9 is not valid UTF-8, so any conversion of the text would change the bytes
    // compared below.
    file.WriteLine(std::string(5000, '\xE9'));
    file.Close();
    EXPECT_EQ(folder_.Read("test.zet"), "a\r\n\r\n" + std::string(5000, '\xE9') + "\r\n");
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}

TEST_P(ReplacingWrite, ReplacedFileHoldsExactlyTheBytesWritten) {
    // The earlier file is far longer than the 5 bytes of "new\r\n", so a write over it without
    // cutting it off would leave a tail of x.
    folder_.Write("test.zet", std::string(10000, 'x'));
    Save(Target());
    EXPECT_EQ(folder_.Read("test.zet"), "new\r\n");
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}

TEST_P(ReplacingWrite, FailedWriteKeepsTheEarlierFileAndLeavesNothing) {
    folder_.Write("test.zet", EarlierText);
    const int code = FailureCode([&] {
        // The limit lives only inside the lambda, around the save, and is gone before the checks
        // below. The line of 10000 bytes is well over 4096.
        FileSizeLimit limit(4096);
        Save(Target(), std::string(10000, 'x'));
    });
    EXPECT_EQ(code, 101);
    EXPECT_EQ(folder_.Read("test.zet"), EarlierText);
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}

TEST_P(ReplacingWrite, FailedWriteOfANewNameLeavesNothing) {
    // With no earlier file the folder must end up empty: neither the target nor a temporary name
    // may stay.
    const int code = FailureCode([&] {
        FileSizeLimit limit(4096);
        Save(Target(), std::string(10000, 'x'));
    });
    EXPECT_EQ(code, 101);
    EXPECT_EQ(folder_.Names(), Names{});
}

TEST_P(ReplacingWrite, NewFileGetsTheModeTheUmaskGives) {
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}, mode_t{002}}) {
        // Every mask gets a name not used before, because an existing file would hand on its own
        // mode. Mask 027, for example, gives 0666 & ~027 = 0640.
        const std::filesystem::path name = folder_ / ("new" + std::to_string(mask) + ".zet");
        {
            Umask umask(mask);
            Save(name);
        }
        EXPECT_EQ(ModeOf(name), 0666 & ~mask) << std::oct << mask;
    }
}

TEST_P(ReplacingWrite, ReplacedFileKeepsItsMode) {
    // With this mask a file created with 0664 would come out as 0644, so modes with group or other
    // write access survive only if the save sets them explicitly.
    Umask umask(022);
    // The set-group and sticky bits are part of the mode as much as the rest.
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}, mode_t{0666}, mode_t{0604},
                              mode_t{0755}, mode_t{02640}, mode_t{01644}, mode_t{03640}}) {
        folder_.Write("test.zet", EarlierText);
        ASSERT_EQ(chmod(Target().c_str(), mode), 0);
        Save(Target());
        EXPECT_EQ(ModeOf(Target()), mode) << std::oct << mode;
        EXPECT_EQ(folder_.Read("test.zet"), "new\r\n");
    }
}

TEST_P(ReplacingWrite, ReplacedFileKeepsItsOwnerAndGroup) {
    folder_.Write("test.zet", EarlierText);
    uid_t owner = getuid();
    gid_t group = getgid();
    // The superuser may give a file to any owner and group, so both are changed to ids other than
    // its own.
    if (geteuid() == 0) {
        owner = 65534;
        group = 65534;
    } else {
        // Other users may only pass a file to a group they belong to, so one that differs from the
        // effective group is looked for. With more than 64 groups getgroups returns -1, the loop
        // does not run, and the test is skipped unless the real and effective groups differ.
        std::vector<gid_t> groups(64);
        const int count = getgroups(static_cast<int>(groups.size()), groups.data());
        for (int i = 0; i < count; ++i) {
            if (groups[i] != getegid()) {
                group = groups[i];
            }
        }
        if (group == getegid()) {
            GTEST_SKIP() << "this user belongs to one group only";
        }
    }
    ASSERT_EQ(chown(Target().c_str(), owner, group), 0);
    ASSERT_EQ(chmod(Target().c_str(), 0660), 0);
    Save(Target());
    const struct stat status = StatusOf(Target());
    EXPECT_EQ(status.st_uid, owner);
    EXPECT_EQ(status.st_gid, group);
    EXPECT_EQ(status.st_mode & 07777, 0660u);
    EXPECT_EQ(folder_.Read("test.zet"), "new\r\n");
}

// The value of the extended attribute `name` of the file, empty if it has none.
std::string AttributeOf(const std::filesystem::path& file, const char* name) {
    char value[256];
    // A value longer than the 256 bytes of the buffer makes getxattr fail too, and so also comes
    // back as empty.
    const ssize_t size = getxattr(file.c_str(), name, value, sizeof value);
    return size < 0 ? std::string() : std::string(value, static_cast<std::size_t>(size));
}

// A test's access control list and the default one of its folder, in
// setfacl's terms, and the entry the default one gives a new file, as getfacl
// shows it; null for none.
struct AccessLists {
    const char* Case;
    const char* File;
    const char* FolderDefault;
    const char* NewFileEntry;
};

// The replacement lets in exactly whom the earlier test let in: no more and
// no fewer, though a new file in its folder takes the folder's default list.
// The users are "nobody" and an id no account has. The attribute the user
// gave the file is kept too.
TEST_P(ReplacingWrite, ReplacedFileKeepsExactlyItsAccessControlListAndAttributes) {
    const AccessLists cases[] = {
        {"a private test with a list for another user", "u:65533:r", nullptr, nullptr},
        {"a test without a list in a folder whose new files let nobody read", nullptr, "u:65534:r",
         "user:65534:r--"},
        {"a test without a list in a folder whose new files let another user write", nullptr,
         "u:65533:rw", "user:65533:rw-"},
        {"a test with a list in a folder whose new files have another", "u:65533:r", "u:65534:rw",
         "user:65534:rw-"},
    };
    const auto setfacl = [](const std::string& arguments, const std::filesystem::path& name) {
        return std::system(
            ("setfacl " + arguments + " '" + name.string() + "' 2>/dev/null").c_str());
    };
    int number = 0;
    for (const AccessLists& lists : cases) {
        SCOPED_TRACE(lists.Case);
        const std::string folder = std::to_string(++number);
        std::filesystem::create_directory(folder_ / folder);
        const std::filesystem::path target = folder_ / folder / "test.zet";
        folder_.Write(folder + "/test.zet", EarlierText);
        ASSERT_EQ(chmod(target.c_str(), 0640), 0);
        if (lists.File != nullptr && setfacl(std::string("-m ") + lists.File, target) != 0) {
            GTEST_SKIP() << "no access control lists here (or no setfacl)";
        }
        if (lists.FolderDefault != nullptr &&
            setfacl(std::string("-d -m ") + lists.FolderDefault, folder_ / folder) != 0) {
            GTEST_SKIP() << "no default access control lists here (or no setfacl)";
        }
        if (setxattr(target.c_str(), "user.zet.class", "7b", 2, 0) != 0) {
            GTEST_SKIP() << "no extended attributes of the user's here";
        }
        const std::string earlier = AccessListOf(target);
        Save(target);
        EXPECT_EQ(AccessListOf(target), earlier);
        EXPECT_EQ(ModeOf(target), 0640u);
        EXPECT_EQ(AttributeOf(target, "user.zet.class"), "7b");
        EXPECT_EQ(folder_.Read(folder + "/test.zet"), "new\r\n");
        EXPECT_EQ(NamesIn(folder_ / folder), (Names{"test.zet"}));

        // A new test there follows the folder's default list, as any new
        // file does.
        if (lists.NewFileEntry != nullptr) {
            Save(folder_ / folder / "new.zet");
            const std::string made = AccessListOf(folder_ / folder / "new.zet");
            EXPECT_NE(made.find(lists.NewFileEntry), std::string::npos) << made;
        }
    }
}

TEST_P(ReplacingWrite, SymbolicLinkIsFollowedAndStays) {
    std::filesystem::create_directory(folder_ / "tests");
    folder_.Write("tests/real.zet", EarlierText);
    // The link is relative to the folder that holds it, not to the working directory, so the save
    // has to resolve it from there.
    std::filesystem::create_symlink("tests/real.zet", folder_ / "test.zet");
    Save(Target());
    EXPECT_TRUE(std::filesystem::is_symlink(Target()));
    EXPECT_EQ(std::filesystem::read_symlink(Target()), "tests/real.zet");
    EXPECT_EQ(folder_.Read("tests/real.zet"), "new\r\n");
    EXPECT_EQ(folder_.Names(), (Names{"test.zet", "tests"}));
}

TEST_P(ReplacingWrite, ChainOfLinksLeadsToTheFile) {
    folder_.Write("real.zet", EarlierText);
    // One link is absolute and the other relative, so the chain test.zet, middle.zet, real.zet
    // needs both kinds resolved.
    std::filesystem::create_symlink(folder_ / "real.zet", folder_ / "middle.zet");
    std::filesystem::create_symlink("middle.zet", folder_ / "test.zet");
    Save(Target());
    EXPECT_EQ(folder_.Read("real.zet"), "new\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "middle.zet"));
    EXPECT_TRUE(std::filesystem::is_symlink(Target()));
    EXPECT_EQ(folder_.Names(), (Names{"middle.zet", "real.zet", "test.zet"}));
}

TEST_P(ReplacingWrite, DanglingLinkCreatesItsTarget) {
    std::filesystem::create_symlink("real.zet", Target());
    Save(Target());
    EXPECT_TRUE(std::filesystem::is_symlink(Target()));
    EXPECT_EQ(folder_.Read("real.zet"), "new\r\n");
    EXPECT_EQ(folder_.Names(), (Names{"real.zet", "test.zet"}));
}

TEST_P(ReplacingWrite, LinkIntoAMissingFolderIsAnInvalidName) {
    std::filesystem::create_symlink("missing/real.zet", Target());
    // The refusal comes from the creation itself, before any line is written, and the link stays
    // as it was.
    EXPECT_EQ(FailureCode([&] { TextFile::CreateReplacing(Target()); }), 3);
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}

// 255 bytes is the longest name the file systems of Linux allow.
TEST_P(ReplacingWrite, LongestNameIsCreatedAndReplaced) {
    // 251 + 4 = 255 bytes. A temporary name made by adding to the full name would be too long
    // here. The first save creates the file, the second replaces it.
    const std::string longest = std::string(251, 'a') + ".zet";
    Save(folder_ / longest, "first");
    Save(folder_ / longest, "second");
    EXPECT_EQ(folder_.Read(longest), "second\r\n");
    EXPECT_EQ(folder_.Names(), Names{longest});
}

TEST_P(ReplacingWrite, NameTooLongIsRefusedAtCreation) {
    // 252 + 4 = 256 bytes, one more than allowed.
    const std::string tooLong = std::string(252, 'a') + ".zet";
    EXPECT_EQ(FailureCode([&] { TextFile::CreateReplacing(folder_ / tooLong); }), 3);
    EXPECT_EQ(folder_.Names(), Names{});
}

TEST_P(ReplacingWrite, KilledSavesLeaveOneHiddenFileAtMostAndTheNextSaveRemovesIt) {
    folder_.Write("test.zet", EarlierText);
    for (int kill = 0; kill < 20; ++kill) {
        KillMidSave(Target());
    }
    // The earlier file plus one leftover at most: twenty killed saves must not pile up twenty
    // temporary files.
    EXPECT_LE(folder_.Names().size(), 2u);
    EXPECT_EQ(folder_.Read("test.zet"), EarlierText);
    Save(Target());
    EXPECT_EQ(folder_.Read("test.zet"), "new\r\n");
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}

TEST_P(ReplacingWrite, TwoWritesOfOneNameAtOnceEachKeepTheirOwnFile) {
    folder_.Write("test.zet", EarlierText);
    TextFile first = TextFile::CreateReplacing(Target());
    // Both writes are open together, so on the path with the hidden name the second must not take
    // the first one's temporary file for the leftover of a killed save. The name goes to whichever
    // closes last.
    TextFile second = TextFile::CreateReplacing(Target());
    first.WriteLine("first");
    second.WriteLine("second");
    first.Close();
    EXPECT_EQ(folder_.Read("test.zet"), "first\r\n");
    second.Close();
    EXPECT_EQ(folder_.Read("test.zet"), "second\r\n");
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}

// Runs every test above once per path; the function gives the runs readable endings, such as
// Paths/ReplacingWrite.ChainOfLinksLeadsToTheFile/HiddenName.
INSTANTIATE_TEST_SUITE_P(Paths, ReplacingWrite, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnnamedFile" : "HiddenName";
                         });

} // namespace
