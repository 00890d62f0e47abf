// Reading and writing the largest test a file can hold (255 questions, 4
// answers, every text 255 bytes) against a plain read and write of the same
// bytes, in a folder in memory (tmpfs) and in one on disk.
//
//   zet_bench_files [benchmark options] [memory folder [disk folder]]
//
// The folders default to /dev/shm and the current folder. A save replaces its
// file durably: it writes beside the target, flushes to the disk and renames.
// The flush is measured apart (Fsync), and a plain write with the same flush
// and rename (PlainWriteDurable) is the floor a save on disk is set against.

#include "runtime/TextFile.h"
#include "storage/QuestionBank.h"
#include "storage/TestFile.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

constexpr std::int32_t QuestionCount = QuestionBank::SlotCount;
constexpr std::int32_t VariantCount = 4;
constexpr benchmark::IterationCount FlushCount = 300;

// A text of 255 Cyrillic letters (Windows-1251) different for every field.
std::string FieldText(std::int32_t slot, Column column) {
    std::string text(ShortText::MaxLength, ' ');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>(0xC0 + (slot * 7 + static_cast<int>(column) * 13 + i) % 64);
    }
    return text;
}

struct LargestTest {
    QuestionBank Bank;
    std::string Bytes;
};

const LargestTest& Largest() {
    static const LargestTest test = [] {
        LargestTest made;
        made.Bytes = std::to_string(QuestionCount) + "\r\n" + std::to_string(VariantCount) + "\r\n";
        for (std::int32_t slot = 1; slot <= QuestionCount; ++slot) {
            for (const Column column : ColumnsInUse(VariantCount)) {
                const std::string text = column == Column::Correct
                                             ? std::to_string(1 + slot % VariantCount)
                                             : FieldText(slot, column);
                made.Bank.Store(column, slot, text);
                made.Bytes += text + "\r\n";
            }
        }
        return made;
    }();
    return test;
}

std::string ReadAll(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new folder under `parent`, removed at the end of the run.
class BenchFolder {
public:
    explicit BenchFolder(const std::filesystem::path& parent) {
        std::random_device source;
        path_ = parent / ("zet-bench-" + std::to_string(source()));
        std::filesystem::create_directories(path_);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    ~BenchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }

    std::filesystem::path operator/(const char* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void CountBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Largest().Bytes.size()));
}

void PlainWriteFile(const std::filesystem::path& name, const std::string& bytes, bool durable) {
    std::FILE* file = std::fopen(name.c_str(), "wb");
    const bool written = file != nullptr &&
                         std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                         (!durable || (std::fflush(file) == 0 && fsync(fileno(file)) == 0));
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        throw std::runtime_error("cannot write " + name.string());
    }
}

void ReadTest(benchmark::State& state, const std::filesystem::path& name) {
    LoadedTest loaded;
    QuestionBank bank;
    for (auto _ : state) {
        ReadTestFile(name, loaded, bank);
        benchmark::DoNotOptimize(bank);
    }
    for (std::int32_t slot = 1; slot <= QuestionCount; ++slot) {
        for (const Column column : ColumnsInUse(VariantCount)) {
            if (!(bank.Read(column, slot) == Largest().Bank.Read(column, slot))) {
                state.SkipWithError("the test read back differs from the one written");
                return;
            }
        }
    }
    CountBytes(state);
}

void PlainRead(benchmark::State& state, const std::filesystem::path& name) {
    std::string buffer(Largest().Bytes.size(), '\0');
    for (auto _ : state) {
        std::FILE* file = std::fopen(name.c_str(), "rb");
        if (file == nullptr) {
            state.SkipWithError("cannot open the file to read");
            return;
        }
        const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file);
        std::fclose(file);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(buffer.data());
    }
    if (buffer != Largest().Bytes) {
        state.SkipWithError("the plain read differs from the test written");
        return;
    }
    CountBytes(state);
}

void WriteTest(benchmark::State& state, const std::filesystem::path& name) {
    for (auto _ : state) {
        TextFile file = CreateTestFile(name);
        WriteTestFile(std::move(file), QuestionCount, VariantCount, Largest().Bank);
    }
    if (ReadAll(name) != Largest().Bytes) {
        state.SkipWithError("the test written differs from the expected bytes");
        return;
    }
    CountBytes(state);
}

void PlainWrite(benchmark::State& state, const std::filesystem::path& name) {
    for (auto _ : state) {
        PlainWriteFile(name, Largest().Bytes, false);
    }
    CountBytes(state);
}

// The plain equivalent of a durable save: write beside the target, flush to
// the disk, rename over the target.
void PlainWriteDurable(benchmark::State& state, const std::filesystem::path& name) {
    std::filesystem::path temporary = name;
    temporary += ".tmp";
    for (auto _ : state) {
        PlainWriteFile(temporary, Largest().Bytes, true);
        std::filesystem::rename(temporary, name);
    }
    CountBytes(state);
}

// The flush to disk alone: the time fsync takes for a file of the test's size
// that has just been written.
void Fsync(benchmark::State& state, const std::filesystem::path& name) {
    const std::string& bytes = Largest().Bytes;
    for (auto _ : state) {
        std::FILE* file = std::fopen(name.c_str(), "wb");
        if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
            std::fflush(file) != 0) {
            state.SkipWithError("cannot write the file to flush");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        const int result = fsync(fileno(file));
        const auto end = std::chrono::steady_clock::now();
        std::fclose(file);
        if (result != 0) {
            state.SkipWithError("fsync failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    CountBytes(state);
}

void Register(const char* place, const BenchFolder& folder) {
    const std::filesystem::path readName = folder / "read.zet";
    PlainWriteFile(readName, Largest().Bytes, true);
    const std::string suffix = std::string("/") + place;
    const auto add = [&](const char* name, auto function, const char* fileName) {
        return benchmark::RegisterBenchmark((name + suffix).c_str(), function, folder / fileName)
            ->Unit(benchmark::kMicrosecond);
    };
    add("ReadTestFile", ReadTest, "read.zet");
    add("PlainRead", PlainRead, "read.zet");
    add("WriteTestFile", WriteTest, "written.zet");
    add("PlainWrite", PlainWrite, "plain.zet");
    add("PlainWriteDurable", PlainWriteDurable, "durable.zet");
    // Timed by the flush alone, so the count is fixed: a flush to tmpfs takes
    // so little that the default would write the file a million times.
    add("Fsync", Fsync, "flushed.zet")->UseManualTime()->Iterations(FlushCount);
}

} // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    const std::filesystem::path memoryParent = argc > 1 ? argv[1] : "/dev/shm";
    const std::filesystem::path diskParent = argc > 2 ? argv[2] : ".";
    std::cerr << "Largest test: " << Largest().Bytes.size() << " bytes\n";

    const BenchFolder memory(memoryParent);
    const BenchFolder disk(diskParent);
    Register("memory", memory);
    Register("disk", disk);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
