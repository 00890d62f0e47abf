#pragma once

#include "ShortText.h"

#include <array>
#include <cstdint>
#include <span>

// The six parallel columns of a test. Slot i of all six is question i.
enum class Column { Question, Answer1, Answer2, Answer3, Answer4, Correct };

// The columns a test with the given number of answers uses, in the order of a
// question's lines in a test file; empty for a count other than 2, 3 or 4.
std::span<const Column> ColumnsInUse(std::int32_t variantCount);

// Up to 255 questions, each with its text, four answers and the number of the
// correct answer as decimal text. Slots are numbered 1 to 255; asking for any
// other slot raises ERangeError and touches nothing.
class QuestionBank {
public:
    static constexpr std::int32_t SlotCount = 255;

    void Store(Column column, std::int32_t slot, std::string_view text);
    const ShortText& Read(Column column, std::int32_t slot) const;

private:
    static std::size_t Index(Column column, std::int32_t slot);

    std::array<ShortText, 6 * SlotCount> slots_{};
};
