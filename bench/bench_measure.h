// What the benchmarks measure with: wall and CPU time, file sizes, resident and peak
// memory, dxflib's parse of the same files as the yardstick, and the targets' checks.
#pragma once

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <initializer_list>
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

// CPU time the calling thread has used, in seconds.
inline double threadCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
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

// Lets dxflib parse each file with a reader that keeps nothing (the yardstick the targets are
// set against). False, with the file named on standard error, when dxflib cannot read one.
inline bool dxflibParse(std::initializer_list<std::string> files) {
    for (const std::string& f : files) {
        Discard discard;
        DL_Dxf dxf;
        if (!dxf.in(f, &discard)) {
            std::fprintf(stderr, "dxflib cannot read %s\n", f.c_str());
            return false;
        }
    }
    return true;
}

// The targets of a benchmark: each check prints its line ("ok" or "MISS", the figure, the
// limit); passed() says whether all were met.
class Checks {
public:
    void operator()(bool pass, const char* what, double value, double limit) {
        std::printf("%-5s %s: %.3f (limit %.3f)\n", pass ? "ok" : "MISS", what, value, limit);
        passed_ = passed_ && pass;
    }
    bool passed() const { return passed_; }

private:
    bool passed_ = true;
};

}  // namespace mdlx::bench
