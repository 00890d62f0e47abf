// The text of every grade the runner can show: 5 × right ÷ questions for
// 0 <= right <= questions <= 255, that is 32 895 grades, as FloatToStr writes
// them; C's "%.15g" of the same values beside it for scale.

#include "runtime/Conversions.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

const std::vector<double>& AllGrades() {
    static const std::vector<double> grades = [] {
        std::vector<double> made;
        for (int questions = 1; questions <= 255; ++questions) {
            for (int right = 0; right <= questions; ++right) {
                made.push_back(5.0 * right / questions);
            }
        }
        return made;
    }();
    return grades;
}

void FloatToStrAllGrades(benchmark::State& state) {
    for (auto _ : state) {
        for (const double grade : AllGrades()) {
            benchmark::DoNotOptimize(FloatToStr(grade, ','));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(AllGrades().size()));
    state.counters["grades"] = static_cast<double>(AllGrades().size());
}
BENCHMARK(FloatToStrAllGrades)->Unit(benchmark::kMicrosecond);

void SnprintfAllGrades(benchmark::State& state) {
    char text[32];
    for (auto _ : state) {
        for (const double grade : AllGrades()) {
            benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.15g", grade));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(AllGrades().size()));
}
BENCHMARK(SnprintfAllGrades)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
