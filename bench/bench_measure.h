// What the benchmarks measure with: wall and CPU time, file sizes, resident and peak
// memory, the Windows path of a file, and a dxflib reader that keeps nothing.
#pragma once

#include <dxflib/dl_creationadapter.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

namespace mdlx::bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// CPU time the process has used (user and system), in seconds. Targets are checked on it:
// on a shared machine wall time also counts the other programs' turns.
inline double cpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

inline double fileMb(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return static_cast<double>(st.st_size) / 1e6;
}

// Resident memory now, in MB.
inline double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

// The highest resident memory so far, in MB.
inline double peakMb() {
    rusage ru{};
    ::getrusage(RUSAGE_SELF, &ru);
    return static_cast<double>(ru.ru_maxrss) * 1024 / 1e6;
}

// Takes every entity dxflib reports and keeps none of it.
class Discard : public DL_CreationAdapter {};

}  // namespace mdlx::bench
