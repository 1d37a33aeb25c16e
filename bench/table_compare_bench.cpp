// Time of the table comparison on drawings with very large layer tables: for each count
// N, a drawing pair whose layer tables hold N records each (the revision recolours 1% of
// them, deletes 0.5% and adds as many) is compared by the whole compare job, in-process
// with the real calc module, as the module tests run it.
//
// The drawings have empty model spaces, so the job is reading both drawings, the reports
// and the table comparison; reading both is timed apart and the rest reported as the
// table phase. Pairing two tables looks every name up in the other table, so the phase
// grows with the square of N when a lookup walks the table; it must grow linearly.
// Prints the figures and checks the targets (exit status 1 when one is missed): the table
// phase of the largest count takes at most 1.5 s of CPU time, and its time per record is at
// most twice that of the smallest count. Exits 2 when a job does not succeed or reports
// other counts than the pair holds.
//
// usage: mdlx_bench_tables OUTDIR [LAYERS...]     (default 10000 40000 100000)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Shared/SH_registry.h"
#include "arx/db/database.h"
#include "arx/lisp/resbuf.h"
#include "bench/bench_measure.h"
#include "bench/calc_host.h"
#include "core/text.h"
#include "host/lisp_text.h"
#include "host/session.h"
#include "win/paths.h"

using namespace mdlx::bench;

namespace {

// One group of a DXF text file: the code line as written and the value line.
struct Line {
    std::string code, value;
    int number() const { return std::stoi(code); }
};

std::vector<Line> readGroups(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<Line> groups;
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!code.empty() && code.back() == '\r') code.pop_back();
        if (!value.empty() && value.back() == '\r') value.pop_back();
        groups.push_back({code, value});
    }
    return groups;
}

void writeGroups(const std::string& path, const std::vector<Line>& groups) {
    std::ofstream out(path, std::ios::binary);
    for (const Line& g : groups) out << g.code << "\r\n" << g.value << "\r\n";
}

// The layer counts a pair is made with.
struct Expected {
    int oldLayers = 0, changed = 0, deleted = 0, added = 0, unchanged = 0;
};

// Writes old.dxf and new.dxf into `dir`: a drawing with the default contents whose layer
// table gets `n` more records, each a copy of layer 0 with its own handle, name and colour.
Expected makePair(const std::string& dir, int n) {
    AcDbDatabase base(true, true);
    const std::wstring basePath = mdlx::win::toWindowsOrAsGiven(dir + "/base.dxf");
    if (base.saveAs(basePath.c_str()) != Acad::eOk) return {};
    const std::vector<Line> groups = readGroups(dir + "/base.dxf");
    // Layer 0: from its 0 group to the next; the end of the layer table.
    std::size_t zero = 0, zeroEnd = 0, endTab = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].number() != 0) continue;
        if (zero == 0 && groups[i].value == "LAYER" && i + 1 < groups.size()) {
            for (std::size_t j = i + 1; j < groups.size() && groups[j].number() != 0; ++j)
                if (groups[j].number() == 2 && groups[j].value == "0") zero = i;
        } else if (zero != 0 && zeroEnd == 0) {
            zeroEnd = i;
        }
        if (zero != 0 && groups[i].value == "ENDTAB") {
            endTab = i;
            break;
        }
    }
    if (zero == 0 || endTab == 0) return {};
    const std::vector<Line> layerZero(groups.begin() + zero, groups.begin() + zeroEnd);
    auto layer = [&](unsigned long handle, const std::string& name, int color) {
        std::vector<Line> record = layerZero;
        char hex[32];
        std::snprintf(hex, sizeof hex, "%lX", handle);
        for (Line& g : record) {
            if (g.number() == 5) g.value = hex;
            if (g.number() == 2) g.value = name;
            if (g.number() == 62) g.value = std::to_string(color);
        }
        return record;
    };
    Expected e;
    std::vector<Line> oldRecords, newRecords;
    unsigned long handle = 0x100000;
    for (int i = 0; i < n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "LAYER_%06d", i);
        const int color = i % 200 + 1;
        std::vector<Line> a = layer(handle, name, color);
        oldRecords.insert(oldRecords.end(), a.begin(), a.end());
        if (i % 200 == 7) {
            ++e.deleted;  // not in the revision
        } else if (i % 100 == 3) {
            ++e.changed;
            std::vector<Line> b = layer(handle, name, color + 50);
            newRecords.insert(newRecords.end(), b.begin(), b.end());
        } else {
            newRecords.insert(newRecords.end(), a.begin(), a.end());
        }
        ++handle;
    }
    for (int i = 0; i < e.deleted; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "ADDED_%06d", i);
        std::vector<Line> b = layer(handle++, name, 3);
        newRecords.insert(newRecords.end(), b.begin(), b.end());
    }
    e.added = e.deleted;
    e.oldLayers = n + 1;  // and layer 0
    e.unchanged = e.oldLayers - e.changed - e.deleted;
    const std::pair<const char*, const std::vector<Line>*> files[] = {{"old.dxf", &oldRecords},
                                                                      {"new.dxf", &newRecords}};
    for (const auto& [file, records] : files) {
        std::vector<Line> out(groups.begin(), groups.begin() + endTab);
        out.insert(out.end(), records->begin(), records->end());
        out.insert(out.end(), groups.begin() + endTab, groups.end());
        writeGroups(dir + "/" + file, out);
    }
    return e;
}

