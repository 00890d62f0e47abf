/*
 * Pins down how TextFile::ReadLine cuts bytes into lines: a line feed ends a line, carriage
 * returns are dropped wherever they stand, and at most 255 of the remaining bytes are kept. Most
 * tests pass raw bytes and a line count to one helper, which writes them to a file and reads them
 * back. Later tests move line ends across the reader's buffer, make a read fail and call ReadLine
 * on files not open for reading.
 */
#include "runtime/Exceptions.h"
#include "runtime/TemporaryFolder.h"
#include "runtime/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ReadLine : public testing::Test {
protected:
    // The first `count` lines read from a file holding `bytes`.
    std::vector<std::string> LinesOf(const std::string& bytes, int count) {
        // The same name is written anew on each call, so one test can check several contents in a
        // row.
        folder_.Write("test.zet", bytes);
        TextFile file = TextFile::OpenForReading(folder_ / "test.zet");
        std::vector<std::string> lines;
        // A count above the number of lines in the file is intended: the extra reads show what
        // comes after the end.
        for (int i = 0; i < count; ++i) {
            lines.emplace_back(file.ReadLine());
        }
        file.Close();
        return lines;
    }

    TemporaryFolder folder_;
};

using Lines = std::vector<std::string>;

TEST_F(ReadLine, LineFeedAloneAndCarriageReturnLineFeedReadAlike) {
    EXPECT_EQ(LinesOf("12\n3\nabc\n", 4), (Lines{"12", "3", "abc", ""}));
    EXPECT_EQ(LinesOf("12\r\n3\r\nabc\r\n", 4), (Lines{"12", "3", "abc", ""}));
    EXPECT_EQ(LinesOf("12\r\n3\nabc\r\n", 4), (Lines{"12", "3", "abc", ""}));
}

TEST_F(ReadLine, CarriageReturnsAloneMakeOneLineWithoutThem) {
    // Without a line feed the whole file is one line, so the second and third reads are already
    // past the end.
    EXPECT_EQ(LinesOf("12\r3\rabc\r", 3), (Lines{"123abc", "", ""}));
}

TEST_F(ReadLine, CarriageReturnInsideALineIsDropped) {
    EXPECT_EQ(LinesOf("a\rb\r\r\nc\r\n", 2), (Lines{"ab", "c"}));
    EXPECT_EQ(LinesOf("\r\r\r\nnext\r\n", 2), (Lines{"", "next"}));
}

TEST_F(ReadLine, EmptyLinesAreEmptyTexts) {
    EXPECT_EQ(LinesOf("\r\n\r\nx\r\n\n", 4), (Lines{"", "", "x", ""}));
}

TEST_F(ReadLine, KeepsAtMost255BytesAndSkipsTheRestOfTheLine) {
    const std::string longest(255, 'a');
    EXPECT_EQ(LinesOf(std::string(300, 'x') + "\r\nnext\r\n", 2),
              (Lines{std::string(255, 'x'), "next"}));
    EXPECT_EQ(LinesOf(longest + "\r\nnext\r\n", 2), (Lines{longest, "next"}));
    EXPECT_EQ(LinesOf(longest + "b\r\nnext\r\n", 2), (Lines{longest, "next"}));
    // The carriage return after the 255th byte does not end the line: the b behind it is still
    // part of it and is skipped up to the line feed.
    EXPECT_EQ(LinesOf(longest + "\rb\nnext", 2), (Lines{longest, "next"}));
}

TEST_F(ReadLine, DroppedCarriageReturnsDoNotCountTowardsTheLimit) {
    // If the ten carriage returns counted, only 245 of the x would be kept.
    EXPECT_EQ(LinesOf(std::string(10, '\r') + std::string(300, 'x') + "\r\nnext\r\n", 2),
              (Lines{std::string(255, 'x'), "next"}));
}

TEST_F(ReadLine, LastLineWithoutLineEndIsReadWhole) {
    EXPECT_EQ(LinesOf("1\r\n2\r\nlast", 4), (Lines{"1", "2", "last", ""}));
    EXPECT_EQ(LinesOf("last\r", 2), (Lines{"last", ""}));
}

TEST_F(ReadLine, EveryReadAfterTheEndGivesTheEmptyText) {
    EXPECT_EQ(LinesOf("", 3), (Lines{"", "", ""}));
    EXPECT_EQ(LinesOf("only\r\n", 5), (Lines{"only", "", "", "", ""}));
}

