/*
 * Keeps a test as one flat array of texts, the six columns laid end to end with 255 slots each.
 * Store and Read both find their place through Index, whose range check runs before the array is
 * touched.
 */
#include "QuestionBank.h"

#include "runtime/Exceptions.h"

namespace {

constexpr Column TwoAnswers[] = {Column::Question, Column::Answer1, Column::Answer2,
                                 Column::Correct};
constexpr Column ThreeAnswers[] = {Column::Question, Column::Answer1, Column::Answer2,
                                   Column::Answer3, Column::Correct};
constexpr Column FourAnswers[] = {Column::Question, Column::Answer1, Column::Answer2,
                                  Column::Answer3,  Column::Answer4, Column::Correct};

} // namespace

// The spans view the constant arrays above, so they stay valid for the whole run.
std::span<const Column> ColumnsInUse(std::int32_t variantCount) {
    switch (variantCount) {
    case 2:
        return TwoAnswers;
    case 3:
        return ThreeAnswers;
    case 4:
        return FourAnswers;
    default:
        return {};
    }
}

void QuestionBank::Store(Column column, std::int32_t slot, std::string_view text) {
    slots_[Index(column, slot)].Assign(text);
}

const ShortText& QuestionBank::Read(Column column, std::int32_t slot) const {
    return slots_[Index(column, slot)];
}

std::size_t QuestionBank::Index(Column column, std::int32_t slot) {
    if (slot < 1 || slot > SlotCount) {
        throw ERangeError();
    }
    // Slots count from 1, the array from 0: Answer1, slot 3 gives 1 * 255 + 2 = 257.
    return static_cast<std::size_t>(column) * SlotCount + static_cast<std::size_t>(slot - 1);
}