// The Layers row of the summary report as its six numbers ("." is 0).
std::vector<int> layersRow(const std::string& summaryPath) {
    std::ifstream in(summaryPath);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Layers ", 0) != 0) continue;
        std::stringstream cells(line.substr(22));
        std::vector<int> out;
        for (std::string cell; cells >> cell;) out.push_back(cell == "." ? 0 : std::stoi(cell));
        return out;
    }
    return {};
}

struct Figures {
    int layers;
    double mb, readCpu, jobCpu, jobWall;
    double phase() const { return jobCpu - readCpu; }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: mdlx_bench_tables OUTDIR [LAYERS...]\n");
        return 2;
    }
    const std::string out = argv[1];
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {10000, 40000, 100000};

    auto session = startCalcHost(out);
    if (!session) return 2;
    SH_WriteInt(L"ReportUnchanged", 0);

    std::vector<Figures> figures;
    for (int n : counts) {
        const std::string dir = out + "/" + std::to_string(n);
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const Expected expected = makePair(dir, n);
        if (expected.oldLayers == 0) {
            std::fprintf(stderr, "cannot make the drawing pair in %s\n", dir.c_str());
            return 2;
        }
        const std::wstring a = mdlx::win::toWindowsOrAsGiven(dir + "/old.dxf");
        const std::wstring b = mdlx::win::toWindowsOrAsGiven(dir + "/new.dxf");

        double c0 = cpuSeconds();
        {
            AcDbDatabase oldDb(false, true), newDb(false, true);
            if (oldDb.readDwgFile(a.c_str()) != Acad::eOk ||
                newDb.readDwgFile(b.c_str()) != Acad::eOk) {
                std::fprintf(stderr, "cannot read the pair in %s\n", dir.c_str());
                return 2;
            }
        }
        const double readCpu = cpuSeconds() - c0;

        resbuf* args = acutBuildList(RTSTR, a.c_str(), RTSTR, b.c_str(), 0);
        resbuf* result = nullptr;
        std::wstring error;
        c0 = cpuSeconds();
        auto t0 = Clock::now();
        const bool called = session->call(L"MDLX_CALC_NEW", args, &result, &error);
        const double jobWall = seconds(t0, Clock::now());
        const double jobCpu = cpuSeconds() - c0;
        acutRelRb(args);
        const std::wstring printed = called ? mdlx::hostapp::printLisp(result) : error;
        acutRelRb(result);
        if (!called || printed.rfind(L"(T ", 0) != 0) {
            std::fprintf(stderr, "the job failed: %s\n", mdlx::utf8(printed).c_str());
            return 2;
        }
        std::wstring lastDir;
        SH_ReadString(L"LastDir", lastDir);
        const std::vector<int> row = layersRow(mdlx::win::toNative(lastDir) + "MDLX_SUM.TXT");
        const std::vector<int> want = {
            expected.oldLayers, expected.deleted,
            expected.added,     expected.changed,
            expected.unchanged, expected.oldLayers - expected.deleted + expected.added};
        if (row != want) {
            std::fprintf(stderr, "the Layers row of %d layers is not the pair's counts\n", n);
            return 2;
        }
        figures.push_back(
            {n, fileMb(dir + "/old.dxf") + fileMb(dir + "/new.dxf"), readCpu, jobCpu, jobWall});
    }

    std::printf("%9s %9s %10s %10s %10s %12s %14s\n", "layers", "files MB", "job CPU s",
                "job wall s", "read CPU s", "tables CPU s", "per 1000 (ms)");
    for (const Figures& f : figures)
        std::printf("%9d %9.1f %10.3f %10.3f %10.3f %12.3f %14.2f\n", f.layers, f.mb, f.jobCpu,
                    f.jobWall, f.readCpu, f.phase(), 1000.0 * 1000.0 * f.phase() / f.layers);
    const Figures& small = figures.front();
    const Figures& large = figures.back();
    const double perSmall = small.phase() / small.layers, perLarge = large.phase() / large.layers;
    Checks check;
    check(large.phase() <= 1.5, "table phase of the largest count, CPU s", large.phase(), 1.5);
    if (figures.size() > 1)
        check(perLarge <= 2 * perSmall, "time per layer, largest / smallest count",
              perLarge / perSmall, 2.0);
    return check.passed() ? 0 : 1;
}