TEST_F(ReadLine, OtherBytesPassUnchanged) {
    // The explicit length 3 keeps the zero byte, at which a plain literal would end. Byte 1A must
    // not be taken for the end of the file either.
    const std::string field = std::string("a\0b", 3) + "\x1A\x7F\x80\xC0\xFF\t ";
    EXPECT_EQ(LinesOf(field + "\r\nnext", 2), (Lines{field, "next"}));
}

// Lines of every length from 0 to 300 run across many buffer fills, so line
// ends and CR LF pairs fall on every position of a buffer.
TEST_F(ReadLine, LinesAcrossBufferBoundaries) {
    std::string bytes;
    Lines expected;
    for (int length = 0; length <= 300; ++length) {
        // The letter changes with the length, so a line mixed up with its neighbour shows in the
        // comparison.
        const std::string line(static_cast<std::size_t>(length),
                               static_cast<char>('a' + length % 26));
        bytes += line + (length % 3 == 0 ? "\n" : "\r\n");
        // Only lengths 256 to 300 are cut here; shorter lines come back whole.
        expected.push_back(line.substr(0, 255));
    }
    // One read more than there are lines shows that nothing is left over after the last.
    expected.push_back("");
    EXPECT_EQ(LinesOf(bytes, static_cast<int>(expected.size())), expected);
}

// The same lines with the end of the first buffer at every byte of them, so
// that each kind of line is read in place, in pieces and split by the end.
TEST_F(ReadLine, EveryKindOfLineSplitAtEveryPlaceByTheEndOfTheBuffer) {
    const std::string lines = std::string(300, 'a') + "\r\n" + std::string(100, 'b') + "\r" +
                              std::string(200, 'c') + "\n" + std::string(255, 'd') + "\r\n\r\n" +
                              std::string(10, 'e') + "\r\nend";
    // The first line is the filler added in the loop, cut to 255 bytes. The third joins 100 b and
    // the first 155 of the c, since the carriage return between them is dropped and not counted.
    const Lines expected = {std::string(255, 'f'),
                            std::string(255, 'a'),
                            std::string(100, 'b') + std::string(155, 'c'),
                            std::string(255, 'd'),
                            "",
                            std::string(10, 'e'),
                            "end",
                            ""};
    for (std::size_t split = 0; split <= lines.size(); ++split) {
        // Filler and its line end take ReadBufferSize - split bytes together, so the first buffer
        // ends exactly `split` bytes into `lines`. The buffer must hold at least 257 bytes more
        // than `lines`, or the filler would fall below the 255 bytes expected of it at the largest
        // split.
        const std::string filler(TextFile::ReadBufferSize - split - 2, 'f');
        ASSERT_EQ(LinesOf(filler + "\r\n" + lines, static_cast<int>(expected.size())), expected)
            << "the buffer ends " << split << " bytes into the lines";
    }
}

TEST_F(ReadLine, LineOfTenMegabytesIsSkippedToItsEnd) {
    EXPECT_EQ(LinesOf(std::string(10 * 1024 * 1024, 'x') + "\r\nnext\r\n", 2),
              (Lines{std::string(255, 'x'), "next"}));
}

#ifdef __linux__
TEST_F(ReadLine, FailedReadRaisesInputOutputError) {
    // Reading a process's own memory from address 0 always fails with EIO.
    if (!std::filesystem::exists("/proc/self/mem")) {
        GTEST_SKIP() << "no /proc/self/mem to fail a read";
    }
    // Opening must succeed here; the error is to come from the first read.
    TextFile file = TextFile::OpenForReading("/proc/self/mem");
    try {
        file.ReadLine();
        FAIL() << "read";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 30);
        EXPECT_EQ(error.Message(), "I/O error 30");
    }
    // A failed read also closes the file, so the object cannot be read further from an unknown
    // position.
    EXPECT_FALSE(file.IsOpen());
}
#endif

TEST_F(ReadLine, OnlyAFileOpenForReading) {
    TextFile closed;
    EXPECT_THROW(closed.ReadLine(), EInOutError);

    TextFile writing = TextFile::CreateReplacing(folder_ / "out.zet");
    try {
        writing.ReadLine();
        FAIL() << "read";
    } catch (const EInOutError& error) {
        // A file that is open, but for writing, has its own code, 104.
        EXPECT_EQ(error.ErrorCode, 104);
    }
}

} // namespace
