#include "runtime/Exceptions.h"
#include "runtime/TemporaryFolder.h"
#include "runtime/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using Names = std::vector<std::string>;

class WriteReplace : public testing::Test {
protected:
    std::filesystem::path Target() const { return folder_ / "test.zet"; }

    TemporaryFolder folder_;
};

TEST_F(WriteReplace, EveryLineEndsWithCarriageReturnLineFeed) {
    TextFile file = TextFile::CreateReplacing(Target());
    file.WriteLine("a");
    file.WriteLine("");
    file.WriteLine("\xC0\xFF");
    // The length is given because the text starts with a zero byte, at which a plain literal would
    // end.
    file.WriteLine(std::string("\0z", 2));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    // 3 + 2 + 4 + 4 = 13 bytes; the count keeps the zero byte from cutting the expected text
    // short.
    EXPECT_EQ(folder_.Read("test.zet"), std::string("a\r\n\r\n\xC0\xFF\r\n\0z\r\n", 13));
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}

TEST_F(WriteReplace, NothingWrittenGivesAnEmptyFile) {
    TextFile file = TextFile::CreateReplacing(Target());
    file.Close();
    // Read also returns an empty string for a file that is not there, so the existence needs its
    // own check.
    EXPECT_TRUE(std::filesystem::exists(Target()));
    EXPECT_EQ(folder_.Read("test.zet"), "");
}

TEST_F(WriteReplace, EarlierFileStaysUntilCloseReplacesIt) {
    folder_.Write("test.zet", "old\r\n");
    TextFile file = TextFile::CreateReplacing(Target());
    file.WriteLine("new");
    EXPECT_EQ(folder_.Read("test.zet"), "old\r\n");
    file.Close();
    EXPECT_EQ(folder_.Read("test.zet"), "new\r\n");
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}

TEST_F(WriteReplace, UnclosedWriteIsDiscardedAndEarlierFileKept) {
    folder_.Write("test.zet", "old\r\n");
    {
        // The end of this scope destroys the file without a Close, as an exception in the middle
        // of a save would.
        TextFile file = TextFile::CreateReplacing(Target());
        file.WriteLine("new");
    }
    EXPECT_EQ(folder_.Read("test.zet"), "old\r\n");
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}

TEST_F(WriteReplace, UnclosedWriteOfANewNameLeavesNoFile) {
    {
        TextFile file = TextFile::CreateReplacing(Target());
        file.WriteLine("new");
    }
    EXPECT_EQ(folder_.Names(), Names{});
}

TEST_F(WriteReplace, MovedFileKeepsWritingAndTheSourceIsClosed) {
    TextFile first = TextFile::CreateReplacing(Target());
    first.WriteLine("one");
    TextFile second = std::move(first);
    // Looking at the moved-from object is intended here: it must report itself closed, so that its
    // destruction cannot disturb the write that second now carries on.
    EXPECT_FALSE(first.IsOpen());
    second.WriteLine("two");
    // Starts without a file, so this step covers move assignment where the one before covered move
    // construction.
    TextFile third;
    third = std::move(second);
    third.WriteLine("three");
    third.Close();
    EXPECT_EQ(folder_.Read("test.zet"), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(WriteReplace, AssigningOverAnUnclosedWriteDiscardsIt) {
    folder_.Write("test.zet", "old\r\n");
    TextFile file = TextFile::CreateReplacing(Target());
    file.WriteLine("new");
    // The write in progress belongs to the object assigned to, so it must be dropped here together
    // with its temporary file.
    file = TextFile();
    EXPECT_EQ(folder_.Read("test.zet"), "old\r\n");
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}

TEST_F(WriteReplace, CloseThatCannotTakeTheNameKeepsWhatIsThere) {
    TextFile file = TextFile::CreateReplacing(Target());
    file.WriteLine("new");
    // The folder appears only after the name was accepted, so the failure can come only from
    // Close. The file inside shows that the folder is not emptied to make room.
    std::filesystem::create_directory(Target());
    folder_.Write("test.zet/inside", "kept");
    try {
        file.Close();
        FAIL() << "closed";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), "File access denied");
    }
    // A failed Close still ends the write: the object is closed and no temporary file remains.
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(folder_.Read("test.zet/inside"), "kept");
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}

TEST_F(WriteReplace, FolderOfThatNameIsRefused) {
    // Here the folder is there from the start, so the creation already refuses the name.
    std::filesystem::create_directory(Target());
    try {
        TextFile::CreateReplacing(Target());
        FAIL() << "created";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 5);
        EXPECT_EQ(error.Message(), "File access denied");
    }
    EXPECT_TRUE(std::filesystem::is_directory(Target()));
}

TEST_F(WriteReplace, MissingFolderIsRefusedAtOnce) {
    try {
        TextFile::CreateReplacing(folder_ / "missing" / "test.zet");
        FAIL() << "created";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 3);
        EXPECT_EQ(error.Message(), "Invalid filename");
    }
    EXPECT_EQ(folder_.Names(), Names{});
}

// A zero character, as one pasted into the save window, ends a name for the
// system: the save would land in the file named by the part before it.
TEST_F(WriteReplace, NameHoldingAZeroCharacterIsAnInvalidName) {
    const std::string names[] = {std::string("quiz\0evil.zet", 13),
                                 std::string("quiz\0/evil.zet", 14), std::string("\0.zet", 5)};
    folder_.Write("quiz", "unrelated");
    for (const std::string& name : names) {
        try {
            TextFile::CreateReplacing(folder_.Path() / name);
            FAIL() << "created";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.ErrorCode, 3);
            EXPECT_EQ(error.Message(), "Invalid filename");
        }
        EXPECT_EQ(folder_.Read("quiz"), "unrelated");
        EXPECT_EQ(folder_.Names(), Names{"quiz"});
    }
}

#ifndef _WIN32
TEST_F(WriteReplace, FolderWithoutWriteAccessIsRefusedAtOnce) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "access rights do not bind the superuser";
    }
    std::filesystem::permissions(folder_.Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    try {
        TextFile::CreateReplacing(Target());
        FAIL() << "created";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), "File access denied");
    }
    std::filesystem::permissions(folder_.Path(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(folder_.Names(), Names{});
}

TEST_F(WriteReplace, FileWithoutWriteAccessIsRefusedAndKept) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "access rights do not bind the superuser";
    }
    folder_.Write("test.zet", "old\r\n");
    // Without an option the call replaces the whole mode, leaving 0400. Renaming over the file
    // would need write access to the folder only, so the refusal has to come from looking at the
    // file's own rights.
    std::filesystem::permissions(Target(), std::filesystem::perms::owner_read);
    try {
        TextFile::CreateReplacing(Target());
        FAIL() << "created";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), "File access denied");
    }
    EXPECT_EQ(folder_.Read("test.zet"), "old\r\n");
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}
#endif

TEST_F(WriteReplace, OnlyAFileOpenForWriting) {
    folder_.Write("test.zet", "old\r\n");
    TextFile reading = TextFile::OpenForReading(Target());
    try {
        reading.WriteLine("new");
        FAIL() << "written";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 105);
    }
    // The refused WriteLine leaves the file open, so this Close succeeds and only the second one
    // raises 103.
    reading.Close();
    try {
        reading.Close();
        FAIL() << "closed twice";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 103);
    }
    EXPECT_EQ(folder_.Read("test.zet"), "old\r\n");
}

} // namespace
