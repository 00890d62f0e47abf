/*
 * Checks, byte for byte, the file that WriteTestFile makes from a QuestionBank. Its lines end in
 * CR LF: the number of questions, the number of answers, then for each question its text, its
 * answers and the number of the correct one. Most tests fill bank_ and let Written create, write
 * and read back test.zet in folder_. googletest builds a new fixture for each test, so bank and
 * folder start anew, while several calls of Written within one test replace the same file.
 */
#include "runtime/Exceptions.h"
#include "runtime/TemporaryFolder.h"
#include "storage/TestFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using Names = std::vector<std::string>;

class WriteTest : public testing::Test {
protected:
    // The bytes of the file written from the bank with these counts.
    std::string Written(std::int32_t questionCount, std::int32_t variantCount) {
        TextFile file = CreateTestFile(folder_ / "test.zet");
        WriteTestFile(std::move(file), questionCount, variantCount, bank_);
        // The file was moved into the call, so this object must be left without an open file.
        EXPECT_FALSE(file.IsOpen());
        // The folder must hold test.zet alone: a temporary file left behind would fail here.
        EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
        return folder_.Read("test.zet");
    }

    // Fills every column of the slot, those a test does not use included, so
    // that a column written by mistake shows.
    void StoreQuestion(std::int32_t slot, const std::string& correct) {
        const std::string number = std::to_string(slot);
        bank_.Store(Column::Question, slot, "Q" + number);
        bank_.Store(Column::Answer1, slot, "A" + number);
        bank_.Store(Column::Answer2, slot, "B" + number);
        bank_.Store(Column::Answer3, slot, "C" + number);
        bank_.Store(Column::Answer4, slot, "D" + number);
        bank_.Store(Column::Correct, slot, correct);
    }

    TemporaryFolder folder_;
    QuestionBank bank_;
};

TEST_F(WriteTest, OneQuestionWithTwoAnswers) {
    bank_.Store(Column::Question, 1, "Q");
    bank_.Store(Column::Answer1, 1, "A");
    bank_.Store(Column::Answer2, 1, "B");
    bank_.Store(Column::Answer3, 1, "unused");
    bank_.Store(Column::Correct, 1, "2");
    EXPECT_EQ(Written(1, 2), "1\r\n2\r\nQ\r\nA\r\nB\r\n2\r\n");
}

TEST_F(WriteTest, ColumnsInUseInOrderForEachNumberOfAnswers) {
    StoreQuestion(1, "2");
    StoreQuestion(2, "1");
    StoreQuestion(3, "4");
    // Slot 3 is filled but lies beyond the count of 2, so neither this call nor the next may write
    // it.
    EXPECT_EQ(Written(2, 2), "2\r\n2\r\n"
                             "Q1\r\nA1\r\nB1\r\n2\r\n"
                             "Q2\r\nA2\r\nB2\r\n1\r\n");
    EXPECT_EQ(Written(2, 3), "2\r\n3\r\n"
                             "Q1\r\nA1\r\nB1\r\nC1\r\n2\r\n"
                             "Q2\r\nA2\r\nB2\r\nC2\r\n1\r\n");
    EXPECT_EQ(Written(3, 4), "3\r\n4\r\n"
                             "Q1\r\nA1\r\nB1\r\nC1\r\nD1\r\n2\r\n"
                             "Q2\r\nA2\r\nB2\r\nC2\r\nD2\r\n1\r\n"
                             "Q3\r\nA3\r\nB3\r\nC3\r\nD3\r\n4\r\n");
}

TEST_F(WriteTest, EmptyTextIsAnEmptyLineAndBytesPassUnchanged) {
    // "Вопрос" in Windows-1251.
    bank_.Store(Column::Question, 1, "\xC2\xEE\xEF\xF0\xEE\xF1");
    bank_.Store(Column::Answer1, 1, "");
    bank_.Store(Column::Answer2, 1, "\x80\xFF");
    bank_.Store(Column::Correct, 1, "1");
    // The empty answer still takes its own line, seen as two CR LF pairs in a row; dropping it
    // would shift the lines after it.
    EXPECT_EQ(Written(1, 2), "1\r\n2\r\n\xC2\xEE\xEF\xF0\xEE\xF1\r\n\r\n\x80\xFF\r\n1\r\n");
}

