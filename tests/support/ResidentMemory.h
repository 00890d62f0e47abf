#pragma once

#include <cstddef>
#include <optional>

// The memory of this process that lies in RAM, for tests that bound what an
// operation takes: the resident set on Linux (VmRSS, VmHWM), the working set on
// Windows. Each figure is empty where the system does not give it.

// The bytes resident now.
std::optional<std::size_t> ResidentBytes();

// The most bytes resident at any moment since the last ResetResidentPeak, or
// since the process began where the peak cannot be reset.
std::optional<std::size_t> PeakResidentBytes();

// Sets the peak back to what is resident now. False where the system has no
// way to (Windows keeps the peak from the process's start), so that an earlier
// peak stays in the figure.
bool ResetResidentPeak();
