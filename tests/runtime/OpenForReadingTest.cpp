// What reading a file takes of the system, whatever the name leads to: only
// regular files are opened, nothing waits for another program, and the work
// is bounded by what the file held when it was opened and by what was
// written of it.

#include "runtime/Exceptions.h"
#include "runtime/OddFiles.h"
#include "runtime/TemporaryFolder.h"
#include "runtime/TextFile.h"
#include "support/AddressSpaceLimit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// What is read here would make a reader that keeps what it should drop grow
// without end: such a fault meets a failing allocation at this limit instead.
const AddressSpaceLimit Limit(HostileTestAddressSpace);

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

const OddFile OddFiles[] = {
    {"NamedPipeWithoutWriter",
     [](const TemporaryFolder& folder) { return MakeNamedPipe(folder / "pipe.zet"); }},
    {"EndlessZeros", [](const TemporaryFolder&) { return std::filesystem::path("/dev/zero"); }},
    {"Terminal", [](const TemporaryFolder&) { return std::filesystem::path("/dev/tty"); }},
    {"Socket", [](const TemporaryFolder& folder) { return MakeSocket(folder / "socket.zet"); }},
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

struct SparseFile {
    const char* Name;
    // What was written at the start and at the end of 64 GB.
    std::string Head;
    std::string Tail;
    Lines Expected;
};

void PrintTo(const SparseFile& sparse, std::ostream* out) {
    *out << sparse.Name;
}

const SparseFile SparseFiles[] = {
    {"TestWithAQuestionOfZeros", "1\r\n2\r\nQ", "x\r\nA\r\nB\r\n1\r\n",
     Lines{"1", "2", "Q" + std::string(254, '\0'), "A", "B", "1", ""}},
    {"NothingButAHole", "", "", Lines{std::string(255, '\0'), "", ""}},
};

class ReadingHugeSparseFile : public testing::TestWithParam<SparseFile> {};

// The holes of a long line are passed over, not read: 64 GB of them would
// take the better part of a minute to read.
TEST_P(ReadingHugeSparseFile, SkipsItsHolesWithTheRestOfTheirLine) {
    const SparseFile& sparse = GetParam();
    TemporaryFolder folder;
    const std::filesystem::path name =
        MakeSparseFile(folder / "sparse.zet", SixtyFourGigabytes, sparse.Head, sparse.Tail);
    if (name.empty()) {
        GTEST_SKIP() << "the file system refuses a sparse file of 64 GB";
    }
    TextFile file = TextFile::OpenForReading(name);
    EXPECT_EQ(FirstLines(file, static_cast<int>(sparse.Expected.size())), sparse.Expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReadingHugeSparseFile, testing::ValuesIn(SparseFiles),
                         [](const testing::TestParamInfo<SparseFile>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