TEST_F(WriteTest, AllSlotsUpTo255) {
    for (std::int32_t slot = 1; slot <= 255; ++slot) {
        StoreQuestion(slot, "3");
    }
    const std::string bytes = Written(255, 2);
    // Two lines at the head, then four for each question (text, two answers, correct number): 2 +
    // 255 * 4 = 1022 line ends.
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2 + 255 * 4);
    EXPECT_TRUE(bytes.ends_with("Q255\r\nA255\r\nB255\r\n3\r\n"));
}

TEST_F(WriteTest, NoQuestionForACountOfZeroOrLess) {
    StoreQuestion(1, "1");
    EXPECT_EQ(Written(0, 3), "0\r\n3\r\n");
    EXPECT_EQ(Written(-1, 4), "-1\r\n4\r\n");
    // The lowest 32-bit value is built by subtraction because 2147483648 alone does not fit an
    // int.
    EXPECT_EQ(Written(-2147483647 - 1, 2), "-2147483648\r\n2\r\n");
}

TEST_F(WriteTest, OnlyTheFirstLineForOtherNumbersOfAnswers) {
    StoreQuestion(1, "1");
    EXPECT_EQ(Written(1, 5), "1\r\n");
    EXPECT_EQ(Written(2, 0), "2\r\n");
    EXPECT_EQ(Written(2, 1), "2\r\n");
    EXPECT_EQ(Written(2, -3), "2\r\n");
    // 300 is over the limit of 255, yet nothing is thrown: with 5 answers the writing ends after
    // the first line.
    EXPECT_EQ(Written(300, 5), "300\r\n");
}

TEST_F(WriteTest, ReplacesAnEarlierFile) {
    folder_.Write("test.zet", "old\r\n");
    StoreQuestion(1, "1");
    EXPECT_EQ(Written(1, 2), "1\r\n2\r\nQ1\r\nA1\r\nB1\r\n1\r\n");
}

TEST_F(WriteTest, MoreThan255QuestionsAreRefusedBeforeWriting) {
    folder_.Write("test.zet", "old\r\n");
    // The file is only created here; the old bytes checked below show that creating alone must not
    // touch what test.zet held.
    TextFile file = CreateTestFile(folder_ / "test.zet");
    try {
        WriteTestFile(std::move(file), 256, 2, bank_);
        FAIL() << "written";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), QuestionCountRangeMessage);
    }
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(folder_.Read("test.zet"), "old\r\n");
    EXPECT_EQ(folder_.Names(), (Names{"test.zet"}));
}

TEST(CheckQuestionCount, Accepts1To255) {
    EXPECT_NO_THROW(CheckQuestionCount(1));
    EXPECT_NO_THROW(CheckQuestionCount(255));
    for (const std::int32_t count : {-2147483647 - 1, -1, 0, 256, 2147483647}) {
        EXPECT_THROW(CheckQuestionCount(count), Exception) << count;
    }
}

TEST_F(WriteTest, CreatingInAMissingFolderFailsAtOnce) {
    try {
        CreateTestFile(folder_ / "missing" / "test.zet");
        FAIL() << "created";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.Message(), "Invalid filename");
    }
}

TEST_F(WriteTest, WrittenTestReadsBack) {
    for (std::int32_t slot = 1; slot <= 4; ++slot) {
        StoreQuestion(slot, std::to_string(slot));
    }
    // Called for the file it leaves in folder_ and for its checks; the bytes returned are not
    // needed.
    Written(4, 3);
    LoadedTest test;
    QuestionBank read;
    ReadTestFile(folder_ / "test.zet", test, read);
    EXPECT_EQ(test.TestQuestionCount, 4);
    EXPECT_EQ(test.TestVariantCount, 3);
    for (std::int32_t slot = 1; slot <= 4; ++slot) {
        for (const Column column : ColumnsInUse(3)) {
            EXPECT_EQ(read.Read(column, slot), bank_.Read(column, slot));
        }
        // StoreQuestion gave each slot a fourth answer, but with 3 answers it is not written, so
        // it must come back empty.
        EXPECT_TRUE(read.Read(Column::Answer4, slot).IsEmpty());
    }
}

} // namespace
