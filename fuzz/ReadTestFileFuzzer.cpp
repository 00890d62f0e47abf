// ReadTestFile on a file of arbitrary bytes. Each input is written to a file
// of its own, read into a bank and loaded-test variables that hold known
// earlier values, and the result is compared field by field with what the
// reference model of the line rule and the integer conversion predicts:
//   - a question count outside 1 to 255 with 2, 3 or 4 answers is refused
//     with the range message before any slot is touched;
//   - a header that is not an integer fails with EConvertError naming it;
//   - every other file loads, filling slots 1 to the count of the columns in
//     use and nothing else;
//   - every field holds at most 255 bytes and never a CR or LF;
//   - no other exception ever leaves the reader.

#include "ReferenceModel.h"
#include "runtime/Exceptions.h"
#include "storage/TestFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

constexpr std::size_t ColumnCount = 6;
constexpr std::int32_t Slots = QuestionBank::SlotCount;

using ModelBank = std::array<std::string, ColumnCount * Slots>;

std::size_t ModelIndex(std::size_t column, std::int32_t slot) {
    return column * Slots + static_cast<std::size_t>(slot - 1);
}

// The columns a variant count uses, in file order, as indices of Column.
std::vector<std::size_t> ModelColumns(std::int32_t variantCount) {
    switch (variantCount) {
    case 2:
        return {0, 1, 2, 5};
    case 3:
        return {0, 1, 2, 3, 5};
    case 4:
        return {0, 1, 2, 3, 4, 5};
    default:
        return {};
    }
}

// Every slot holds a text of its own before a read, so that a slot written
// by mistake shows.
const std::string& EarlierText(std::size_t index) {
    static const ModelBank texts = [] {
        ModelBank filled;
        for (std::size_t column = 0; column < ColumnCount; ++column) {
            for (std::int32_t slot = 1; slot <= Slots; ++slot) {
                filled[ModelIndex(column, slot)] =
                    "c" + std::to_string(column) + "s" + std::to_string(slot);
            }
        }
        return filled;
    }();
    return texts[index];
}

// The bank every input is read into. It holds the earlier texts before each
// read and gets them back afterwards, so every input meets the same bank.
QuestionBank& Bank() {
    static QuestionBank& bank = *[] {
        auto* filled = new QuestionBank;
        for (std::size_t column = 0; column < ColumnCount; ++column) {
            for (std::int32_t slot = 1; slot <= Slots; ++slot) {
                filled->Store(static_cast<Column>(column), slot,
                              EarlierText(ModelIndex(column, slot)));
            }
        }
        return filled;
    }();
    return bank;
}

enum class Outcome { Loaded, NotAnInteger, CountRefused };

const char* Name(Outcome outcome) {
    switch (outcome) {
    case Outcome::Loaded:
        return "loaded";
    case Outcome::NotAnInteger:
        return "not an integer";
    case Outcome::CountRefused:
        return "count refused";
    }
    return "?";
}

struct Written {
    std::size_t Index;
    std::string Text;
};

// What reading a file must leave: the outcome, the loaded-test variables and
// the slots written, in the order they are read.
struct Prediction {
    Outcome Result = Outcome::Loaded;
    std::string Message;
    std::string CountLine = "earlier count";
    std::string VariantLine = "earlier variants";
    std::int32_t TestQuestionCount = -7777;
    std::int32_t TestVariantCount = -8888;
    std::vector<Written> Slots;
};

Prediction Predict(std::string_view bytes) {
    Prediction prediction;
    reference::Lines lines(bytes);
    prediction.CountLine = lines.Next();
    prediction.VariantLine = lines.Next();
    const auto questions = reference::StrToInt(prediction.CountLine);
    if (!questions) {
        prediction.Result = Outcome::NotAnInteger;
        prediction.Message = "'" + prediction.CountLine + "' is not a valid integer value";
        return prediction;
    }
    prediction.TestQuestionCount = *questions;
    const auto variants = reference::StrToInt(prediction.VariantLine);
    if (!variants) {
        prediction.Result = Outcome::NotAnInteger;
        prediction.Message = "'" + prediction.VariantLine + "' is not a valid integer value";
        return prediction;
    }
    prediction.TestVariantCount = *variants;
    const std::vector<std::size_t> columns = ModelColumns(*variants);
    if (columns.empty()) {
        return prediction;
    }
    if (*questions < 1 || *questions > Slots) {
        prediction.Result = Outcome::CountRefused;
        prediction.Message = QuestionCountRangeMessage;
        return prediction;
    }
    for (std::int32_t slot = 1; slot <= *questions; ++slot) {
        for (const std::size_t column : columns) {
            prediction.Slots.push_back({ModelIndex(column, slot), lines.Next()});
        }
    }
    return prediction;
}

