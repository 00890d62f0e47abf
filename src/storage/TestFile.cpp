/*
 * Writes and reads tests as plain lines: question count, variant count, then each question's
 * columns in the order ColumnsInUse gives. That one list drives both directions, so a file written
 * here reads back into the same columns.
 */
#include "TestFile.h"

#include "runtime/Conversions.h"
#include "runtime/Exceptions.h"

// "Количество вопросов должно быть от 1 до 255" in Windows-1251.
const char* const QuestionCountRangeMessage =
    "\xCA\xEE\xEB\xE8\xF7\xE5\xF1\xF2\xE2\xEE \xE2\xEE\xEF\xF0\xEE\xF1\xEE\xE2 "
    "\xE4\xEE\xEB\xE6\xED\xEE \xE1\xFB\xF2\xFC \xEE\xF2 1 \xE4\xEE 255";

void CheckQuestionCount(std::int32_t count) {
    if (count < 1 || count > QuestionBank::SlotCount) {
        throw Exception(QuestionCountRangeMessage);
    }
}

TextFile CreateTestFile(const std::filesystem::path& name) {
    return TextFile::CreateReplacing(name);
}

void WriteTestFile(TextFile file, std::int32_t questionCount, std::int32_t variantCount,
                   const QuestionBank& bank) {
    const std::span<const Column> columns = ColumnsInUse(variantCount);
    const bool writesQuestions = !columns.empty() && questionCount >= 1;
    if (writesQuestions) {
        CheckQuestionCount(questionCount);
    }
    file.WriteLine(IntToStr(questionCount));
    if (!columns.empty()) {
        file.WriteLine(IntToStr(variantCount));
    }
    if (writesQuestions) {
        for (std::int32_t slot = 1; slot <= questionCount; ++slot) {
            for (const Column column : columns) {
                file.WriteLine(bank.Read(column, slot).Text());
            }
        }
    }
    file.Close();
}

void ReadTestFile(const std::filesystem::path& name, LoadedTest& test, QuestionBank& bank) {
    TextFile file = TextFile::OpenForReading(name);
    test.CountLine = ShortText(file.ReadLine());
    test.VariantLine = ShortText(file.ReadLine());
    // Both lines are stored before either is converted, so if this raises, VariantLine is already
    // new while TestVariantCount is still old.
    test.TestQuestionCount = StrToInt(test.CountLine.Text());
    test.TestVariantCount = StrToInt(test.VariantLine.Text());
    const std::span<const Column> columns = ColumnsInUse(test.TestVariantCount);
    if (!columns.empty()) {
        CheckQuestionCount(test.TestQuestionCount);
        for (std::int32_t slot = 1; slot <= test.TestQuestionCount; ++slot) {
            for (const Column column : columns) {
                // Slots past the count, and columns not in use, keep the text of an earlier test.
                bank.Store(column, slot, file.ReadLine());
            }
        }
    }
    file.Close();
}
