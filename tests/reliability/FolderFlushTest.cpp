// A replaced or new test must survive a power cut right after the save: the
// file is flushed to the disk, and after it has taken its name the folder
// holding that name is flushed too. This program watches every flush the
// file layer asks for by standing in for the system's fsync.

#include "runtime/SystemFilePosix.h"
#include "runtime/TemporaryFolder.h"
#include "runtime/TextFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the flush of a folder saw: the folder and the text the saved file's
// name held at that moment.
struct FolderFlush {
    std::filesystem::path Folder;
    std::string SavedText;
};

std::vector<FolderFlush> FolderFlushes;
std::filesystem::path Watched;

std::filesystem::path PathOf(int descriptor) {
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
}

} // namespace

// Every fsync of this program comes here first.
extern "C" int fsync(int descriptor) {
    static const auto system = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    struct stat status {};
    if (!Watched.empty() && fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        std::ifstream in(Watched, std::ios::binary);
        FolderFlushes.push_back(
            {PathOf(descriptor),
             {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    return system(descriptor);
}

namespace {

class FolderFlushed : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        UseUnnamedFiles(GetParam());
        FolderFlushes.clear();
        Watched = folder_ / "test.zet";
    }
    void TearDown() override {
        Watched.clear();
        UseUnnamedFiles(true);
    }

    void Save() {
        TextFile file = TextFile::CreateReplacing(folder_ / "test.zet");
        file.WriteLine("new");
        file.Close();
    }

    TemporaryFolder folder_;
};

TEST_P(FolderFlushed, AfterANewFileTakesItsName) {
    Save();
    ASSERT_EQ(FolderFlushes.size(), 1u);
    EXPECT_EQ(FolderFlushes[0].Folder, std::filesystem::canonical(folder_.Path()));
    EXPECT_EQ(FolderFlushes[0].SavedText, "new\r\n");
}

TEST_P(FolderFlushed, AfterTheReplacingFileTakesTheName) {
    folder_.Write("test.zet", "old\r\n");
    Save();
    ASSERT_EQ(FolderFlushes.size(), 1u);
    EXPECT_EQ(FolderFlushes[0].Folder, std::filesystem::canonical(folder_.Path()));
    EXPECT_EQ(FolderFlushes[0].SavedText, "new\r\n");
}

INSTANTIATE_TEST_SUITE_P(Paths, FolderFlushed, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnnamedFile" : "HiddenName";
                         });

} // namespace
