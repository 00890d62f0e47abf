/*
 * Reads how much of this process lies in RAM, now and at its peak: from the process memory
 * counters on Windows, from /proc/self/status elsewhere. A figure that cannot be found comes back
 * empty.
 */
#include "support/ResidentMemory.h"

#ifdef _WIN32
#include <windows.h>

#include <psapi.h>
#else
#include <fstream>
#include <string>
#endif

#ifdef _WIN32

namespace {

std::optional<PROCESS_MEMORY_COUNTERS> Counters() {
    PROCESS_MEMORY_COUNTERS counters{};
    // The call expects the structure's size in cb, so it is set first.
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        return std::nullopt;
    }
    return counters;
}

} // namespace

std::optional<std::size_t> ResidentBytes() {
    const std::optional<PROCESS_MEMORY_COUNTERS> counters = Counters();
    return counters ? std::optional<std::size_t>(counters->WorkingSetSize) : std::nullopt;
}

std::optional<std::size_t> PeakResidentBytes() {
    const std::optional<PROCESS_MEMORY_COUNTERS> counters = Counters();
    return counters ? std::optional<std::size_t>(counters->PeakWorkingSetSize) : std::nullopt;
}

bool ResetResidentPeak() {
    return false;
}

#else

namespace {

// A line of /proc/self/status given in kilobytes ("VmRSS", "VmHWM"), in bytes.
std::optional<std::size_t> StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            // stoul skips the blanks and stops at the unit: "VmRSS:  1234 kB" gives 1234 * 1024 =
            // 1263616.
            return std::stoul(line.substr(field.size() + 1)) * 1024;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> ResidentBytes() {
    return StatusBytes("VmRSS");
}

std::optional<std::size_t> PeakResidentBytes() {
    return StatusBytes("VmHWM");
}

bool ResetResidentPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // Flushed so that a refused write shows in the stream's state before it is returned; a failed
    // open gives false too.
    clear.flush();
    return static_cast<bool>(clear);
}

#endif
