/*
 * Checks what reading a test file leaves in the header and the bank, for whole, short and faulty
 * files alike. The fixture fills both with recognisable old values first, so whatever a read did
 * not touch can be told from what it wrote. The reader takes the two header lines, converts the
 * question count, then the variant count, checks the range and only then reads questions; the
 * failure cases stop it at successive steps. Nothing is rolled back, so each step's results stay
 * in place when a later one fails.
 */
#include "runtime/Exceptions.h"
#include "runtime/TemporaryFolder.h"
#include "storage/TestFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// In the order of a question's lines in the file.
constexpr Column AllColumns[] = {Column::Question, Column::Answer1, Column::Answer2,
                                 Column::Answer3,  Column::Answer4, Column::Correct};

class ReadTest : public testing::Test {
protected:
    void SetUp() override {
        // 77 and 88 are counts that no file in these tests contains, so finding them means that
        // the conversion was not reached.
        test_ = {ShortText("old count"), ShortText("old variants"), 77, 88};
        for (const Column column : AllColumns) {
            for (std::int32_t slot = 1; slot <= QuestionBank::SlotCount; ++slot) {
                bank_.Store(column, slot, "old");
            }
        }
    }

    // Writes the same file each time but does not reset test_ or bank_, so a second call in a test
    // reads on top of the first one's results.
    void Read(const std::string& bytes) {
        folder_.Write("test.zet", bytes);
        ReadTestFile(folder_ / "test.zet", test_, bank_);
    }

    // The message of the exception that reading the bytes raises.
    template <typename Error> std::string FailureOf(const std::string& bytes) {
        try {
            Read(bytes);
        } catch (const Error& error) {
            // Only Error and types derived from it are caught; another exception leaves the
            // function and gtest reports it as a failure.
            return error.Message();
        }
        // FAIL cannot be used here because the function returns a value, so the failure is
        // recorded and an empty message returned.
        ADD_FAILURE() << "read without failure";
        return {};
    }

    void ExpectHeader(const std::string& countLine, const std::string& variantLine,
                      std::int32_t questionCount, std::int32_t variantCount) {
        EXPECT_EQ(test_.CountLine.Text(), countLine);
        EXPECT_EQ(test_.VariantLine.Text(), variantLine);
        EXPECT_EQ(test_.TestQuestionCount, questionCount);
        EXPECT_EQ(test_.TestVariantCount, variantCount);
    }

    void ExpectBankUntouched() {
        for (const Column column : AllColumns) {
            for (std::int32_t slot = 1; slot <= QuestionBank::SlotCount; ++slot) {
                // Fatal, as one changed cell is enough and the loop covers 1530 of them.
                ASSERT_EQ(bank_.Read(column, slot).Text(), "old");
            }
        }
    }

    std::string Field(Column column, std::int32_t slot) {
        return std::string(bank_.Read(column, slot).Text());
    }

    TemporaryFolder folder_;
    LoadedTest test_;
    QuestionBank bank_;
};

TEST_F(ReadTest, TwoQuestionsWithThreeAnswers) {
    // The second answer of question 2 is an empty line. It counts as a field, so "C2" still lands
    // in the third answer and "3" in the correct number.
    Read("2\r\n3\r\n"
         "Q1\r\nA1\r\nB1\r\nC1\r\n2\r\n"
         "Q2\r\nA2\r\n\r\nC2\r\n3\r\n");
    ExpectHeader("2", "3", 2, 3);
    EXPECT_EQ(Field(Column::Question, 1), "Q1");
    EXPECT_EQ(Field(Column::Answer1, 1), "A1");
    EXPECT_EQ(Field(Column::Answer2, 1), "B1");
    EXPECT_EQ(Field(Column::Answer3, 1), "C1");
    EXPECT_EQ(Field(Column::Correct, 1), "2");
    EXPECT_EQ(Field(Column::Question, 2), "Q2");
    EXPECT_EQ(Field(Column::Answer1, 2), "A2");
    EXPECT_EQ(Field(Column::Answer2, 2), "");
    EXPECT_EQ(Field(Column::Answer3, 2), "C2");
    EXPECT_EQ(Field(Column::Correct, 2), "3");
    // The fourth answer and slot 3 are not part of this test, and the read leaves them alone
    // instead of emptying them.
    EXPECT_EQ(Field(Column::Answer4, 1), "old");
    EXPECT_EQ(Field(Column::Question, 3), "old");
}

TEST_F(ReadTest, LineFeedsAloneReadLikeCarriageReturnLineFeeds) {
    Read("1\n4\nQ\nA\nB\nC\nD\n4\n");
    ExpectHeader("1", "4", 1, 4);
    EXPECT_EQ(Field(Column::Answer4, 1), "D");
    EXPECT_EQ(Field(Column::Correct, 1), "4");
}

