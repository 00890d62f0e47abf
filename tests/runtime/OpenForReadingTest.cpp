// What reading a file takes of the system, whatever the name leads to: only
// regular files are opened, nothing waits for another program, and the work
// is bounded by what the file held when it was opened and by what was
// written of it.

#include "runtime/Exceptions.h"
#include "runtime/TemporaryFolder.h"
#include "runtime/TextFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

Lines FirstLines(TextFile& file, int count) {
    Lines lines;
    for (int i = 0; i < count; ++i) {
        lines.emplace_back(file.ReadLine());
    }
    return lines;
}

// Makes the object to be opened in `folder` and returns its name; empty when
// this system cannot make one.
using Maker = std::function<std::filesystem::path(const TemporaryFolder& folder)>;

struct OddFile {
    const char* Name;
    Maker Make;
};

void PrintTo(const OddFile& odd, std::ostream* out) {
    *out << odd.Name;
}

// A socket bound to a name in the folder, listening.
std::filesystem::path BoundSocket(const TemporaryFolder& folder) {
    const std::filesystem::path name = folder / "socket.zet";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.native().size() >= sizeof address.sun_path) {
        return {};
    }
    name.native().copy(address.sun_path, sizeof address.sun_path - 1);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        return {};
    }
    const bool bound =
        bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        listen(descriptor, 1) == 0;
    close(descriptor);
    return bound ? name : std::filesystem::path();
}

const OddFile OddFiles[] = {
    {"NamedPipeWithoutWriter",
     [](const TemporaryFolder& folder) {
         const std::filesystem::path name = folder / "pipe.zet";
         return mkfifo(name.c_str(), 0600) == 0 ? name : std::filesystem::path();
     }},
    {"EndlessZeros", [](const TemporaryFolder&) { return std::filesystem::path("/dev/zero"); }},
    {"Terminal", [](const TemporaryFolder&) { return std::filesystem::path("/dev/tty"); }},
    {"Socket", BoundSocket},
    {"Folder",
     [](const TemporaryFolder& folder) {
         std::filesystem::create_directory(folder / "folder.zet");
         return folder / "folder.zet";
     }},
    {"LinkToEndlessZeros",
     [](const TemporaryFolder& folder) {
         std::filesystem::create_symlink("/dev/zero", folder / "zeros.zet");
         return folder / "zeros.zet";
     }},
};

class OpeningOddFile : public testing::TestWithParam<OddFile> {
protected:
    TemporaryFolder folder_;
};

TEST_P(OpeningOddFile, IsRefusedAtOnceAndAGoodFileReadsAfterwards) {
    const std::filesystem::path name = GetParam().Make(folder_);
    std::error_code error;
    if (name.empty() || !std::filesystem::exists(std::filesystem::symlink_status(name, error))) {
        GTEST_SKIP() << "this system cannot make the file";
    }
    try {
        TextFile::OpenForReading(name);
        FAIL() << "opened";
    } catch (const EInOutError& refusal) {
        EXPECT_EQ(refusal.ErrorCode, 5);
        EXPECT_EQ(refusal.Message(), "File access denied");
    }

    folder_.Write("good.zet", "1\r\n2\r\nQ\r\n");
    TextFile good = TextFile::OpenForReading(folder_ / "good.zet");
    EXPECT_EQ(FirstLines(good, 4), (Lines{"1", "2", "Q", ""}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, OpeningOddFile, testing::ValuesIn(OddFiles),
                         [](const testing::TestParamInfo<OddFile>& info) {
                             return std::string(info.param.Name);
                         });

TEST(OpeningForReading, ReadsNoMoreThanTheFileHeldWhenItWasOpened) {
    TemporaryFolder folder;
    folder.Write("growing.zet", "1\r\n2\r\nQ");
    TextFile file = TextFile::OpenForReading(folder / "growing.zet");
    std::ofstream(folder / "growing.zet", std::ios::binary | std::ios::app) << "uestion\r\nA\r\n";
    EXPECT_EQ(FirstLines(file, 5), (Lines{"1", "2", "Q", "", ""}));
}

constexpr std::uint64_t SixtyFourGigabytes = std::uint64_t(64) << 30;

// A file of `size` bytes that holds `head` at its start and `tail` at its end
// and nothing but a hole between them; false where the file system refuses.
bool WriteSparse(const std::filesystem::path& name, std::uint64_t size, const std::string& head,
                 const std::string& tail) {
    const int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return false;
    }
    const bool written =
        ftruncate(descriptor, static_cast<off_t>(size)) == 0 &&
        pwrite(descriptor, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
        pwrite(descriptor, tail.data(), tail.size(), static_cast<off_t>(size - tail.size())) ==
            static_cast<ssize_t>(tail.size());
    return close(descriptor) == 0 && written;
}

// The holes of a long line are passed over, not read: 64 GB of them would
// take the better part of a minute to read.
TEST(OpeningForReading, HolesOfAHugeSparseFileAreSkippedWithTheRestOfTheirLine) {
    TemporaryFolder folder;
    const std::filesystem::path name = folder / "sparse.zet";
    if (!WriteSparse(name, SixtyFourGigabytes, "1\r\n2\r\nQ", "x\r\nA\r\nB\r\n1\r\n")) {
        GTEST_SKIP() << "the file system refuses a sparse file of 64 GB";
    }
    TextFile file = TextFile::OpenForReading(name);
    EXPECT_EQ(FirstLines(file, 7),
              (Lines{"1", "2", "Q" + std::string(254, '\0'), "A", "B", "1", ""}));
}

TEST(OpeningForReading, AHugeFileOfNothingButAHoleIsOneLineOfZeros) {
    TemporaryFolder folder;
    const std::filesystem::path name = folder / "hole.zet";
    if (!WriteSparse(name, SixtyFourGigabytes, "", "")) {
        GTEST_SKIP() << "the file system refuses a sparse file of 64 GB";
    }
    TextFile file = TextFile::OpenForReading(name);
    EXPECT_EQ(FirstLines(file, 3), (Lines{std::string(255, '\0'), "", ""}));
}

} // namespace
