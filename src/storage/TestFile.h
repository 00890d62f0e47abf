#pragma once

#include "QuestionBank.h"
#include "runtime/TextFile.h"

#include <cstdint>
#include <filesystem>

// What the runner keeps of the last test file read beside its question bank:
// the two header lines as read and their integer values.
struct LoadedTest {
    ShortText CountLine;
    ShortText VariantLine;
    std::int32_t TestQuestionCount = 0;
    std::int32_t TestVariantCount = 0;
};

// The message with which a question count outside 1 to 255 is refused, in the
// ANSI code page.
extern const char* const QuestionCountRangeMessage;

// Raises Exception with QuestionCountRangeMessage unless 1 <= count <= 255.
void CheckQuestionCount(std::int32_t count);

// Creates the test file `name` (a bare name lies in the current folder) for
// writing, replacing any file of that name once the test has been written.
TextFile CreateTestFile(const std::filesystem::path& name);

// Writes the question count, the variant count and the questions 1 to
// questionCount of the columns in use, then closes the file. A variant count
// other than 2, 3 or 4 writes the first line only; a question count of 0 or
// less writes no question. A question count above 255 with 2, 3 or 4 answers is
// refused with QuestionCountRangeMessage before anything is written. The file
// is taken over: it is closed on every path and discarded on a failure.
void WriteTestFile(TextFile file, std::int32_t questionCount, std::int32_t variantCount,
                   const QuestionBank& bank);

// Reads a test file into `test` and `bank`, field by field, so that a failure
// leaves what was read before it. A file with 2, 3 or 4 answers and a question
// count outside 1 to 255 is refused after its header, before any question is
// read; any other variant count reads no question.
void ReadTestFile(const std::filesystem::path& name, LoadedTest& test, QuestionBank& bank);
