// A replacing save gives the new file the earlier one's permissions, access
// control list and extended attributes before it takes the name, and takes
// off a list it took from its folder where the earlier file has none; when
// any of that fails, the save fails and the earlier test stays, for a replacement
// that others may read differently is not the same file. A file system that
// has no extended attributes has none to carry. This program makes the
// system's calls fail by standing in for them.

#include "runtime/Exceptions.h"
#include "runtime/SystemFilePosix.h"
#include "runtime/TemporaryFolder.h"
#include "runtime/TextFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

// The call that fails while a save runs, and the error it fails with.
std::string_view FailingCall;
int FailingError = 0;

// Whether the stand-in for `call` fails now; it then sets errno.
bool Fails(std::string_view call) {
    if (FailingCall != call) {
        return false;
    }
    errno = FailingError;
    return true;
}

template <typename Function> Function* System(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

// These calls of this program come here first.
extern "C" int fchmod(int descriptor, mode_t mode) {
    static const auto system = System<int(int, mode_t)>("fchmod");
    return Fails("fchmod") ? -1 : system(descriptor, mode);
}

extern "C" ssize_t flistxattr(int descriptor, char* names, size_t size) {
    static const auto system = System<ssize_t(int, char*, size_t)>("flistxattr");
    return Fails("flistxattr") ? -1 : system(descriptor, names, size);
}

extern "C" ssize_t fgetxattr(int descriptor, const char* name, void* value, size_t size) {
    static const auto system = System<ssize_t(int, const char*, void*, size_t)>("fgetxattr");
    return Fails("fgetxattr") ? -1 : system(descriptor, name, value, size);
}

extern "C" int fsetxattr(int descriptor, const char* name, const void* value, size_t size,
                         int flags) {
    static const auto system = System<int(int, const char*, const void*, size_t, int)>("fsetxattr");
    return Fails("fsetxattr") ? -1 : system(descriptor, name, value, size, flags);
}

extern "C" int fremovexattr(int descriptor, const char* name) {
    static const auto system = System<int(int, const char*)>("fremovexattr");
    return Fails("fremovexattr") ? -1 : system(descriptor, name);
}

namespace {

using Names = std::vector<std::string>;

const std::string EarlierText = "old\r\n";

struct Failure {
    const char* Call;
    int Error;
    // The save's error code; 0 when it succeeds.
    int Code;
};

void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failure.Call << " failing with " << strerrorname_np(failure.Error);
}

// Each case runs on both write paths: the file without a name (true) and the
// hidden temporary name (false).
class PermissionCopy : public testing::TestWithParam<std::tuple<bool, Failure>> {
protected:
    void SetUp() override { UseUnnamedFiles(std::get<0>(GetParam())); }
    void TearDown() override {
        FailingCall = {};
        UseUnnamedFiles(true);
    }

    TemporaryFolder folder_;
};

// The earlier test has an attribute of the user's, so that there is one to
// carry. A failure comes from the creation of the replacing file itself,
// before any text is written: the save window reports it before it goes on to
// another window.
TEST_P(PermissionCopy, FailureToCarryFailsTheSaveAndKeepsTheEarlierTest) {
    const Failure& failure = std::get<1>(GetParam());
    const std::filesystem::path target = folder_ / "test.zet";
    folder_.Write("test.zet", EarlierText);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    if (setxattr(target.c_str(), "user.zet.class", "7b", 2, 0) != 0) {
        GTEST_SKIP() << "no extended attributes of the user's here";
    }
    int code = 0;
    // The step under way when the save failed.
    std::string step = "the creation";
    try {
        FailingCall = failure.Call;
        FailingError = failure.Error;
        TextFile file = TextFile::CreateReplacing(target);
        step = "the writing";
        file.WriteLine("new");
        step = "the close";
        file.Close();
    } catch (const EInOutError& error) {
        code = error.ErrorCode;
    }
    FailingCall = {};
    EXPECT_EQ(code, failure.Code);
    if (failure.Code != 0) {
        EXPECT_EQ(step, "the creation");
    }
    EXPECT_EQ(folder_.Read("test.zet"), failure.Code == 0 ? "new\r\n" : EarlierText);
    EXPECT_EQ(folder_.Names(), Names{"test.zet"});
}

INSTANTIATE_TEST_SUITE_P(
    Calls, PermissionCopy,
    testing::Combine(testing::Values(true, false),
                     testing::Values(Failure{"fchmod", EPERM, 5}, Failure{"fsetxattr", EPERM, 5},
                                     Failure{"fsetxattr", ENOSPC, 101},
                                     Failure{"fgetxattr", EACCES, 5},
                                     Failure{"flistxattr", EIO, 29},
                                     // The list the new file took from its
                                     // folder cannot be taken off.
                                     Failure{"fremovexattr", EPERM, 5},
                                     Failure{"fremovexattr", EIO, 29},
                                     // A file system without access
                                     // control lists.
                                     Failure{"fremovexattr", ENOTSUP, 0},
                                     // A file system without extended attributes.
                                     Failure{"flistxattr", ENOTSUP, 0})),
    [](const testing::TestParamInfo<std::tuple<bool, Failure>>& info) {
        const Failure& failure = std::get<1>(info.param);
        return std::string(std::get<0>(info.param) ? "UnnamedFile_" : "HiddenName_") +
               failure.Call + "_" + strerrorname_np(failure.Error);
    });

} // namespace
