// A test file of 50 MB is read with the memory of the process growing by no
// more than a small fraction of it: the reader holds one buffer of 64 KiB of
// the file at a time, however long its lines are.

#include "runtime/TemporaryFolder.h"
#include "storage/TestFile.h"
#include "support/ResidentMemory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr std::size_t Megabyte = 1024 * 1024;

// The byte at `position` of field `field`: a pattern that differs from line to
// line and never holds a CR or LF.
char PatternByte(int field, std::size_t position) {
    return static_cast<char>('A' + (field * 7 + static_cast<int>(position % 23)) % 26);
}

// Two questions with four answers, twelve fields of `fieldBytes` bytes each,
// written through a small buffer so that writing takes no memory either.
void WriteHugeTest(const std::filesystem::path& name, std::size_t fieldBytes) {
    std::ofstream out(name, std::ios::binary);
    out << "2\r\n4\r\n";
    std::array<char, 64 * 1024> chunk{};
    for (int field = 0; field < 12; ++field) {
        for (std::size_t written = 0; written < fieldBytes; written += chunk.size()) {
            const std::size_t count = std::min(chunk.size(), fieldBytes - written);
            for (std::size_t i = 0; i < count; ++i) {
                chunk[i] = PatternByte(field, written + i);
            }
            out.write(chunk.data(), static_cast<std::streamsize>(count));
        }
        out << "\r\n";
    }
    ASSERT_TRUE(out.good());
}

TEST(LargeFile, FiftyMegabytesAreReadWithBoundedMemory) {
    TemporaryFolder folder;
    const std::size_t fieldBytes = 50 * Megabyte / 12;
    WriteHugeTest(folder / "huge.zet", fieldBytes);
    ASSERT_GE(std::filesystem::file_size(folder / "huge.zet"), 50 * Megabyte);

    LoadedTest test;
    auto bank = std::make_unique<QuestionBank>();
    // Where the peak cannot be set back (Windows), it counts from the process's
    // start and an earlier peak stays in it: the growth below is then the most
    // the read can have taken, never less.
    const bool peakReset = ResetResidentPeak();
    const std::optional<std::size_t> before = ResidentBytes();
    const std::optional<std::size_t> earlierPeak = PeakResidentBytes();
    ReadTestFile(folder / "huge.zet", test, *bank);
    const std::optional<std::size_t> peak = PeakResidentBytes();
    ASSERT_TRUE(before && earlierPeak && peak) << "the system gives no figures of resident memory";

    const std::size_t growth = *peak > *before ? *peak - *before : 0;
    const std::size_t earlier = *earlierPeak > *before ? *earlierPeak - *before : 0;
    RecordProperty("PeakGrowthBytes", std::to_string(growth));
    RecordProperty("EarlierPeakAboveBytes", std::to_string(earlier));
    EXPECT_LT(growth, 1 * Megabyte)
        << "reading 50 MB made the process " << growth << " bytes larger at its peak"
        << (peakReset ? std::string()
                      : "; the peak was not set back and stood " + std::to_string(earlier) +
                            " bytes above the start already before the read");

    EXPECT_EQ(test.TestQuestionCount, 2);
    EXPECT_EQ(test.TestVariantCount, 4);
    const Column columns[] = {Column::Question, Column::Answer1, Column::Answer2,
                              Column::Answer3,  Column::Answer4, Column::Correct};
    int field = 0;
    for (int slot = 1; slot <= 2; ++slot) {
        for (const Column column : columns) {
            std::string expected;
            for (std::size_t i = 0; i < 255; ++i) {
                expected.push_back(PatternByte(field, i));
            }
            EXPECT_EQ(bank->Read(column, slot).Text(), expected) << "field " << field;
            ++field;
        }
    }
}

} // namespace
