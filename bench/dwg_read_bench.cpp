// Reading a DWG drawing (through the converter process) against reading the same drawing as
// DXF: wall and CPU time, and peak memory of the host and of the converter.
//
// usage: mdlx_bench_dwg_read [-n RUNS] DRAWING...
// Each drawing is read RUNS times (default 3), each time in a fresh child process so that
// peak memory is that read's own: the host's (resident, readDwgFile included) and, for a DWG,
// the converter's (Node.js and LibreDWG, the largest of its processes). The median run is
// printed. Nothing is checked: the figures are for the record (bench/README.md).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "arx/db/database.h"
#include "arx/db/file_error_internal.h"
#include "arx/db/file_error.h"
#include "core/host_state.h"
#include "win/paths.h"

namespace {

struct Run {
    bool ok = false;
    double wall = 0;     // s
    double cpuHost = 0;  // s, the host process
    double cpuConv = 0;  // s, the converter's processes
    double rssHost = 0;  // MB, peak
    double rssConv = 0;  // MB, peak of the largest converter process
    std::size_t objects = 0;
};

double cpuOf(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

Run measure(const std::string& path) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        mdlx::hoststate::resetHost(mdlx::hoststate::Config());
        Run r;
        auto start = std::chrono::steady_clock::now();
        {
            AcDbDatabase db(false, true);
            r.ok = db.readDwgFile(mdlx::win::toWindows(path).c_str()) == Acad::eOk;
            r.objects = static_cast<std::size_t>(db.approxNumObjects());
            r.wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (!r.ok) std::fprintf(stderr, "%s\n", mdlx::db::lastReadError().reason.c_str());
            rusage self{}, kids{};
            ::getrusage(RUSAGE_SELF, &self);
            ::getrusage(RUSAGE_CHILDREN, &kids);
            r.cpuHost = cpuOf(self);
            r.cpuConv = cpuOf(kids);
            r.rssHost = static_cast<double>(self.ru_maxrss) / 1024.0;
            r.rssConv = static_cast<double>(kids.ru_maxrss) / 1024.0;
        }
        ssize_t n = ::write(fds[1], &r, sizeof r);
        ::_exit(n == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    ::close(fds[1]);
    Run r;
    if (::read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r)) r.ok = false;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 3;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            files.push_back(argv[i]);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: mdlx_bench_dwg_read [-n RUNS] DRAWING...\n");
        return 2;
    }
    std::printf("%-28s %8s %8s %9s %9s %9s %10s %10s\n", "drawing", "MB", "objects", "wall s",
                "host cpu", "conv cpu", "host MB", "conv MB");
    for (const std::string& file : files) {
        std::vector<Run> all;
        for (int i = 0; i < runs; ++i) all.push_back(measure(file));
        if (std::any_of(all.begin(), all.end(), [](const Run& r) { return !r.ok; })) {
            std::printf("%-28s not read\n", file.c_str());
            continue;
        }
        std::sort(all.begin(), all.end(),
                  [](const Run& a, const Run& b) { return a.wall < b.wall; });
        const Run& m = all[all.size() / 2];
        FILE* f = std::fopen(file.c_str(), "rb");
        std::fseek(f, 0, SEEK_END);
        double mb = static_cast<double>(std::ftell(f)) / 1e6;
        std::fclose(f);
        std::string name = file.substr(file.rfind('/') + 1);
        std::printf("%-28s %8.2f %8zu %9.2f %9.2f %9.2f %10.1f %10.1f\n", name.c_str(), mb,
                    m.objects, m.wall, m.cpuHost, m.cpuConv, m.rssHost, m.rssConv);
    }
    return 0;
}