// A field read from the file: at most 255 bytes and no line end.
template <typename Where> void CheckField(std::string_view text, const Where& where) {
    if (text.size() > 255) {
        reference::Broken(where() + " holds " + std::to_string(text.size()) + " bytes");
    }
    if (text.find_first_of("\r\n") != std::string::npos) {
        reference::Broken(where() + " holds a line end");
    }
}

// The description of a field is made only when it is needed.
template <typename Where>
void Compare(std::string_view actual, const std::string& expected, const Where& where) {
    if (actual != expected) {
        reference::Broken(where() + " is \"" + std::string(actual) + "\" instead of \"" + expected +
                          "\"");
    }
}

// A file of this process's own, in memory where the system has such a folder.
const std::filesystem::path& InputPath() {
    static const std::filesystem::path path = [] {
        std::error_code error;
        const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm", error)
                                                 ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path();
        return folder / ("zet-fuzz-" + std::to_string(getpid()) + ".zet");
    }();
    return path;
}

void RemoveInput() {
    std::error_code error;
    std::filesystem::remove(InputPath(), error);
}

void WriteInput(std::string_view bytes) {
    [[maybe_unused]] static const int removedAtExit = std::atexit(RemoveInput);
    std::FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        std::perror("cannot write the input file");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    WriteInput(bytes);
    const Prediction prediction = Predict(bytes);

    LoadedTest test{ShortText("earlier count"), ShortText("earlier variants"), -7777, -8888};
    QuestionBank& bank = Bank();
    Outcome result = Outcome::Loaded;
    std::string message;
    try {
        ReadTestFile(InputPath(), test, bank);
    } catch (const EConvertError& error) {
        result = Outcome::NotAnInteger;
        message = error.Message();
    } catch (const ERangeError&) {
        reference::Broken("a slot outside 1 to 255 was asked for");
    } catch (const EInOutError& error) {
        reference::Broken("reading a readable file failed: " + error.Message());
    } catch (const Exception& error) {
        if (error.Message() != QuestionCountRangeMessage) {
            reference::Broken("unexpected failure: " + error.Message());
        }
        result = Outcome::CountRefused;
        message = error.Message();
    } catch (...) {
        reference::Broken("an exception of no documented kind");
    }

    if (result != prediction.Result || message != prediction.Message) {
        reference::Broken(std::string("outcome ") + Name(result) + " \"" + message +
                          "\" instead of " + Name(prediction.Result) + " \"" + prediction.Message +
                          "\"");
    }
    if (result == Outcome::Loaded && !ModelColumns(test.TestVariantCount).empty() &&
        (test.TestQuestionCount < 1 || test.TestQuestionCount > Slots)) {
        reference::Broken("a count of " + std::to_string(test.TestQuestionCount) +
                          " with 2 to 4 answers was read without refusal");
    }

    const auto countLine = [] { return std::string("CountLine"); };
    const auto variantLine = [] { return std::string("VariantLine"); };
    CheckField(test.CountLine.Text(), countLine);
    CheckField(test.VariantLine.Text(), variantLine);
    Compare(test.CountLine.Text(), prediction.CountLine, countLine);
    Compare(test.VariantLine.Text(), prediction.VariantLine, variantLine);
    if (test.TestQuestionCount != prediction.TestQuestionCount) {
        reference::Broken("TestQuestionCount " + std::to_string(test.TestQuestionCount) +
                          " instead of " + std::to_string(prediction.TestQuestionCount));
    }
    if (test.TestVariantCount != prediction.TestVariantCount) {
        reference::Broken("TestVariantCount " + std::to_string(test.TestVariantCount) +
                          " instead of " + std::to_string(prediction.TestVariantCount));
    }

    // Every slot against the earlier text, or the line read into it.
    static std::array<const std::string*, ColumnCount* Slots> expected = [] {
        std::array<const std::string*, ColumnCount * Slots> earlier{};
        for (std::size_t index = 0; index < earlier.size(); ++index) {
            earlier[index] = &EarlierText(index);
        }
        return earlier;
    }();
    for (const Written& written : prediction.Slots) {
        expected[written.Index] = &written.Text;
    }
    for (std::size_t column = 0; column < ColumnCount; ++column) {
        for (std::int32_t slot = 1; slot <= Slots; ++slot) {
            const std::size_t index = ModelIndex(column, slot);
            const auto where = [&] {
                return "column " + std::to_string(column) + " slot " + std::to_string(slot);
            };
            const std::string_view actual = bank.Read(static_cast<Column>(column), slot).Text();
            if (expected[index] != &EarlierText(index)) {
                CheckField(actual, where);
            }
            Compare(actual, *expected[index], where);
        }
    }

    for (const Written& written : prediction.Slots) {
        expected[written.Index] = &EarlierText(written.Index);
        bank.Store(static_cast<Column>(written.Index / Slots),
                   static_cast<std::int32_t>(written.Index % Slots) + 1,
                   EarlierText(written.Index));
    }
    return 0;
}