TEST_F(ReadTest, FieldOf300BytesKeeps255AndTheNextFieldFollows) {
    // The 45 bytes beyond the limit are dropped up to the line's end; they do not spill into the
    // first answer.
    Read("1\r\n2\r\n" + std::string(300, 'q') + "\r\nA\r\nB\r\n1\r\n");
    EXPECT_EQ(Field(Column::Question, 1), std::string(255, 'q'));
    EXPECT_EQ(Field(Column::Answer1, 1), "A");
    EXPECT_EQ(Field(Column::Correct, 1), "1");
}

class CountLineForms : public testing::WithParamInterface<std::string>, public ReadTest {};

TEST_P(CountLineForms, GiveTwelveQuestions) {
    Read(GetParam() + "\r\n2\r\n");
    // The line is kept as written while the number is converted: "$C" stays "$C" and counts as 12.
    ExpectHeader(GetParam(), "2", 12, 2);
}

// "$" and "0x" both introduce hexadecimal, where C is 12. "0012" is read as decimal; as octal it
// would be 10.
INSTANTIATE_TEST_SUITE_P(Lenient, CountLineForms,
                         testing::Values("12", "   12", "+12", "$C", "0xC", "0012"));

TEST_F(ReadTest, VariantLineKeepsItsBlank) {
    Read("1\r\n 3\r\nQ\r\nA\r\nB\r\nC\r\n1\r\n");
    ExpectHeader("1", " 3", 1, 3);
    EXPECT_EQ(Field(Column::Answer3, 1), "C");
}

TEST_F(ReadTest, ShortFileLoadsWithEmptyFields) {
    // The file ends inside question 1 and without a line end, yet "A1" still counts as a line. The
    // fields that are missing become empty instead of keeping their old text, for question 2 as
    // well.
    Read("2\r\n2\r\nQ1\r\nA1");
    ExpectHeader("2", "2", 2, 2);
    EXPECT_EQ(Field(Column::Question, 1), "Q1");
    EXPECT_EQ(Field(Column::Answer1, 1), "A1");
    for (const Column column : ColumnsInUse(2)) {
        EXPECT_EQ(Field(column, 2), "");
    }
    EXPECT_EQ(Field(Column::Answer2, 1), "");
    EXPECT_EQ(Field(Column::Correct, 1), "");
    // Emptying stops at the columns and slots this test uses.
    EXPECT_EQ(Field(Column::Answer3, 1), "old");
    EXPECT_EQ(Field(Column::Question, 3), "old");
}

TEST_F(ReadTest, OtherVariantCountsReadNoQuestion) {
    Read("2\r\n5\r\nQ\r\nA\r\nB\r\n1\r\n");
    ExpectHeader("2", "5", 2, 5);
    ExpectBankUntouched();

    // 300 is more than the bank holds but is accepted here, because with five variants no question
    // is read and the range check does not apply.
    Read("300\r\n5\r\n");
    ExpectHeader("300", "5", 300, 5);

    Read("2\r\n-3\r\nQ\r\n");
    ExpectHeader("2", "-3", 2, -3);
    ExpectBankUntouched();
}

class RefusedCount : public testing::WithParamInterface<std::string>, public ReadTest {};

// The header is taken, then the test is refused before any question is read.
TEST_P(RefusedCount, WithThreeAnswers) {
    // The same file would be read if its count were in range, so the count alone causes the
    // refusal.
    EXPECT_EQ(FailureOf<Exception>(GetParam() + "\r\n3\r\nQ\r\nA\r\nB\r\nC\r\n1\r\n"),
              QuestionCountRangeMessage);
    EXPECT_EQ(test_.CountLine.Text(), GetParam());
    // The variant count is already new, so the range check comes after both conversions.
    EXPECT_EQ(test_.TestVariantCount, 3);
    ExpectBankUntouched();
}

// 0 and 256 are the nearest values on either side of the allowed range. "$FFFFFFFF" fails on the
// range, not as text that is no number.
INSTANTIATE_TEST_SUITE_P(OutsideTheBank, RefusedCount,
                         testing::Values("0", "-1", "256", "2147483647", "$FFFFFFFF"));

TEST_F(ReadTest, CarriageReturnsAloneMakeOneHeaderLine) {
    // A lone CR neither ends a line nor stays in the text, so the whole content joins into
    // "12QAB2" and the variant line is empty.
    EXPECT_EQ(FailureOf<EConvertError>("1\r2\rQ\rA\rB\r2\r"),
              "'12QAB2' is not a valid integer value");
    ExpectHeader("12QAB2", "", 77, 88);

    // Here the joined "12" is a valid count, so the read gets one step further and fails on the
    // empty variant line: 12 is stored and 88 stays.
    EXPECT_EQ(FailureOf<EConvertError>("1\r2\r"), "'' is not a valid integer value");
    ExpectHeader("12", "", 12, 88);
    ExpectBankUntouched();
}

// What a failed read leaves, by the step at which it stops.
TEST_F(ReadTest, FailedOpenChangesNothing) {
    // Opening comes before any assignment, so the header lines are still the old ones too.
    EXPECT_THROW(ReadTestFile(folder_ / "missing.zet", test_, bank_), EInOutError);
    ExpectHeader("old count", "old variants", 77, 88);
    ExpectBankUntouched();
}

