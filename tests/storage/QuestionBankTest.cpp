/*
 * Checks the in-memory store of a test's texts, a grid of six columns by slots 1 to 255 whose
 * cells hold up to 255 bytes each. ShortText does the cutting, ColumnsInUse tells which columns a
 * test with a given number of answers fills, and QuestionBank puts texts into cells and refuses
 * slots outside its range.
 */
#include "storage/QuestionBank.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Listed by hand: a new column has to be added here, or the loops below pass it by.
constexpr Column AllColumns[] = {Column::Question, Column::Answer1, Column::Answer2,
                                 Column::Answer3,  Column::Answer4, Column::Correct};

TEST(ShortText, KeepsTheFirst255Bytes) {
    const std::string text(200, 'a');
    // 200 + 100 bytes are 300, so the cut falls inside the second part and leaves 55 of its bytes.
    EXPECT_EQ(ShortText(text + std::string(100, 'b')).Text(), text + std::string(55, 'b'));
    EXPECT_EQ(ShortText(std::string(255, 'c')).Length(), 255u);
    EXPECT_EQ(ShortText("\xC0\xE1\xE2").Text(), "\xC0\xE1\xE2");
    EXPECT_TRUE(ShortText().IsEmpty());
}

TEST(ColumnsInUse, FollowTheNumberOfAnswers) {
    using C = Column;
    // Copied into a vector so that the columns can be compared, order included, with a written
    // list.
    const auto asVector = [](std::int32_t count) {
        const auto columns = ColumnsInUse(count);
        return std::vector<Column>(columns.begin(), columns.end());
    };
    EXPECT_EQ(asVector(2), (std::vector<C>{C::Question, C::Answer1, C::Answer2, C::Correct}));
    EXPECT_EQ(asVector(3),
              (std::vector<C>{C::Question, C::Answer1, C::Answer2, C::Answer3, C::Correct}));
    EXPECT_EQ(asVector(4), (std::vector<C>{C::Question, C::Answer1, C::Answer2, C::Answer3,
                                           C::Answer4, C::Correct}));
    // Counts other than 2, 3 and 4 give no columns and raise no error.
    for (const std::int32_t count : {std::numeric_limits<std::int32_t>::min(), -3, 0, 1, 5, 255}) {
        EXPECT_TRUE(ColumnsInUse(count).empty()) << count;
    }
}

class Bank : public testing::Test {
protected:
    // New for each test, as gtest builds a fixture object per test.
    QuestionBank bank_;
};

TEST_F(Bank, StartsEmpty) {
    for (const Column column : AllColumns) {
        EXPECT_TRUE(bank_.Read(column, 1).IsEmpty());
        EXPECT_TRUE(bank_.Read(column, 255).IsEmpty());
    }
}

TEST_F(Bank, EverySlotOfEveryColumnIsItsOwn) {
    // Everything is stored before anything is read, so two cells sharing memory would show up: the
    // later text would have replaced the earlier one.
    for (const Column column : AllColumns) {
        for (std::int32_t slot = 1; slot <= QuestionBank::SlotCount; ++slot) {
            bank_.Store(column, slot,
                        std::to_string(static_cast<int>(column)) + ":" + std::to_string(slot));
        }
    }
    for (const Column column : AllColumns) {
        for (std::int32_t slot = 1; slot <= QuestionBank::SlotCount; ++slot) {
            // Fatal, to stop at the first wrong cell instead of reporting up to 6 × 255 = 1530 of
            // them.
            ASSERT_EQ(bank_.Read(column, slot).Text(),
                      std::to_string(static_cast<int>(column)) + ":" + std::to_string(slot));
        }
    }
}

TEST_F(Bank, StoringCutsTo255Bytes) {
    bank_.Store(Column::Answer2, 7, std::string(300, 'x'));
    EXPECT_EQ(bank_.Read(Column::Answer2, 7).Text(), std::string(255, 'x'));
}

TEST_F(Bank, SlotsOutside1To255AreRefusedAndTouchNothing) {
    bank_.Store(Column::Question, 1, "first");
    bank_.Store(Column::Question, 255, "last");
    // 0 and 256 lie just outside the range. The extreme values would expose an index that
    // overflows or is cut to fewer bits: 256 cut to one byte is 0.
    for (const std::int32_t slot : {std::numeric_limits<std::int32_t>::min(), -1, 0, 256,
                                    std::numeric_limits<std::int32_t>::max()}) {
        EXPECT_THROW(bank_.Store(Column::Question, slot, "x"), ERangeError) << slot;
        EXPECT_THROW(bank_.Read(Column::Question, slot), ERangeError) << slot;
    }
    EXPECT_EQ(bank_.Read(Column::Question, 1).Text(), "first");
    EXPECT_EQ(bank_.Read(Column::Question, 255).Text(), "last");
    // If columns lay one after another in memory, slot 256 of the first would be slot 1 of the
    // next, so a neighbouring column is checked as well.
    EXPECT_TRUE(bank_.Read(Column::Answer1, 1).IsEmpty());
    EXPECT_TRUE(bank_.Read(Column::Correct, 255).IsEmpty());
}

} // namespace
