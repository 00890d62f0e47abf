#pragma once

#include "runtime/Exceptions.h"
#include "storage/TestFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// The test that the save tests write: 255 questions with four answers, every
// field 255 bytes, about 390 kB, larger than any small disk or file-size
// limit they set.
inline std::unique_ptr<QuestionBank> BigBank() {
    auto bank = std::make_unique<QuestionBank>();
    const Column columns[] = {Column::Question, Column::Answer1, Column::Answer2, Column::Answer3,
                              Column::Answer4};
    for (std::int32_t slot = 1; slot <= QuestionBank::SlotCount; ++slot) {
        for (const Column column : columns) {
            bank->Store(column, slot, std::string(255, static_cast<char>('a' + slot % 26)));
        }
        bank->Store(Column::Correct, slot, "3");
    }
    return bank;
}

// The size of the file that holds the big test.
inline constexpr std::uintmax_t BigTestSize = 5 + 3 + QuestionBank::SlotCount * (5 * 257 + 3);

inline void SaveBigTest(const std::filesystem::path& name) {
    const auto bank = BigBank();
    TextFile file = CreateTestFile(name);
    WriteTestFile(std::move(file), QuestionBank::SlotCount, 4, *bank);
}

// The error code of the failure that `save` raises, 0 if none.
template <typename Save> int FailureCode(const Save& save) {
    try {
        save();
    } catch (const EInOutError& error) {
        return error.ErrorCode;
    }
    return 0;
}