// Linux's /proc gives a read that fails and the list of open files; a Windows
// program under wine would see the files of wine's own processes there.
#ifdef __linux__
TEST_F(ReadTest, FailedFirstReadChangesNothing) {
    // Reading a process's own memory from address 0 always fails with EIO.
    if (!std::filesystem::exists("/proc/self/mem")) {
        GTEST_SKIP() << "no /proc/self/mem to fail a read";
    }
    // This path opens but cannot be read, which shows that the header lines are replaced only once
    // reading succeeds.
    EXPECT_THROW(ReadTestFile("/proc/self/mem", test_, bank_), EInOutError);
    ExpectHeader("old count", "old variants", 77, 88);
    ExpectBankUntouched();
}
#endif

TEST_F(ReadTest, CountLineNotAnIntegerLeavesBothLinesNew) {
    // A blank after the digits is refused, although blanks before them are accepted. Both lines
    // had been read by then, so both are new while the numbers are old.
    EXPECT_EQ(FailureOf<EConvertError>("3 \r\n2\r\nQ\r\n"), "'3 ' is not a valid integer value");
    ExpectHeader("3 ", "2", 77, 88);
    ExpectBankUntouched();
}

TEST_F(ReadTest, EmptyFileFailsNamingTheEmptyText) {
    // Both header lines come out empty, and the question count is the first to be converted.
    EXPECT_EQ(FailureOf<EConvertError>(""), "'' is not a valid integer value");
    ExpectHeader("", "", 77, 88);
    ExpectBankUntouched();
}

TEST_F(ReadTest, VariantLineNotAnIntegerLeavesTheQuestionCountNew) {
    // The question count is stored before the variant line is converted, so 2 stays although the
    // read fails.
    EXPECT_EQ(FailureOf<EConvertError>("2\r\nthree\r\nQ\r\n"),
              "'three' is not a valid integer value");
    ExpectHeader("2", "three", 2, 88);
    ExpectBankUntouched();
}

TEST_F(ReadTest, EarlierTestShowsThroughUnusedColumnsAndSlots) {
    // Ten questions with four answers, so that the shorter test read afterwards leaves something
    // of them in both directions: unused columns and unused slots.
    std::string tenQuestions = "10\r\n4\r\n";
    for (int slot = 1; slot <= 10; ++slot) {
        const std::string n = std::to_string(slot);
        tenQuestions +=
            "Q" + n + "\r\nA" + n + "\r\nB" + n + "\r\nC" + n + "\r\nD" + n + "\r\n1\r\n";
    }
    Read(tenQuestions);
    Read("3\r\n2\r\n"
         "q1\r\na1\r\nb1\r\n2\r\n"
         "q2\r\na2\r\nb2\r\n2\r\n"
         "q3\r\na3\r\nb3\r\n2\r\n");
    ExpectHeader("3", "2", 3, 2);
    for (int slot = 1; slot <= 3; ++slot) {
        const std::string n = std::to_string(slot);
        EXPECT_EQ(Field(Column::Question, slot), "q" + n);
        EXPECT_EQ(Field(Column::Answer2, slot), "b" + n);
        EXPECT_EQ(Field(Column::Correct, slot), "2");
        // The second test has two answers, so in its own three slots answers 3 and 4 are still
        // those of the first.
        EXPECT_EQ(Field(Column::Answer3, slot), "C" + n);
        EXPECT_EQ(Field(Column::Answer4, slot), "D" + n);
    }
    // Slots 4 to 10 lie beyond the second test's count and keep the first test whole.
    for (int slot = 4; slot <= 10; ++slot) {
        const std::string n = std::to_string(slot);
        EXPECT_EQ(Field(Column::Question, slot), "Q" + n);
        EXPECT_EQ(Field(Column::Answer4, slot), "D" + n);
        EXPECT_EQ(Field(Column::Correct, slot), "1");
    }
    // Neither test reached slot 11, so it still holds the fixture's text.
    EXPECT_EQ(Field(Column::Question, 11), "old");
}

#ifdef __linux__
TEST_F(ReadTest, FileIsClosedOnEveryPath) {
    const std::filesystem::path descriptors = "/proc/self/fd";
    if (!std::filesystem::is_directory(descriptors)) {
        GTEST_SKIP() << "no list of open files";
    }
    // Listing the folder opens a descriptor of its own; it is counted both before and after, so it
    // cancels out.
    const auto openFiles = [&] {
        const std::filesystem::directory_iterator entries(descriptors);
        return std::distance(begin(entries), end(entries));
    };
    const auto before = openFiles();
    Read("1\r\n2\r\nQ\r\nA\r\nB\r\n1\r\n");
    // Together these calls cover a full read, a failure at each of the two conversions and at the
    // range check, and a file that ends before its first question.
    FailureOf<EConvertError>("x\r\n2\r\n");
    FailureOf<EConvertError>("1\r\nx\r\n");
    FailureOf<Exception>("256\r\n2\r\n");
    Read("9\r\n4\r\n");
    EXPECT_EQ(openFiles(), before);
}
#endif

} // namespace
